// The field list's row of a field whose unit or energy has not been chosen yet: shown as unset,
// with the MU cell saying what to choose, never as a name missing from the beam data; and a
// stored name the beam data lack, still shown as missing.

#include "../beamdata/BeamDataTestSupport.h"
#include "core/TreatmentUnitsState.h"

#include "core/MachineClass.h"
#include "document/FieldClass.h"
#include "present/FieldListRow.h"

namespace {

class FieldListRowText : public SampleBeamDataTest
{
protected:
    std::shared_ptr<FieldClass> Field(const QString &unit, int modality, const QString &beam)
    {
        auto field = std::make_shared<FieldClass>();
        field->Init(0);
        field->machineName = unit;
        field->modality = modality;
        field->beamName[size_t(modality)] = beam;
        return field;
    }
};

TEST_F(FieldListRowText, AChoiceNotMadeReadsAsUnsetAndAStoredNameTheDataLackAsMissing)
{
    const QString linac = gMachines[0]->name;
    struct Case
    {
        const char *what;
        QString unit;
        int modality;
        QString beam;
        QString beamCell, muCell;
        bool missing;
    } const cases[] = {
        {"electron energy not chosen", linac, FieldClass::kModalityElectron, QStringLiteral("none"),
         QStringLiteral("\u2013"), QStringLiteral("choose an energy"), false},
        {"energy empty", linac, FieldClass::kModalityPhoton, QString(), QStringLiteral("\u2013"),
         QStringLiteral("choose an energy"), false},
        {"unit not chosen", QStringLiteral("none"), FieldClass::kModalityPhoton,
         QStringLiteral("6 MV"), QStringLiteral("\u2013"), QStringLiteral("choose a unit"), false},
        {"energy the data lack", linac, FieldClass::kModalityElectron, QStringLiteral("7 MeV"),
         QStringLiteral("7 MeV (missing)"), QString(), true},
        {"unit the data lack", QStringLiteral("Old Linac"), FieldClass::kModalityPhoton,
         QStringLiteral("6 MV"), QStringLiteral("Old Linac (missing)"), QString(), true},
    };
    for (const Case &c : cases) {
        const FieldListRow row = MakeFieldListRow(Field(c.unit, c.modality, c.beam));
        EXPECT_EQ(row.cells[1], c.beamCell) << c.what;
        EXPECT_EQ(row.cells[FieldListRow::kMUColumn], c.muCell) << c.what;
        EXPECT_EQ(row.missing, c.missing) << c.what;
        EXPECT_FALSE(row.valid) << c.what;
    }
}

} // namespace

namespace {

// The MU column's headings name what the rows hold: minutes only over cobalt-60 rows alone.
TEST(FieldListRowHeadings, NameWhatTheRowsHold)
{
    struct Case
    {
        bool linac, cobalt;
        const char *mu, *ratio;
    } const cases[] = {
        {true, false, "MU", "MU/TPS"},
        {false, true, "Minutes", "Min./TPS"},
        {true, true, "MU/Min.", "MU/TPS"},
        {false, false, "MU", "MU/TPS"}, // no row with a beam
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mu);
        EXPECT_EQ(MUColumnHeading(c.linac, c.cobalt), QLatin1String(c.mu));
        EXPECT_EQ(RatioColumnHeading(c.linac, c.cobalt), QLatin1String(c.ratio));
    }
}

} // namespace
