#include "document/JawsMode.h"

#include "document/FieldRecord.h"
#include "platform/NumberFormat.h"

#include <QStringList>

namespace {

// A jaw as read, to the digits it holds, with its key (cm in the jaws' plane).
QString JawText(const char *key, double value)
{
    return QString::fromLatin1(key) + QLatin1Char(' ') +
           FormatNumber(value, QStringLiteral("-##.0#####")) + QStringLiteral(" cm");
}

// Both jaws of the pair as the file gave them, and unequal (a NaN jaw included). A pair with a
// jaw the file lost is lost, not unequal: it is shown, and settled, as lost values are (the
// width typed again sets both jaws).
bool PairUnequal(const FieldRecord &field, double first, double second, QStringView firstKey,
                 QStringView secondKey)
{
    if (field.lostKeys.Contains(firstKey) || field.lostKeys.Contains(secondKey))
        return false;
    return !(first == second);
}

bool XUnequal(const FieldRecord &field)
{
    return PairUnequal(field, field.X1, field.X2, u"X1", u"X2");
}

bool YUnequal(const FieldRecord &field)
{
    return PairUnequal(field, field.Y1, field.Y2, u"Y1", u"Y2");
}

} // namespace

bool JawsShownSymmetric(const FieldRecord &field)
{
    return field.jawsMode == FieldRecord::kJawsSymmetric && !XUnequal(field) && !YUnequal(field);
}

bool SymmetricModeWithUnequalJaws(const FieldRecord &field)
{
    return field.jawsMode == FieldRecord::kJawsSymmetric && !JawsShownSymmetric(field);
}

bool JawsModeHolds(const FieldRecord &field)
{
    return field.jawsMode == FieldRecord::kJawsAsymmetric || JawsShownSymmetric(field);
}

QString UnequalSymmetricJawsText(const FieldRecord &field)
{
    if (!SymmetricModeWithUnequalJaws(field))
        return QString();
    QStringList jaws;
    if (XUnequal(field))
        jaws << JawText("X1", field.X1) << JawText("X2", field.X2);
    if (YUnequal(field))
        jaws << JawText("Y1", field.Y1) << JawText("Y2", field.Y2);
    return jaws.join(QStringLiteral(", "));
}
