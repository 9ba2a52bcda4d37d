/*
 * Implements the numeric key filters: NumericKeyRefused turns a Qt key event into classic key text
 * with KeyTextForFilter, then applies AllNumeric or PosNumeric, and both rest on NumericKeyPasses.
 * The filters answer true to refuse, the opposite of NumericKeyPasses.
 */
#include "present/KeyFilters.h"

#include "platform/MessageGateway.h"

#include <Qt>

namespace {

// Code of the key's first character; -1 for an empty key, which no rule accepts.
int32_t KeyCode(const QString &key)
{
    return key.isEmpty() ? -1 : int32_t(key.at(0).unicode());
}

// Keys both filters accept: arrows, backspace, tab, the digits and the decimal point.
bool IsCommonNumericKey(int32_t code)
{
    return (code >= 28 && code <= 31) || code == 8 || code == 9 || (code >= 48 && code <= 57) ||
           code == 46;
}

} // namespace

bool NumericKeyPasses(NumericFieldKind kind, const QString &key)
{
    const int32_t code = KeyCode(key);
    // Only Signed fields add "-" (45); "-" in a Positive field is refused.
    return IsCommonNumericKey(code) || (kind == NumericFieldKind::Signed && code == 45);
}

bool AllNumeric(const QString &key)
{
    // The beep sounds only on a refused key: "a" beeps and gives true, "7" gives false silently.
    if (NumericKeyPasses(NumericFieldKind::Signed, key))
        return false;
    Beep();
    return true;
}

bool PosNumeric(const QString &key)
{
    return !NumericKeyPasses(NumericFieldKind::Positive, key);
}

QString KeyTextForFilter(int qtKey, const QString &text)
{
    switch (qtKey) {
    case Qt::Key_Left:
        return QString(QChar(28));
    case Qt::Key_Right:
        return QString(QChar(29));
    case Qt::Key_Up:
        return QString(QChar(30));
    case Qt::Key_Down:
        return QString(QChar(31));
    case Qt::Key_Backspace:
        return QString(QChar(8));
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return QString(QChar(9));
    // Return (13), enter (3), escape (27) and delete (127) are outside every accepted code, so
    // both filters refuse them.
    case Qt::Key_Return:
        return QString(QChar(13));
    case Qt::Key_Enter:
        return QString(QChar(3));
    case Qt::Key_Escape:
        return QString(QChar(27));
    case Qt::Key_Delete:
        return QString(QChar(127));
    default:
        return text;
    }
}

bool NumericKeyRefused(NumericFieldKind kind, int qtKey, const QString &text)
{
    const QString key = KeyTextForFilter(qtKey, text);
    return kind == NumericFieldKind::Signed ? AllNumeric(key) : PosNumeric(key);
}
