// The field list keeps the rows of fields nothing has changed and calculates again exactly the
// rows whose field or data changed: every row it shows reads as the row made afresh for that
// field, after an edit of another field (paste, oppose, clear, an import), a beam-data reload, a
// preference change, and a jaw arrow on the current field.

#include "MainWindowTestSupport.h"
#include "blocks/EditedField.h"
#include "core/PatientState.h"
#include "core/SettingsState.h"
#include "core/TreatmentUnitsState.h"
#include "dosimetry/FieldRules.h"
#include "present/FieldListRow.h"
#include "ui/commands/CommandRouter.h"
#include "ui/kit/ListBox.h"

#include <functional>

namespace {

class FieldListRows : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        // Sixteen 6 MV fields on the sample linac, each with its own jaws so that every row
        // differs from the others.
        PatientClass &patient = *gPatients[0];
        for (size_t i = 0; i < patient.field.size(); ++i) {
            FieldClass &field = *patient.field[i];
            field.machineName = gMachines[0]->name;
            field.modality = FieldClass::kModalityPhoton;
            field.beamName[0] = QStringLiteral("6 MV");
            field.jawsMode = FieldClass::kJawsAsymmetric;
            field.X1 = field.X2 = 4.0 + 0.5 * double(i);
            field.Y1 = field.Y2 = 5.0;
            field.physDepth = field.calcDepth = 10.0;
            field.RxDose = 200.0;
            field.gantryAngle = int32_t(i) * 10;
            ApplyFieldRules(patient.field[i], gMachines);
        }
        window->ShowCurrentPatient();
    }

    ListBox *List() { return window->FieldRxList(); }
    PatientClass &Patient() { return *gPatients[0]; }

    QStringList Shown(int row)
    {
        QStringList texts;
        for (int c = 0; c < FieldListRow::kColumns; ++c)
            texts << (List()->item(row, c) ? List()->item(row, c)->text() : QString());
        return texts;
    }
    // The row made afresh for a copy of the field, the way the list made every row when it kept
    // none; the field itself is not touched.
    static QStringList Afresh(const FieldClass &field)
    {
        QStringList cells = MakeFieldListRow(DeepCopyField(field)).cells;
        return cells;
    }
    void ExpectEveryRowAfresh(const char *what)
    {
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(Shown(i), Afresh(*Patient().field[size_t(i)])) << what << ", row " << i;
    }
    void MakeCurrent(int row)
    {
        Patient().fieldIndex = row;
        window->ShowCurrentField();
    }
    void Command(const char *item)
    {
        CommandRouter::Instance().Dispatch(QLatin1String(item), window.get());
    }
};

// Paste, oppose and clear change the field they are given while it is current; once another
// field is current again, the changed field's row still reads as its own.
TEST_F(FieldListRows, AFieldChangedByPasteOpposeOrClearShowsItsNewRow)
{
    struct Case
    {
        const char *what;
        const char *command;
    } const cases[] = {
        {"paste", "EditPastefield"},
        {"oppose", "EditOpposefield"},
        {"clear", "EditClearfield"},
    };
    for (const Case &c : cases) {
        MakeCurrent(5);
        Command("EditCopyfield");
        MakeCurrent(2);
        const QStringList before = Shown(2);
        Command(c.command);
        MakeCurrent(0);
        EXPECT_NE(Shown(2), before) << c.what;
        EXPECT_EQ(Shown(2), Afresh(*Patient().field[2])) << c.what;
        ExpectEveryRowAfresh(c.what);
    }
}

// A field changed while another is current (a plan imported into it, the block editor's OK
// for a field left meanwhile) is calculated again, and only it.
TEST_F(FieldListRows, AnEditOfAFieldNotCurrentCalculatesThatRowAlone)
{
    const QStringList before = Shown(7);
    const uint64_t calculated = window->FieldListCalculations();
    FieldClass &field = *Patient().field[7];
    field.X1 = 9.0;
    MarkFieldEdited(Patient().field[7]);
    window->RefreshFromModel();
    EXPECT_EQ(window->FieldListCalculations(), calculated + 1);
    EXPECT_NE(Shown(7), before);
    EXPECT_EQ(Shown(7)[5], QStringLiteral("9.0"));
    ExpectEveryRowAfresh("after the edit");
}

// What every row reads besides its field: the beam data (reloaded, every unit and beam is a new
// object) and the preferences. Each calculates all fifteen rows of the fields not current.
TEST_F(FieldListRows, ABeamDataReloadOrAPreferenceChangeCalculatesEveryRow)
{
    struct Case
    {
        const char *what;
        std::function<void(VekWndw &)> change;
    } const cases[] = {
        {"beam data reloaded",
         [](VekWndw &main) {
             gMachines.clear();
             LoadBeamData(gMachines);
             main.RefreshFromModel();
         }},
        {"preferences applied",
         [](VekWndw &main) {
             main.UpdatePreferences();
             main.RefreshFromModel();
         }},
        {"proximity changed without the preference window",
         [](VekWndw &main) {
             gPrefs->proximity += 0.5;
             main.RefreshFromModel();
         }},
    };
    for (const Case &c : cases) {
        const uint64_t calculated = window->FieldListCalculations();
        c.change(*window);
        EXPECT_EQ(window->FieldListCalculations(), calculated + 15) << c.what;
        ExpectEveryRowAfresh(c.what);
    }
}

// A jaw arrow on the current field changes its row only: the other rows keep their cells (the
// same items, the same texts) and are not calculated again.
TEST_F(FieldListRows, AJawArrowKeepsEveryOtherRowUncalculated)
{
    std::vector<QStringList> before;
    std::vector<const QTableWidgetItem *> items;
    for (int i = 0; i < 16; ++i) {
        before.push_back(Shown(i));
        items.push_back(List()->item(i, FieldListRow::kMUColumn));
    }
    const uint64_t calculated = window->FieldListCalculations();
    Arrow(window->PFSX1arrows(), true);
    Arrow(window->PFSX1arrows(), true);
    EXPECT_EQ(window->FieldListCalculations(), calculated);
    EXPECT_NE(Shown(0), before[0]);
    EXPECT_EQ(Shown(0)[5], QStringLiteral("6.0")); // 4.0 + 2 steps of 1 cm
    for (int i = 1; i < 16; ++i) {
        EXPECT_EQ(Shown(i), before[size_t(i)]) << i;
        EXPECT_EQ(List()->item(i, FieldListRow::kMUColumn), items[size_t(i)]) << i;
    }
    ExpectEveryRowAfresh("after the arrows");
    // The field left is calculated once more when another becomes current; then its row is
    // kept like the others.
    MakeCurrent(3);
    const uint64_t afterSwitch = window->FieldListCalculations();
    EXPECT_EQ(afterSwitch, calculated + 1);
    window->RefreshFromModel();
    EXPECT_EQ(window->FieldListCalculations(), afterSwitch);
    ExpectEveryRowAfresh("after the switch");
}

} // namespace
