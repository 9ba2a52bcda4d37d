#include "ui/prefs/PrefNumberFields.h"

#include "core/PrefsClass.h"
#include "platform/NumberFormat.h"
#include "platform/NumberParse.h"
#include "settings/NumberEntryChecks.h"

#include <cstdint>
#include <limits>

namespace {

constexpr double kNoLimit = std::numeric_limits<double>::max();
constexpr double kInt32Max = double(std::numeric_limits<int32_t>::max());

// The preference file keeps the proximity in whole hundredths of a cm: a smaller distance would
// come back as 0 after a restart, which silently turns the proximity warning off.
constexpr double kSmallestProximity = 0.005;

PrefNumberField Int32Field(const QString &control, const QString &mask, bool whole, double minimum,
                           double maximum, int32_t PrefsClass::*member)
{
    return {control,
            mask,
            whole,
            minimum,
            false,
            maximum,
            [member](const PrefsClass &p) { return double(p.*member); },
            [member](PrefsClass &p, double v) { p.*member = ToInt32(v); },
            {}};
}

PrefNumberField DoubleField(const QString &control, const QString &mask, double minimum,
                            bool aboveMinimum, double maximum, double PrefsClass::*member)
{
    return {control,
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
    // The tops of the ranges are the preference file's own, so every value typed here is read
    // back at the next start.
    const double fullTurn = PrefsClass::kMaxAngle;
    std::vector<PrefNumberField> fields = {
        // Startup: default angles (degrees) and prescription dose (cGy).
        Int32Field(QStringLiteral("gantryAngle"), count, false, 0.0, fullTurn,
                   &PrefsClass::gantryAngle),
        Int32Field(QStringLiteral("collimatorAngle"), count, false, 0.0, fullTurn,
                   &PrefsClass::collimatorAngle),
        Int32Field(QStringLiteral("tableAngle"), count, false, 0.0, fullTurn,
                   &PrefsClass::tableAngle),
        DoubleField(QStringLiteral("RxDose"), QStringLiteral("###.0"), 0.0, true,
                    PrefsClass::kMaxRxDose, &PrefsClass::RxDose),
        // Localization: time-out (s), age of patient files (days), recent patient count. A
        // time-out with a fraction ("2.5") is taken and kept as its whole seconds, the way the
        // preference file holds it; the field shows what was typed until it is filled again.
        Int32Field(QStringLiteral("updatesTimeout"), count, false, 1.0,
                   PrefsClass::kMaxTimeoutSeconds, &PrefsClass::updatesTimeout),
        Int32Field(QStringLiteral("autoDeleteDays"), count, true, 1.0,
                   PrefsClass::kMaxAutoDeleteDays, &PrefsClass::autoDeleteDays),
        Int32Field(QStringLiteral("recentPatients"), count, true, 1.0,
                   PrefsClass::kMaxRecentPatients, &PrefsClass::recentPatientLimit),
        // Printing: paper margins, cm.
        DoubleField(QStringLiteral("LeftMargin"), QStringLiteral("##.0"), 0.0, false, kNoLimit,
                    &PrefsClass::leftMargin),
        DoubleField(QStringLiteral("TopMargin"), QStringLiteral("##.0"), 0.0, false, kNoLimit,
                    &PrefsClass::topMargin),
        DoubleField(QStringLiteral("RightMargin"), QStringLiteral("##.0"), 0.0, false, kNoLimit,
                    &PrefsClass::rightMargin),
        DoubleField(QStringLiteral("BottomMargin"), QStringLiteral("##.0"), 0.0, false, kNoLimit,
                    &PrefsClass::bottomMargin),
        // Machine configuration: proximity of the prescription point to an edge, cm.
        DoubleField(QStringLiteral("Proximity"), QStringLiteral("#.00"), kSmallestProximity, false,
                    kNoLimit, &PrefsClass::proximity),
    };
    // Database: the remote connection's time-out, seconds, kept as text.
    fields.push_back(
        {QStringLiteral("databaseTimeout"), count, true, 1.0, false, kInt32Max,
         [](const PrefsClass &p) { return Val(p.databaseTimeOut); },
         [](PrefsClass &p, double v) { p.databaseTimeOut = QString::number(ToInt32(v)); },
         [](const PrefsClass &p) { return p.databaseTimeOut; }});
    // Isodose: levels 0 to 12 as fractions of the maximum dose.
    for (int level = 0; level <= 12; ++level) {
        const size_t i = size_t(level);
        fields.push_back({QStringLiteral("Isodose%1").arg(level),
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
    fields.push_back(Int32Field(QStringLiteral("timeout"), QStringLiteral("##"), true, 1.0,
                                PrefsClass::kMaxTimeoutSeconds, &PrefsClass::FTPtimeout));
    return fields;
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

QString ShownNumber(const PrefNumberField &field, const PrefsClass &prefs)
{
    if (field.shown)
        return field.shown(prefs);
    return FormatNumber(field.get(prefs), field.mask);
}
