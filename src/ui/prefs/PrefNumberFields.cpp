#include "ui/prefs/PrefNumberFields.h"

#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "platform/NumberFormat.h"
#include "platform/NumberParse.h"
#include "platform/PrinterSetup.h"
#include "settings/NumberEntryChecks.h"
#include "settings/PrintSettingsFile.h"

#include <cstdint>
#include <limits>

namespace {

constexpr double kNoLimit = std::numeric_limits<double>::max();
constexpr double kInt32Max = double(std::numeric_limits<int32_t>::max());

// The preference file keeps the proximity in whole hundredths of a cm: a smaller distance would
// come back as 0 after a restart, which silently turns the proximity warning off.
constexpr double kSmallestProximity = 0.005;

PrefNumberField Int32Field(const QString &control, const QString &name, const QString &unit,
                           const QString &mask, double minimum, double maximum,
                           int32_t PrefsClass::*member)
{
    // The record holds whole numbers: a fraction typed would be kept as another number than the
    // one on screen, so only whole numbers are accepted.
    return {control,
            name,
            unit,
            mask,
            true,
            minimum,
            false,
            maximum,
            [member](const PrefsClass &p) { return double(p.*member); },
            [member](PrefsClass &p, double v) { p.*member = ToInt32(v); },
            {}};
}

PrefNumberField DoubleField(const QString &control, const QString &name, const QString &unit,
                            const QString &mask, double minimum, bool aboveMinimum, double maximum,
                            double PrefsClass::*member)
{
    return {control,
            name,
            unit,
            mask,
            false,
            minimum,
            aboveMinimum,
            maximum,
            [member](const PrefsClass &p) { return p.*member; },
            [member](PrefsClass &p, double v) { p.*member = v; },
            {}};
}

std::vector<PrefNumberField> BuildFields()
{
    const QString count = QStringLiteral("###");
    const QString degrees = QStringLiteral("degrees");
    const QString seconds = QStringLiteral("seconds");
    const QString cm = QStringLiteral("cm");
    // The tops of the ranges are the preference file's own, so every value typed here is read
    // back at the next start.
    const double fullTurn = PrefsClass::kMaxAngle;
    std::vector<PrefNumberField> fields = {
        // Startup: default angles (degrees) and prescription dose (cGy).
        Int32Field(QStringLiteral("gantryAngle"), QStringLiteral("the startup gantry angle"),
                   degrees, count, 0.0, fullTurn, &PrefsClass::gantryAngle),
        Int32Field(QStringLiteral("collimatorAngle"),
                   QStringLiteral("the startup collimator angle"), degrees, count, 0.0, fullTurn,
                   &PrefsClass::collimatorAngle),
        Int32Field(QStringLiteral("tableAngle"), QStringLiteral("the startup table angle"), degrees,
                   count, 0.0, fullTurn, &PrefsClass::tableAngle),
        DoubleField(QStringLiteral("RxDose"), QStringLiteral("the startup Rx dose"),
                    QStringLiteral("cGy"), QStringLiteral("###.0"), 0.0, true,
                    PrefsClass::kMaxRxDose, &PrefsClass::RxDose),
        // Localization: time-out (s), age of patient files (days), recent patient count.
        Int32Field(QStringLiteral("updatesTimeout"), QStringLiteral("the update check's time-out"),
                   seconds, count, 1.0, PrefsClass::kMaxTimeoutSeconds,
                   &PrefsClass::updatesTimeout),
        Int32Field(QStringLiteral("autoDeleteDays"),
                   QStringLiteral("the age of patient files to delete"), QStringLiteral("days"),
                   count, 1.0, PrefsClass::kMaxAutoDeleteDays, &PrefsClass::autoDeleteDays),
        Int32Field(QStringLiteral("recentPatients"),
                   QStringLiteral("the number of recent patients"), QString(), count, 1.0,
                   PrefsClass::kMaxRecentPatients, &PrefsClass::recentPatientLimit),
        // Printing: paper margins, cm, shown to the hundredth the preference file keeps (a
        // Page Setup of 25.5 mm is 2.55 cm, not 2.6).
        DoubleField(QStringLiteral("LeftMargin"), QStringLiteral("the left margin"), cm,
                    QStringLiteral("##.0#"), 0.0, false, kNoLimit, &PrefsClass::leftMargin),
        DoubleField(QStringLiteral("TopMargin"), QStringLiteral("the top margin"), cm,
                    QStringLiteral("##.0#"), 0.0, false, kNoLimit, &PrefsClass::topMargin),
        DoubleField(QStringLiteral("RightMargin"), QStringLiteral("the right margin"), cm,
                    QStringLiteral("##.0#"), 0.0, false, kNoLimit, &PrefsClass::rightMargin),
        DoubleField(QStringLiteral("BottomMargin"), QStringLiteral("the bottom margin"), cm,
                    QStringLiteral("##.0#"), 0.0, false, kNoLimit, &PrefsClass::bottomMargin),
        // Machine configuration: proximity of the prescription point to an edge, cm.
        DoubleField(QStringLiteral("Proximity"), QStringLiteral("the Rx warning distance"), cm,
                    QStringLiteral("#.00"), kSmallestProximity, false, kNoLimit,
                    &PrefsClass::proximity),
    };
    // Database: the remote connection's time-out, seconds, kept as text.
    fields.push_back(
        {QStringLiteral("databaseTimeout"), QStringLiteral("the database time-out"), seconds, count,
         true, 1.0, false, kInt32Max, [](const PrefsClass &p) { return Val(p.databaseTimeOut); },
         [](PrefsClass &p, double v) { p.databaseTimeOut = QString::number(ToInt32(v)); },
         [](const PrefsClass &p) { return p.databaseTimeOut; }});
    // Isodose: levels 0 to 12 as fractions of the maximum dose, named by their row from 1 as the
    // preference file's refusal names them.
    for (int level = 0; level <= 12; ++level) {
        const size_t i = size_t(level);
        fields.push_back({QStringLiteral("Isodose%1").arg(level),
                          QStringLiteral("isodose level %1").arg(level + 1),
                          QString(),
                          QStringLiteral("####.000"),
                          false,
                          0.0,
                          true,
                          kNoLimit,
                          [i](const PrefsClass &p) {
                              return i < p.isodoseValues.size() ? p.isodoseValues[i] : 0.0;
                          },
                          [i](PrefsClass &p, double v) {
                              if (i < p.isodoseValues.size())
                                  p.isodoseValues[i] = v;
                          },
                          {}});
    }
    // Pinnacle access: time-out of each transfer, seconds.
    fields.push_back(Int32Field(QStringLiteral("timeout"), QStringLiteral("the FTP time-out"),
                                seconds, QStringLiteral("##"), 1.0, PrefsClass::kMaxTimeoutSeconds,
                                &PrefsClass::FTPtimeout));
    return fields;
}

// A number of the range as typed: 0.005, 9999, 2147483647.
QString RangeNumber(double value)
{
    return QString::number(value, 'g', 12);
}

// The unit after a number, with its space; nothing for a count or fraction.
QString WithUnit(const QString &text, const QString &unit)
{
    return unit.isEmpty() ? text : text + QLatin1Char(' ') + unit;
}

QString Capitalised(const QString &text)
{
    return text.isEmpty() ? text : text.at(0).toUpper() + text.mid(1);
}

// The number of a text within the field's own range, without regard to the other settings.
std::optional<double> NumberInRange(const PrefNumberField &field, const QString &text)
{
    double value = 0.0;
    if (field.whole) {
        int32_t whole = 0;
        if (!IsPosInteger(text, whole))
            return std::nullopt;
        value = whole;
    } else if (!IsPosNumeric(text, value)) {
        return std::nullopt;
    }
    const bool aboveMinimum = field.aboveMinimum ? value > field.minimum : value >= field.minimum;
    if (!aboveMinimum || value > field.maximum)
        return std::nullopt;
    return value;
}

// Why a margin of `value` cannot be kept: with the other margins of `prefs` it leaves no usable
// page on the paper it prints on (PageInUse: the printer set-up's paper and orientation, the
// same page the start judges the preference file's margins with). Nothing for a margin that
// leaves room, and for every other field.
std::optional<QString> MarginLeavesNoRoom(const PrefNumberField &field, double value,
                                          const PrefsClass &prefs)
{
    static const QStringList margins = {QStringLiteral("LeftMargin"), QStringLiteral("TopMargin"),
                                        QStringLiteral("RightMargin"),
                                        QStringLiteral("BottomMargin")};
    if (!margins.contains(field.control))
        return std::nullopt;
    PrefsClass with(prefs);
    field.set(with, value);
    return PreferenceMarginsLeaveNoRoom(with);
}

} // namespace

const std::vector<PrefNumberField> &PrefNumberFields()
{
    static const std::vector<PrefNumberField> fields = BuildFields();
    return fields;
}

const PrefNumberField *FindPrefNumberField(const QString &control)
{
    for (const PrefNumberField &field : PrefNumberFields())
        if (field.control == control)
            return &field;
    return nullptr;
}

std::optional<double> AcceptedNumber(const PrefNumberField &field, const QString &text)
{
    const std::optional<double> value = NumberInRange(field, text);
    if (value && gPrefs && MarginLeavesNoRoom(field, *value, *gPrefs))
        return std::nullopt;
    return value;
}

QString ShownNumber(const PrefNumberField &field, const PrefsClass &prefs)
{
    if (field.shown)
        return field.shown(prefs);
    return FormatNumber(field.get(prefs), field.mask);
}

QString PrefNumberRange(const PrefNumberField &field)
{
    const QString low = RangeNumber(field.minimum);
    const bool top = field.maximum < kNoLimit;
    const QString high = RangeNumber(field.maximum);
    if (field.whole)
        return top ? WithUnit(QStringLiteral("a whole number from %1 to %2").arg(low, high),
                              field.unit)
                   : WithUnit(QStringLiteral("a whole number of %1 or more").arg(low), field.unit);
    if (field.aboveMinimum)
        return top ? WithUnit(QStringLiteral("more than %1 up to %2").arg(low, high), field.unit)
                   : WithUnit(QStringLiteral("more than %1").arg(low), field.unit);
    return top ? WithUnit(QStringLiteral("from %1 to %2").arg(low, high), field.unit)
               : WithUnit(low, field.unit) + QStringLiteral(" or more");
}

RefusedPrefNumber RefusalOf(const PrefNumberField &field, const QString &typed,
                            const PrefsClass &prefs)
{
    const QString what = typed.trimmed().isEmpty()
                             ? QStringLiteral("The field is empty")
                             : QStringLiteral("\"%1\" is not stored").arg(typed);
    const QString stays = what + QStringLiteral(": ") + field.name + QStringLiteral(" stays ") +
                          WithUnit(ShownNumber(field, prefs), field.unit) + QLatin1Char('.');
    if (const std::optional<double> value = NumberInRange(field, typed))
        if (const auto noRoom = MarginLeavesNoRoom(field, *value, prefs))
            return {*noRoom, stays};
    return {Capitalised(field.name) + QStringLiteral(" must be ") + PrefNumberRange(field) +
                QLatin1Char('.'),
            stays};
}
