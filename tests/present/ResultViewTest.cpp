// The main window's view of the current field's result, without a window: for each kind of
// field and calculation, the texts of the result box and of the planning-system comparison.
// Numbers follow the masks: "###.0" drops leading zeros and keeps one decimal, "##.00" two,
// rounding half away from zero.

#include "present/ResultView.h"
#include "document/FieldClass.h"
#include "dosimetry/FieldResult.h"

#include <gtest/gtest.h>

namespace {

FieldResult Calculation(double MU, double minutes, bool cobalt, const QStringList &warnings)
{
    FieldResult result;
    result.calculated = true;
    result.MU = MU;
    result.minutes = minutes;
    result.cobalt = cobalt;
    result.warnings = warnings;
    result.valid = warnings.isEmpty();
    return result;
}

FieldResult WithNote(FieldResult result, const QString &note)
{
    result.notes << note;
    return result;
}

TEST(ResultView, ShowsTheResultBoxTextsOfEachKindOfField)
{
    const QString held =
        QStringLiteral("X1 was held at 20.0 cm (typed 25.0 cm): the unit's limit.");
    const QString noRate = QStringLiteral("The dose rate \"fast\" is not in the beam data.");
    const QString noWedge = QStringLiteral("The wedge \"W60\" is not in the beam data.");
    const QString under = QStringLiteral("The prescription point lies under the block, not "
                                         "counted (\"Irreg.eq.field\" is off): the MU is the "
                                         "open field's.");
    struct Case
    {
        const char *what;
        bool fieldPresent;
        FieldBeam beam;
        FieldResult result;
        QString notice;
        bool present;
        bool valid;
        QString line;
        QString timeLine;
        QString cause;
        QString toolTip;
    };
    const Case cases[] = {
        // No field: an empty box, whatever the last change asked to say.
        {"no field", false, FieldBeam::Missing, FieldResult(), held, false, false, "", "", "", ""},
        // 300.84 with "###.0": 300.8.
        {"linac", true, FieldBeam::Found, Calculation(300.84, 0.0, false, {}), "", true, true,
         "MU = 300.8", "", "", ""},
        // 212.26 with "###.0": 212.3; 1.254 min with "##.00": 1.25.
        {"linac with a time", true, FieldBeam::Found, Calculation(212.26, 1.254, false, {}), "",
         true, true, "MU = 212.3", "(1.25 min)", "", ""},
        // A cobalt-60 beam gives minutes: 2.5 with "##.00" is 2.50, and no time line under it.
        {"cobalt", true, FieldBeam::Found, Calculation(2.5, 2.5, true, {}), "", true, true,
         "Minutes = 2.50", "", "", ""},
        // A valid MU with a note about the last change: the note is the cause line and the
        // tooltip, and the MU stays black.
        {"note", true, FieldBeam::Found, Calculation(100.0, 0.0, false, {}), held, true, true,
         "MU = 100.0", "", held, held},
        // An invalid MU: red, its first cause on the line, every cause in the tooltip; a note
        // gives way to the causes.
        {"invalid", true, FieldBeam::Found, Calculation(95.04, 0.0, false, {noRate, noWedge}), held,
         true, false, "MU = 95.0", "", noRate, noRate + "\n" + noWedge},
        // The calculation's note leaves the MU black and is the cause line and the tooltip.
        {"calculation's note", true, FieldBeam::Found,
         WithNote(Calculation(269.86, 0.0, false, {}), under), "", true, true, "MU = 269.9", "",
         under, under},
        // A note about the last change is said first; the calculation's note stays in the
        // tooltip.
        {"both notes", true, FieldBeam::Found, WithNote(Calculation(269.86, 0.0, false, {}), under),
         held, true, true, "MU = 269.9", "", held, held + "\n" + under},
        // An invalid MU: its causes first, the calculation's note after them in the tooltip.
        {"invalid with a note", true, FieldBeam::Found,
         WithNote(Calculation(95.04, 0.0, false, {noRate}), under), "", true, false, "MU = 95.0",
         "", noRate, noRate + "\n" + under},
        // The beam is not in the beam data: no calculation, MU 0 ("###.0" of 0 shows ".0").
        {"beam missing", true, FieldBeam::Missing, FieldResult(), held, true, false, "MU = .0", "",
         "The beam is not in the beam data.", "The beam is not in the beam data."},
        // No energy chosen for the field's modality: the box says so.
        {"no energy chosen", true, FieldBeam::NotChosen, FieldResult(), held, true, false,
         "MU = .0", "", "No beam energy selected", "No beam energy selected"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const ResultView view = MakeResultView(c.fieldPresent, c.beam, c.result, c.notice);
        EXPECT_EQ(view.present, c.present);
        EXPECT_EQ(view.valid, c.valid);
        EXPECT_EQ(view.line, c.line);
        EXPECT_EQ(view.timeLine, c.timeLine);
        EXPECT_EQ(view.cause, c.cause);
        EXPECT_EQ(view.toolTip, c.toolTip);
    }
}

// A beam the selection did not find was never chosen when the field's modality names none
// ("" or "none", in any case); any other name is a beam missing from the unit's data.
TEST(ResultView, TellsABeamNeverChosenFromAMissingOne)
{
    struct Case
    {
        int32_t modality;
        QString photon, electron;
        bool found;
        FieldBeam beam;
    };
    const Case cases[] = {
        {FieldClass::kModalityPhoton, "6 MV", "none", true, FieldBeam::Found},
        {FieldClass::kModalityPhoton, "6 MV", "none", false, FieldBeam::Missing},
        {FieldClass::kModalityPhoton, "", "9 MeV", false, FieldBeam::NotChosen},
        {FieldClass::kModalityElectron, "6 MV", "none", false, FieldBeam::NotChosen},
        {FieldClass::kModalityElectron, "6 MV", "None", false, FieldBeam::NotChosen},
        {FieldClass::kModalityElectron, "", "25 MeV", false, FieldBeam::Missing},
        // A modality the program does not know has no energy to choose.
        {7, "", "", false, FieldBeam::Missing},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.photon.toStdString() + " / " + c.electron.toStdString());
        FieldClass field;
        field.modality = c.modality;
        field.beamName[0] = c.photon;
        field.beamName[1] = c.electron;
        EXPECT_EQ(FieldBeamOf(field, c.found), c.beam);
    }
}

TEST(ResultView, ShowsTheComparisonWithThePlanningSystem)
{
    struct Case
    {
        const char *what;
        bool field;
        bool enabled;
        double TPSMU;
        int beamSubType;
        bool checked;
        bool inputsEnabled;
        QString buttonText;
        QString text;
    };
    const Case cases[] = {
        {"no field", false, false, 0.0, -1, false, false, "TPS MU:", "NA"},
        {"off on a linac", true, false, 250.0, 0, false, false, "TPS MU:", "NA"},
        // 250.04 with "####.0": 250.0.
        {"on on a linac", true, true, 250.04, 0, true, true, "TPS MU:", "250.0"},
        // Minutes of a cobalt-60 beam, "##.00": 1.5 → 1.50.
        {"on on a cobalt-60 beam", true, true, 1.5, 1, true, true, "TPS minutes:", "1.50"},
        // The beam is unknown: the button says so, the number keeps the MU mask.
        {"on without a beam", true, true, 98.76, -1, true, true, "TPS MU: ?", "98.8"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FieldClass field;
        field.TPSEnable = c.enabled;
        field.TPSMU = c.TPSMU;
        const TPSView view = MakeTPSView(c.field ? &field : nullptr, c.beamSubType);
        EXPECT_EQ(view.field, c.field);
        EXPECT_EQ(view.checked, c.checked);
        EXPECT_EQ(view.inputsEnabled, c.inputsEnabled);
        EXPECT_EQ(view.buttonText, c.buttonText);
        EXPECT_EQ(view.text, c.text);
        EXPECT_EQ(view.showsNumber, c.enabled && c.field);
    }
}

} // namespace
