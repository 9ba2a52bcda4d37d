// Every gesture that changes the current field as a whole or in part (Paste, Oppose, Clear, the
// block editor's OK, the Lock box, a modality choice, the comparison's MU, the orientation, the
// irregular-field box) goes through the one door: afterwards the patient is unsaved, what was
// derived from the field's old state was made again, every read-out equals a fresh calculation
// of the field, and the field's rules hold.

#include "MainWindowTestSupport.h"
#include "blocks/EditedField.h"
#include "core/PatientState.h"
#include "core/TreatmentUnitsState.h"
#include "document/BlockClass.h"
#include "dosimetry/FieldChangeStamps.h"
#include "dosimetry/FieldRaster.h"
#include "dosimetry/FieldRules.h"
#include "present/FieldListRow.h"
#include "present/ResultView.h"
#include "support/Gestures.h"
#include "ui/blockeditor/BlockWndw.h"
#include "ui/commands/CommandRouter.h"
#include "ui/kit/BevelButton.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/RadioButton.h"
#include "ui/kit/TabPanel.h"

#include <QTabBar>
#include <QTimer>
#include <functional>

namespace {

class FieldGestures : public MainWindowTest
{
protected:
    // A colour no drawing of a field uses: a raster that still holds it was never redrawn.
    static constexpr QRgb kStale = 0xff010203;

    // The current field's derived data as a refresh leaves them, then spoiled where only a
    // redraw or a recomputation would notice: the raster overwritten with kStale but not marked
    // out of date, the dose-point rays and the dose matrix marked current. The patient saved.
    void Prime()
    {
        window->RefreshFromModel();
        FieldClass &field = Field();
        field.Buffer().fill(kStale);
        field.bufferDirty = false;
        field.radiiValid = true;
        field.DoseMatrixValid = true;
        gPatientFileDirty = false;
        stamp = FieldChangeStamp(field);
    }

    // What every gesture must leave: the patient unsaved; the raster redrawn to what a fresh
    // drawing of the field gives, the rays and the dose matrix out of date, the field list's
    // row due again; the MU kept with the field, the result box and the field list's row those
    // of a fresh calculation of the field, to the bit; the field's rules holding.
    void ExpectEverythingCurrent(const char *what)
    {
        SCOPED_TRACE(what);
        const auto &current = Patient().field[size_t(Patient().fieldIndex)];
        FieldClass &field = *current;
        EXPECT_TRUE(gPatientFileDirty);
        EXPECT_FALSE(field.radiiValid);
        EXPECT_FALSE(field.DoseMatrixValid);
        EXPECT_NE(FieldChangeStamp(field), stamp);

        ASSERT_TRUE(gSetup->pBeam);
        ASSERT_TRUE(field.buffer);
        EXPECT_FALSE(field.bufferDirty);
        auto drawn = DeepCopyField(field);
        DrawField(drawn);
        ASSERT_TRUE(drawn->buffer);
        EXPECT_TRUE(*drawn->buffer == *field.buffer) << "the raster was not drawn again";

        const FieldResult fresh = CalcMU(DeepCopyField(field), gSetup->pMachine, gSetup->pBeam);
        EXPECT_TRUE(fresh.calculated);
        EXPECT_EQ(field.MU, fresh.MU);
        EXPECT_EQ(window->CurrentResult().MU, fresh.MU);
        EXPECT_EQ(window->CurrentResult().warnings, fresh.warnings);
        EXPECT_EQ(window->ResultLine(),
                  MakeResultView(true, FieldBeam::Found, fresh, QString()).line);
        EXPECT_EQ(window->ResultShownValid(), fresh.valid);
        EXPECT_EQ(Shown(Patient().fieldIndex), MakeFieldListRow(DeepCopyField(field)).cells);

        EXPECT_FALSE(ApplyFieldRules(DeepCopyField(field), gMachines))
            << "the field's rules did not hold";
    }

    QStringList Shown(int row)
    {
        ListBox *list = window->FieldRxList();
        QStringList texts;
        for (int c = 0; c < FieldListRow::kColumns; ++c)
            texts << (list->item(row, c) ? list->item(row, c)->text() : QString());
        return texts;
    }
    void Command(const char *item)
    {
        CommandRouter::Instance().Dispatch(QLatin1String(item), window.get());
    }
    // A click on the row's label cell makes its field current.
    void ClickRow(int row)
    {
        ClickListRow(window->FieldRxList(), row, 1);
        ASSERT_EQ(Patient().fieldIndex, row);
    }
    void ChoosePage(int page)
    {
        TabPanel *tabs = window->ModalityTabPanel();
        tabs->Tabs()->setFocus();
        QTest::keyClick(tabs->Tabs(), page == 1 ? Qt::Key_Right : Qt::Key_Left);
        ASSERT_EQ(tabs->Value(), page);
    }
    // The block editor over the main window with `script` acting inside it.
    bool RunEditor(const std::function<void(BlockWndw &)> &script)
    {
        return gestures::RunBlockEditor(window.get(), script);
    }

    uint64_t stamp = 0;
};

// The 6 MV field of 12 x 10 cm, copied, then pasted into the second field, opposed into the
// third, and the third cleared.
TEST_F(FieldGestures, PasteOpposeAndClearLeaveEveryReadOutCurrent)
{
    TypeOpenSixMVField(QStringLiteral("12"));
    Type(window->PGantryField(), QStringLiteral("30"));
    ASSERT_EQ(Field().gantryAngle, 30);
    Command("EditCopyfield");

    ClickRow(1);
    Prime();
    Command("EditPastefield");
    ExpectEverythingCurrent("paste");
    EXPECT_DOUBLE_EQ(Field().X1 + Field().X2, 12.0);
    EXPECT_FALSE(Field().virgin); // the source had been edited

    ClickRow(2);
    Prime();
    Command("EditOpposefield");
    ExpectEverythingCurrent("oppose");
    EXPECT_EQ(Field().gantryAngle, 210);
    EXPECT_DOUBLE_EQ(Field().X1 + Field().X2, 12.0);

    Prime();
    Command("EditClearfield");
    ExpectEverythingCurrent("clear");
    EXPECT_EQ(Field().gantryAngle, gSetup->pBeam->defaultGantry);
    EXPECT_TRUE(Field().virgin); // a cleared field is a new field, calculated or not
}

TEST_F(FieldGestures, BlockEditorOKLeavesEveryReadOutCurrent)
{
    TypeOpenSixMVField(QStringLiteral("10"));
    const double openMU = Field().MU;
    Prime();
    const bool confirmed = RunEditor([](BlockWndw &e) {
        Click(e.CircleBtn()); // 3 cm across, inside the 10 x 10 cm opening
        Click(e.OKBtn());
    });
    ASSERT_TRUE(confirmed);
    ExpectEverythingCurrent("block editor OK");
    EXPECT_EQ(Field().block->numPoints, 24);
    EXPECT_NE(Field().MU, openMU);
    EXPECT_FALSE(Field().virgin);
}

// "Lock" on a photon field: stored, the jaws greyed, and an edit like any other.
TEST_F(FieldGestures, TheLockBoxIsAnEditLikeAnyOther)
{
    TypeOpenSixMVField(QStringLiteral("10"));
    Prime();
    Click(window->PFieldLock());
    ExpectEverythingCurrent("lock");
    EXPECT_TRUE(Field().lockFieldSize);
    EXPECT_TRUE(window->PFieldLock()->isChecked());
    EXPECT_FALSE(window->PX1()->isEnabled());

    Prime();
    Click(window->PFieldLock());
    ExpectEverythingCurrent("unlock");
    EXPECT_FALSE(Field().lockFieldSize);
    EXPECT_FALSE(window->PFieldLock()->isChecked());
    EXPECT_TRUE(window->PX1()->isEnabled());
}

// The 9 MeV field with the 10x10 cone: the cone holds the jaws locked, and "Lock" cannot take
// the lock off while the cone is there. Back on the Photon page the field is a photon field:
// "Lock" is no longer ticked and the jaws (still at the cone's setting) can be typed again.
TEST_F(FieldGestures, AnElectronFieldKeepsItsConesLockAndAPhotonFieldDropsIt)
{
    ChooseRow(window->LinacMenu(), QStringLiteral("Sample Linac"));
    ChoosePage(FieldClass::kModalityElectron);
    ChooseRow(window->EEnergyMenu(), QStringLiteral("9 MeV"));
    ChooseRow(window->EConeMenu(), QStringLiteral("10x10"));
    ASSERT_TRUE(Field().lockFieldSize);
    ASSERT_TRUE(window->PFieldLock()->isChecked());
    const double coneWidth = Field().X1 + Field().X2;
    const double coneLength = Field().Y1 + Field().Y2;

    Prime();
    Click(window->PFieldLock());
    ExpectEverythingCurrent("lock box on the electron field");
    EXPECT_TRUE(Field().lockFieldSize);
    EXPECT_TRUE(window->PFieldLock()->isChecked());
    EXPECT_FALSE(window->PX1()->isEnabled());

    Prime();
    ChoosePage(FieldClass::kModalityPhoton);
    ExpectEverythingCurrent("photon page");
    EXPECT_EQ(Field().modality, FieldClass::kModalityPhoton);
    EXPECT_FALSE(Field().lockFieldSize);
    EXPECT_FALSE(window->PFieldLock()->isChecked());
    EXPECT_TRUE(window->PX1()->isEnabled());
    EXPECT_TRUE(window->PFSX1arrows()->isEnabled());
    EXPECT_DOUBLE_EQ(Field().X1 + Field().X2, coneWidth);
    EXPECT_DOUBLE_EQ(Field().Y1 + Field().Y2, coneLength);
}

// An electron field is set up at its SSD with its field at the isocentre: SAD is not offered on
// the Electron page (it could be clicked, showed SAD on and the SSD box greyed while the sheet
// and the MU read SSD 105). A field that holds SAD and a field size "at SSD" anyway (as a file
// gives them) shows both as read, and its MU is invalid naming each until the user chooses SSD
// and the isocentre.
TEST_F(FieldGestures, TheElectronPageOffersNoSADAndShowsAFilesModesAsRead)
{
    ChooseRow(window->LinacMenu(), QStringLiteral("Sample Linac"));
    ChoosePage(FieldClass::kModalityElectron);
    ChooseRow(window->EEnergyMenu(), QStringLiteral("12 MeV"));
    ChooseRow(window->EConeMenu(), QStringLiteral("10x10"));
    Type(window->RxDose(), QStringLiteral("200"));
    ASSERT_EQ(Field().setupMode, FieldClass::kSetupSSD);
    EXPECT_FALSE(window->PSADBtn()->isEnabled());
    EXPECT_TRUE(window->PSSDBtn()->isChecked());
    Click(window->PSADBtn());
    EXPECT_EQ(Field().setupMode, FieldClass::kSetupSSD);
    EXPECT_TRUE(window->PSSDBtn()->isChecked());
    const auto causes = [this] { return window->CurrentResult().warnings.join('\n'); };
    ASSERT_FALSE(causes().contains(QStringLiteral("setupMode"))) << causes().toStdString();

    // As a patient file gives them.
    Field().setupMode = FieldClass::kSetupSAD;
    Field().fsMode = FieldClass::kFSAtSSD;
    window->RefreshFromModel();
    EXPECT_TRUE(window->PSADBtn()->isChecked());
    EXPECT_FALSE(window->PSADBtn()->isEnabled());
    EXPECT_TRUE(window->PFSatSSDBtn()->isChecked());
    EXPECT_FALSE(window->PFSatSSDBtn()->isEnabled());
    EXPECT_FALSE(window->ResultShownValid());
    EXPECT_TRUE(causes().contains(QStringLiteral("setupMode 0 (SAD)"))) << causes().toStdString();
    EXPECT_TRUE(causes().contains(QStringLiteral("fsMode 1"))) << causes().toStdString();

    Prime();
    Click(window->PSSDBtn());
    ExpectEverythingCurrent("SSD chosen");
    EXPECT_FALSE(window->ResultShownValid());
    EXPECT_FALSE(causes().contains(QStringLiteral("setupMode"))) << causes().toStdString();
    EXPECT_TRUE(causes().contains(QStringLiteral("fsMode 1"))) << causes().toStdString();
    Click(window->PFSatIsoBtn());
    EXPECT_EQ(Field().fsMode, FieldClass::kFSAtIsocenter);
    EXPECT_FALSE(causes().contains(QStringLiteral("fsMode"))) << causes().toStdString();

    // Back on the Photon page SAD is offered again.
    ChoosePage(FieldClass::kModalityPhoton);
    EXPECT_TRUE(window->PSADBtn()->isEnabled());
}

// The planning system's MU typed for the comparison, the patient orientation chosen and the
// irregular-field box are edits of the field like the others.
TEST_F(FieldGestures, ComparisonOrientationAndIrregularFieldBoxAreEditsToo)
{
    TypeOpenSixMVField(QStringLiteral("10"));
    // A 6 x 6 cm opening in the block, as the editor leaves it, and the comparison on.
    BlockClass &block = *Field().block;
    block.x = {-3.0, 3.0, 3.0, -3.0};
    block.y = {-3.0, -3.0, 3.0, 3.0};
    block.numPoints = 4;
    block.enable = true;
    Field().TPSEnable = true;
    MarkFieldEdited(Patient().field[size_t(Patient().fieldIndex)]);

    Prime();
    Type(window->RxTPSMU(), QStringLiteral("250"));
    ExpectEverythingCurrent("planning MU");
    EXPECT_EQ(Field().TPSMU, 250.0);

    Prime();
    ChooseRow(window->POrientationMenu(), QStringLiteral("Head first prone"));
    ExpectEverythingCurrent("orientation");
    EXPECT_EQ(Field().patientOrientation, 1);

    Prime();
    Click(window->PEqFieldBtn());
    ExpectEverythingCurrent("irregular-field box");
    EXPECT_FALSE(Field().block->enable);
}

// Fields the window shows, lists and calculates stay new fields; the first edit of one ends
// that, for it alone, and the patient file keeps the difference.
TEST_F(FieldGestures, ShowingAFieldKeepsItNewAndTheFirstEditEndsIt)
{
    window->RefreshFromModel();
    for (const auto &field : Patient().field)
        EXPECT_TRUE(field->virgin) << field->index;
    Type(window->RxDose(), QStringLiteral("180"));
    EXPECT_FALSE(Field().virgin);
    for (const auto &field : Patient().field)
        if (field.get() != &Field())
            EXPECT_TRUE(field->virgin) << field->index;
}

} // namespace
