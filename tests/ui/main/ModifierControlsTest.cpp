// The field panel's modifier controls driven the way a user drives them, on the bundled sample
// beam data: each menu's choice by keyboard and by mouse reaches the field, the factor labels
// show what the calculation multiplies, and the MU follows.

#include "beamdata/BeamDataLoading.h"
#include "beamdata/CheckSumClass.h"
#include "beamdata/VarianEDWClass.h"
#include "core/BeamClass.h"
#include "core/Colors.h"
#include "core/EditFlags.h"
#include "core/MachineClass.h"
#include "core/ModifierClass.h"
#include "core/PatientState.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "document/BlockClass.h"
#include "document/FieldClass.h"
#include "document/PatientClass.h"
#include "document/PatientCreation.h"
#include "document/SetupClass.h"
#include "dosimetry/CalcMU.h"
#include "dosimetry/FieldFactors.h"
#include "dosimetry/FieldWarnings.h"
#include "platform/NumberFormat.h"
#include "platform/NumberParse.h"
#include "platform/ScriptedAnswerer.h"
#include "present/FieldListRow.h"
#include "ui/kit/Canvas.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/Label.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/RadioButton.h"
#include "ui/kit/TabPanel.h"
#include "ui/kit/TextField.h"
#include "ui/kit/ToolTipText.h"
#include "ui/kit/UpDownArrows.h"
#include "ui/main/FieldSizeTimerClass.h"
#include "ui/main/ResultBoxLayout.h"
#include "ui/main/VekWndw.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLabel>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <functional>
#include <gtest/gtest.h>

#include "support/MainWindowWorld.h"

using namespace gestures;

namespace {

class ModifierControls : public MainWindowTest
{
protected:
    // The whole panel filled again from the model, as after a change of field.
    void Refresh()
    {
        window->RefreshFromModel();
        QApplication::processEvents();
    }
    // 6 MV on the sample linac, SSD 100, 10 x 10, 200 cGy at 10 cm: the open field's MU is
    // 200 / (1.000 x 0.6650) = 300.75 (the open-field case of the main window's tests).
    void OpenSixMV()
    {
        TypeOpenSixMVField(QStringLiteral("10"));
        ASSERT_NEAR(Field().MU, 300.7519, 1e-3);
    }
    // A calculation of a fresh copy of the current field with its own copy of `block`: what
    // every read-out must show after an edit.
    FieldResult FreshCalculation(const BlockClass &block)
    {
        auto copy = std::make_shared<FieldClass>(Field());
        copy->buffer.reset();
        copy->bufferDirty = true;
        copy->block = std::make_shared<BlockClass>(block);
        return CalcMU(copy, gSetup->pMachine, gSetup->pBeam);
    }
    // The open 6 MV field with a 6 x 6 cm opening whose MU comes from the scatter integration,
    // the window refreshed.
    BlockClass &ScatterBlockedSixMV()
    {
        OpenSixMV();
        BlockClass &block = SquareOpening(3.0);
        block.effFieldMode = BlockClass::kEffFieldScatter;
        Field().bufferDirty = true;
        Refresh();
        return block;
    }
    // A square block opening of half-side `half` cm round the axis, switched on, as the editor
    // leaves it, and the window refreshed.
    BlockClass &SquareOpening(double half)
    {
        BlockClass &block = *Field().block;
        block.x = {-half, half, half, -half};
        block.y = {-half, -half, half, half};
        block.numPoints = 4;
        block.enable = true;
        Field().bufferDirty = true;
        Refresh();
        return block;
    }
    void ElectronPage()
    {
        ChooseRow(window->LinacMenu(), QStringLiteral("Sample Linac"));
        TabPanel *tabs = window->ModalityTabPanel();
        tabs->Tabs()->setFocus();
        QTest::keyClick(tabs->Tabs(), Qt::Key_Right);
        ASSERT_EQ(tabs->Value(), 1);
        ChooseRow(window->EEnergyMenu(), QStringLiteral("9 MeV"));
    }
    // The current beam's modifier of that name.
    static ModifierClass &Modifier(const QString &name)
    {
        for (const auto &m : gSetup->pBeam->modifiers)
            if (m && m->name == name)
                return *m;
        ADD_FAILURE() << name.toStdString();
        static ModifierClass none;
        return none;
    }
    static bool Warned(Label *label)
    {
        return label->font().bold() && label->palette().color(QPalette::WindowText) == gBrightRedC;
    }
};

// Wedge W30 heel Y1 and the block tray on the 10 x 10 field. Hand working from the sample
// 6 MV file: the equivalent square at the isocentre is 10 cm, W30's factor there 0.760, its
// off-axis correction on the axis 1.000, the tray 0.970, so
// MU = 200 / (0.6650 x 0.760 x 0.970) = 200 / 0.490238 = 407.965.
TEST_F(ModifierControls, WedgeAndTrayChosenInTheWindowGiveTheHandMU)
{
    OpenSixMV();
    ChooseRow(window->PWedgeMenu(), QStringLiteral("W30"));
    EXPECT_EQ(Field().wedgeName, QStringLiteral("W30"));
    EXPECT_EQ(window->PWedgeOrientationMenu()->itemText(2), QStringLiteral("Heel Y1"));
    ClickMenuRow(window->PWedgeOrientationMenu(), QStringLiteral("Heel Y1"));
    EXPECT_EQ(Field().wedgeOrientation, 2);
    ClickMenuRow(window->PTraysMenu(), QStringLiteral("Block Tray"));
    EXPECT_EQ(Field().trayName, QStringLiteral("Block Tray"));
    EXPECT_EQ(window->PWedgeFactor()->text(), QStringLiteral(".76"));
    EXPECT_FALSE(Warned(window->PWedgeFactor()));
    EXPECT_EQ(window->PTrayFactor()->text(), QStringLiteral(".97"));
    // W30's maximal field, 20 wide and 40 long (cm at the isocentre).
    EXPECT_EQ(window->PMaxW()->text(), QStringLiteral("20.0"));
    EXPECT_EQ(window->PMaxL()->text(), QStringLiteral("40.0"));
    EXPECT_NEAR(Field().MU, 407.965, 1e-3);
    EXPECT_NEAR(MUOfCopy(), Field().MU, 1e-9);
    EXPECT_TRUE(window->ResultShownValid())
        << ValidateEverything(gSetup, window->CurrentResult()).toStdString();

    // A wedge stored under its alternate name is shown selected and used; the stored name is
    // kept as it is.
    Field().wedgeName = QStringLiteral("30W");
    Refresh();
    EXPECT_EQ(window->PWedgeMenu()->currentText(), QStringLiteral("W30"));
    EXPECT_EQ(Field().wedgeName, QStringLiteral("30W"));
    EXPECT_NEAR(Field().MU, 407.965, 1e-3);
    EXPECT_TRUE(window->ResultShownValid());

    // The beam data's alternate name now differs in case: the menu shows the stored name
    // missing, and the MU is invalid rather than computed without the wedge.
    ModifierClass &w30 = Modifier(QStringLiteral("W30"));
    ASSERT_EQ(w30.altNames.at(0), QStringLiteral("30W"));
    w30.altNames[0] = QStringLiteral("30w");
    Refresh();
    EXPECT_EQ(window->PWedgeMenu()->currentText(), QStringLiteral("30W (missing)"));
    EXPECT_EQ(window->PWedgeFactor()->text(), QString());
    EXPECT_FALSE(window->ResultShownValid());
    EXPECT_EQ(Field().wedgeName, QStringLiteral("30W"));
}

// Every photon menu: a keyboard choice and a mouse choice both reach the field.
TEST_F(ModifierControls, PhotonMenusTakeKeyboardAndMouseChoices)
{
    OpenSixMV();
    struct Case
    {
        const char *menu;
        const char *byKeyboard;
        const char *byMouse;
        std::function<QString(const FieldClass &)> stored;
    } const cases[] = {
        {"PWedgeMenu", "W45", "W15", [](const FieldClass &f) { return f.wedgeName; }},
        {"PTraysMenu", "Block Tray", "none", [](const FieldClass &f) { return f.trayName; }},
        {"PMiscMenu", "Acrylic Plate", "none", [](const FieldClass &f) { return f.miscName; }},
        {"PWedgeOrientationMenu", "Heel X2", "Heel Y2",
         [](const FieldClass &f) {
             return QStringList{"Heel X1", "Heel X2", "Heel Y1", "Heel Y2"}.value(
                 f.wedgeOrientation);
         }},
        {"PBlocksMenu", "Lead", "Air", [](const FieldClass &f) { return f.block->name; }},
        {"PDynamicMenu", "EDW", "none", [](const FieldClass &f) { return f.wedgeName; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.menu);
        auto *menu = qobject_cast<PopupMenu *>(window->FindControl(QLatin1String(c.menu)));
        ASSERT_TRUE(menu);
        gPatientFileDirty = false;
        ChooseRow(menu, QLatin1String(c.byKeyboard));
        EXPECT_EQ(c.stored(Field()), QLatin1String(c.byKeyboard));
        EXPECT_TRUE(gPatientFileDirty);
        ClickMenuRow(menu, QLatin1String(c.byMouse));
        EXPECT_EQ(c.stored(Field()), QLatin1String(c.byMouse));
        EXPECT_NEAR(MUOfCopy(), Field().MU, 1e-9);
    }
    // The last dynamic choice ("none") still turned the heel to Y1 or Y2.
    EXPECT_GE(Field().wedgeOrientation, 2);
}

// The dynamic wedge and its angle: choosing the wedge turns an X heel to Y1 and empties the
// physical menu; the angle rows are the table's; a physical wedge keeps the stored angle.
TEST_F(ModifierControls, DynamicWedgeAndItsAngle)
{
    OpenSixMV();
    Field().wedgeOrientation = 0;
    ChooseRow(window->PWedgeMenu(), QStringLiteral("W15"));
    ChooseRow(window->PDynamicMenu(), QStringLiteral("EDW"));
    EXPECT_EQ(Field().wedgeName, QStringLiteral("EDW"));
    EXPECT_EQ(Field().wedgeOrientation, 2);
    EXPECT_EQ(window->PWedgeOrientationMenu()->currentIndex(), 2);
    EXPECT_EQ(window->PWedgeMenu()->currentIndex(), 0);
    // "none" and the seven items of the sample table.
    EXPECT_EQ(window->PEDWAngleMenu()->count(), 8);
    ChooseRow(window->PEDWAngleMenu(), QStringLiteral("30"));
    EXPECT_EQ(Field().EDWAngle, QStringLiteral("30"));
    ClickMenuRow(window->PEDWAngleMenu(), QStringLiteral("45"));
    EXPECT_EQ(Field().EDWAngle, QStringLiteral("45"));
    EXPECT_NE(window->PDynamicFactor()->text(), QString());
    EXPECT_NE(window->PDynamicFactor()->text(), QStringLiteral("error"));
    // The sample table's jaw limits: Y1 20, Y2 10; X1 20, X2 20 (cm at the isocentre).
    EXPECT_EQ(window->DMaxW()->text(), QStringLiteral("20,10"));
    EXPECT_EQ(window->DMaxL()->text(), QStringLiteral("20,20"));
    EXPECT_FALSE(Warned(window->DMaxW()));
    EXPECT_TRUE(window->ResultShownValid())
        << ValidateEverything(gSetup, window->CurrentResult()).toStdString();
    EXPECT_NEAR(MUOfCopy(), Field().MU, 1e-9);

    // Y2 of 11 cm is beyond the wedge's Y2 limit of 10: the "Max W" cell turns red.
    Click(window->PAsymBtn());
    Type(window->PY2(), QStringLiteral("11"));
    TimerTick();
    EXPECT_TRUE(Warned(window->DMaxW()));

    ChooseRow(window->PWedgeMenu(), QStringLiteral("W30"));
    EXPECT_EQ(window->PDynamicMenu()->currentIndex(), 0);
    EXPECT_EQ(window->PEDWAngleMenu()->count(), 1);
    EXPECT_EQ(Field().EDWAngle, QStringLiteral("45"));
}

// A physical wedge named like the dynamic wedge: the warning is shown once for the field's
// choice, after the refresh, however often the menus are rebuilt.
TEST_F(ModifierControls, WedgeNameClashIsReportedOnceAfterTheRefresh)
{
    OpenSixMV();
    Modifier(QStringLiteral("W15")).name = QStringLiteral("EDW");
    Field().wedgeName = QStringLiteral("EDW");
    const auto warnings = [&] {
        return answers->Texts().filter(QStringLiteral("matches the name of both")).size();
    };
    window->UpdateModifiers(gSetup);
    EXPECT_EQ(warnings(), 0); // not from inside the rebuild
    QApplication::processEvents();
    EXPECT_EQ(warnings(), 1);
    Refresh();
    Refresh();
    EXPECT_EQ(warnings(), 1);
    EXPECT_EQ(window->PDynamicMenu()->currentText(), QStringLiteral("EDW"));
    EXPECT_EQ(window->PWedgeMenu()->currentIndex(), 0);
}

// The block thickness is kept as typed: no digit is rewritten under the user's fingers, and a
// value outside 0.1 to 20 cm stays, shown invalid on a blocked field. The arrows step 0.1
// within that range.
TEST_F(ModifierControls, BlockThicknessEntry)
{
    OpenSixMV();
    // A 6 x 6 cm square block opening inside the 10 x 10 field, as the editor leaves it.
    BlockClass &block = SquareOpening(3.0);
    EXPECT_EQ(window->PEqFieldBtn()->isChecked(), true);
    // Blocked: (100 - 36) / 100 of the opening = 64 %, within a pixel row of the raster.
    EXPECT_NEAR(window->PPctBlockTxt()->text().toDouble(), 64.0, 1.0)
        << window->PPctBlockTxt()->text().toStdString();

    TextField *thickness = window->PBlockThickness();
    Type(thickness, QStringLiteral("12"));
    EXPECT_EQ(thickness->text(), QStringLiteral("12"));
    EXPECT_DOUBLE_EQ(block.thickness, 12.0);
    Type(thickness, QStringLiteral("7.55"));
    EXPECT_EQ(thickness->text(), QStringLiteral("7.55"));
    EXPECT_DOUBLE_EQ(block.thickness, 7.55);
    EXPECT_TRUE(window->ResultShownValid())
        << ValidateEverything(gSetup, window->CurrentResult()).toStdString();

    Type(thickness, QStringLiteral("25"));
    EXPECT_EQ(thickness->text(), QStringLiteral("25"));
    EXPECT_DOUBLE_EQ(block.thickness, 25.0);
    EXPECT_FALSE(window->ResultShownValid());
    EXPECT_TRUE(ValidateEverything(gSetup, window->CurrentResult())
                    .contains(QStringLiteral("block thickness")));

    struct Case
    {
        double start;
        bool up;
        double expected;
    } const cases[] = {
        {25.0, false, 24.9}, {25.0, true, 20.0}, {20.0, true, 20.0},
        {0.1, false, 0.1},   {0.0, true, 0.1},   {5.0, true, 5.1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + (c.up ? " up" : " down"));
        block.thickness = c.start;
        Arrow(window->PBlockThickArrows(), c.up);
        EXPECT_NEAR(block.thickness, c.expected, 1e-9);
    }
    EXPECT_TRUE(window->ResultShownValid())
        << ValidateEverything(gSetup, window->CurrentResult()).toStdString();

    // A thickness no arrow gives, as a file may hold it, shows every digit it has, and the
    // cause names its key and value: 0.05 cm showed ".1", inside the range.
    block.thickness = 0.05;
    window->RefreshFromModel();
    EXPECT_EQ(thickness->text(), QStringLiteral(".05"));
    EXPECT_FALSE(window->ResultShownValid());
    EXPECT_EQ(
        window->ResultCauseLine(),
        QStringLiteral("The block thickness (block.thickness .05 cm) is outside 0.1 to 20 cm."));
    block.thickness = 7.5;
    window->RefreshFromModel();
    EXPECT_EQ(thickness->text(), QStringLiteral("7.5"));

    // The irregular-field box switches the block's calculation off and on.
    Click(window->PEqFieldBtn());
    EXPECT_FALSE(block.enable);
    const double open = Field().MU;
    EXPECT_NEAR(open, 300.7519, 1e-3);
    Click(window->PEqFieldBtn());
    EXPECT_TRUE(block.enable);
    EXPECT_NE(Field().MU, open);
    EXPECT_NEAR(MUOfCopy(), Field().MU, 1e-9);

    // The thumbnail shows the blocked rim and the open middle of the field picture.
    const QImage thumbnail = window->PBlockCanvas()->grab().toImage();
    EXPECT_TRUE(HasColour(thumbnail, gBlockBlueC));
    EXPECT_TRUE(HasColour(thumbnail, gWhiteC));
}

// Every refresh brings the block's read-outs up to date with the change before it: the
// blocked percentage after a jaw change, the equivalent field after a change of prescription
// depth or SSD. Each read-out equals what a calculation of a fresh copy of the field gives.
TEST_F(ModifierControls, BlockReadoutsFollowEveryChange)
{
    BlockClass &block = ScatterBlockedSixMV();
    ASSERT_TRUE(window->PEqFieldBtn()->isEnabled());

    struct Edit
    {
        const char *what;
        std::function<void()> act;
    };
    const Edit edits[] = {
        {"jaw arrow", [&] { Arrow(window->PFSX1arrows(), true); }},
        {"jaw typed",
         [&] {
             Type(window->PX1(), QStringLiteral("7"));
             TimerTick();
         }},
        {"prescription at Dmax", [&] { Click(window->RxDmaxBtn()); }},
        {"prescription at depth", [&] { Click(window->RxDepthBtn()); }},
        {"SSD typed", [&] { Type(window->PSSDField(), QStringLiteral("90")); }},
    };
    for (const Edit &edit : edits) {
        SCOPED_TRACE(edit.what);
        const QString pctBefore = window->PPctBlockTxt()->text();
        const QString effBefore = window->PBlockEffField()->text();
        edit.act();
        QApplication::processEvents();
        const FieldResult fresh = FreshCalculation(block);
        EXPECT_EQ(window->PPctBlockTxt()->text(),
                  FormatNumber(fresh.pctBlocked, QStringLiteral("##.0")))
            << "before: " << pctBefore.toStdString();
        EXPECT_EQ(window->PBlockEffField()->text(),
                  FormatNumber(fresh.effectiveField, QStringLiteral("##.0")))
            << "before: " << effBefore.toStdString();
    }

    // Without an outline the irregular-field box has no meaning: it cannot be ticked.
    block.numPoints = 0;
    Field().bufferDirty = true;
    Refresh();
    EXPECT_FALSE(window->PEqFieldBtn()->isEnabled());
    EXPECT_FALSE(window->PEqFieldBtn()->isChecked());
}

// After each kind of edit every derived read-out of the window equals what a calculation of a
// fresh copy of the field gives: the result box, its validity, the field list's row, the
// block's read-outs and the wedge factor beside its menu. One refresh fills them all, so a read-out
// a handler forgets cannot stay behind.
TEST_F(ModifierControls, EveryReadOutEqualsAFreshCalculationAfterEveryEdit)
{
    BlockClass &block = ScatterBlockedSixMV();

    struct Edit
    {
        const char *what;
        std::function<void()> act;
    };
    const Edit edits[] = {
        {"jaw arrow", [&] { Arrow(window->PFSX1arrows(), true); }},
        {"jaw typed",
         [&] {
             Type(window->PX1(), QStringLiteral("12"));
             TimerTick();
         }},
        {"SSD typed", [&] { Type(window->PSSDField(), QStringLiteral("95")); }},
        {"prescription at Dmax", [&] { Click(window->RxDmaxBtn()); }},
        {"prescription at depth", [&] { Click(window->RxDepthBtn()); }},
        {"depth typed", [&] { Type(window->RxPhysDepth(), QStringLiteral("7")); }},
        {"isocentric set-up", [&] { Click(window->PSADBtn()); }},
        {"wedge chosen", [&] { ChooseRow(window->PWedgeMenu(), QStringLiteral("W30")); }},
        {"point off axis", [&] { Type(window->RxOffAxisX(), QStringLiteral("2")); }},
        {"dose typed", [&] { Type(window->RxDose(), QStringLiteral("180")); }},
        {"user factor typed", [&] { Type(window->PUserFactorField(), QStringLiteral("0.97")); }},
        {"fixed-SSD set-up", [&] { Click(window->PSSDBtn()); }},
    };
    for (const Edit &edit : edits) {
        SCOPED_TRACE(edit.what);
        edit.act();
        QApplication::processEvents();
        const FieldResult fresh = FreshCalculation(block);
        ASSERT_GT(fresh.MU, 0.0);
        EXPECT_EQ(window->ResultLine(),
                  QStringLiteral("MU = ") + FormatNumber(fresh.MU, QStringLiteral("###.0")));
        EXPECT_EQ(window->ResultShownValid(), fresh.valid);
        const int row = gSetup->pPatient->fieldIndex;
        ASSERT_TRUE(window->FieldRxList()->item(row, FieldListRow::kMUColumn));
        EXPECT_EQ(window->FieldRxList()->item(row, FieldListRow::kMUColumn)->text(),
                  FormatNumber(fresh.MU, QStringLiteral("###")));
        EXPECT_EQ(window->PPctBlockTxt()->text(),
                  FormatNumber(fresh.pctBlocked, QStringLiteral("##.0")));
        EXPECT_EQ(window->PBlockEffField()->text(),
                  FormatNumber(fresh.effectiveField, QStringLiteral("##.0")));
        EXPECT_EQ(window->PWedgeFactor()->text(),
                  fresh.indexes.wedge >= 0
                      ? FormatNumber(fresh.factors.wedge, QStringLiteral("#.00"))
                      : QString());
        // The fields show the stored SSD, whatever derived it, and the depth the calculation
        // uses (at Dmax the field's Dmax).
        EXPECT_DOUBLE_EQ(Val(window->PSSDField()->text()),
                         Val(FormatNumber(Field().SSD, QStringLiteral("###.0"))));
        EXPECT_DOUBLE_EQ(Val(window->RxCalcDepth()->text()),
                         Val(FormatNumber(GetRxCalcDepth(gSetup->pField, gSetup->pBeam),
                                          QStringLiteral("-##.0"))));
    }
}

// An invalid MU says why beside it: the first cause under the result, every cause in the
// result's tooltip. A jaw typed beyond the unit's limit says it was held there, until the next
// change. Sample 6 MV: field width at most 40 cm.
TEST_F(ModifierControls, TheResultSaysWhyItIsInvalidAndWhenAJawWasHeld)
{
    OpenSixMV();
    ASSERT_TRUE(window->ResultShownValid());
    EXPECT_EQ(window->ResultCauseLine(), QString());
    EXPECT_EQ(window->RxResultCanvas()->toolTip(), QString());

    // A user factor of 0: the causes, the first shown, all in the tooltip.
    Type(window->PUserFactorField(), QStringLiteral("0"));
    const QStringList causes = window->CurrentResult().warnings;
    ASSERT_FALSE(causes.isEmpty());
    EXPECT_FALSE(window->ResultShownValid());
    EXPECT_EQ(window->ResultCauseLine(), causes.first());
    EXPECT_EQ(window->RxResultCanvas()->toolTip(), WrappedToolTip(causes.join(QLatin1Char('\n'))));
    Type(window->PUserFactorField(), QStringLiteral("1"));
    ASSERT_TRUE(window->ResultShownValid());

    // 50 cm typed for the width: held at 40.
    Type(window->PX1(), QStringLiteral("50"));
    TimerTick();
    EXPECT_DOUBLE_EQ(Field().X1 + Field().X2, 40.0);
    EXPECT_TRUE(window->ResultShownValid());
    EXPECT_TRUE(
        window->ResultCauseLine().contains(QStringLiteral("held at 40.0 cm (typed 50.0 cm)")))
        << window->ResultCauseLine().toStdString();
    EXPECT_EQ(window->RxResultCanvas()->toolTip(), WrappedToolTip(window->ResultCauseLine()));
    // The next change clears the note.
    Type(window->RxDose(), QStringLiteral("180"));
    EXPECT_EQ(window->ResultCauseLine(), QString());
}

// The result box shows its cause whole, wrapped along the top, above the MU line and inside the
// box: the note of a held jaw and the cause of an invalid MU, with the treatment time under the
// MU when the dose rate gives one.
TEST_F(ModifierControls, TheResultBoxShowsTheWholeCause)
{
    OpenSixMV();
    const auto expectWhole = [&](const char *what) {
        SCOPED_TRACE(what);
        const QString cause = window->ResultCauseLine();
        ASSERT_FALSE(cause.isEmpty());
        const QRect box = window->RxResultCanvas()->rect();
        QStringList causeLines;
        QRect causeArea;
        QRect resultArea;
        for (const ResultBoxText &text : window->ShownResultBox()) {
            EXPECT_TRUE(box.contains(text.rect)) << text.text.toStdString();
            EXPECT_LE(QFontMetrics(text.font).horizontalAdvance(text.text), text.rect.width());
            (text.cause ? causeArea : resultArea) |= text.rect;
            if (text.cause)
                causeLines << text.text;
        }
        EXPECT_EQ(causeLines.join(QLatin1Char(' ')), cause);
        EXPECT_GT(causeLines.size(), 1); // too long for one line of the box
        EXPECT_LE(causeArea.bottom(), resultArea.top());
    };
    Type(window->PX1(), QStringLiteral("50"));
    TimerTick();
    ASSERT_TRUE(window->ResultCauseLine().contains(QStringLiteral("(typed 50.0 cm)")));
    expectWhole("a jaw held at the unit's limit");

    Type(window->PUserFactorField(), QStringLiteral("0"));
    ASSERT_FALSE(window->ResultShownValid());
    expectWhole("an invalid MU");
}

// The cause of a red MU is drawn readably and given whole in a tooltip that wraps. Sample
// cobalt, SAD, 10 x 10, 200 cGy at 10 cm, W45 heel X2, the prescription point at (-3, 0): 3 cm
// toward the thin end, whose factor the data do not give, 0.550 + 3 / 7.5 x (1 - 0.550) = 0.730
// (the wedge's width 15 cm).
TEST_F(ModifierControls, TheCauseOfARedMUIsReadableAndWholeInItsTooltip)
{
    ChooseRow(window->LinacMenu(), QStringLiteral("Sample Cobalt"));
    Click(window->PSADBtn());
    Click(window->PSymBtn());
    Type(window->PX1(), QStringLiteral("10"));
    Type(window->PY2(), QStringLiteral("10"));
    TimerTick();
    Type(window->RxDose(), QStringLiteral("200"));
    Type(window->RxPhysDepth(), QStringLiteral("10"));
    ChooseRow(window->PWedgeMenu(), QStringLiteral("W45"));
    // The X2 heel: the menu's second row, named by the beam or the preferences.
    ChooseRow(window->PWedgeOrientationMenu(), window->PWedgeOrientationMenu()->itemText(1));
    Click(window->RxOffAxisBtn());
    Type(window->RxOffAxisX(), QStringLiteral("-3"));
    const QString cause = QStringLiteral(
        "The factor 0.730 of wedge \"W45\" of \"Co-60\" at 3.0 cm off axis toward its thin end "
        "was estimated without data (0.550 on the axis): the beam data give no off-axis table "
        "and no thin-end factor.");
    ASSERT_FALSE(window->ResultShownValid());
    ASSERT_EQ(window->ResultCauseLine(), cause);

    // In the box: its start, in no less than 9 pixels (the smallest text the window draws
    // anywhere), inside the box.
    Canvas *canvas = window->RxResultCanvas();
    QStringList shown;
    for (const ResultBoxText &text : window->ShownResultBox()) {
        EXPECT_TRUE(canvas->rect().contains(text.rect)) << text.text.toStdString();
        if (text.cause) {
            EXPECT_GE(text.font.pixelSize(), 9) << text.text.toStdString();
            shown << text.text;
        }
    }
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(cause.startsWith(shown.first())) << shown.first().toStdString();

    // Whole in the tooltip the user sees on pointing at the box, as rich text that Qt wraps at
    // a readable width on any screen.
    EXPECT_TRUE(Qt::mightBeRichText(canvas->toolTip()));
    const QPoint inside = canvas->rect().center();
    QHelpEvent pointing(QEvent::ToolTip, inside, canvas->mapToGlobal(inside));
    QApplication::sendEvent(canvas, &pointing);
    QLabel *tip = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->inherits("QTipLabel") && widget->isVisible())
            tip = qobject_cast<QLabel *>(widget);
    ASSERT_TRUE(tip);
    QTextDocument document;
    document.setHtml(tip->text());
    EXPECT_EQ(document.toPlainText(), cause);
    const QFontMetrics metrics(tip->font());
    EXPECT_LT(tip->width(), metrics.horizontalAdvance(cause)); // on more than one line
    EXPECT_LE(tip->width(), 100 * metrics.averageCharWidth());
    QToolTip::hideText();
}

// A field with no energy chosen says so in the result box; a field whose stored energy the
// unit lacks still says that its beam is not in the beam data. Either way the MU is invalid.
TEST_F(ModifierControls, AFieldWithoutAnEnergySaysSo)
{
    // The sample linac's photon field turned to the electron page, where no energy is chosen.
    ChooseRow(window->LinacMenu(), QStringLiteral("Sample Linac"));
    TabPanel *tabs = window->ModalityTabPanel();
    tabs->Tabs()->setFocus();
    QTest::keyClick(tabs->Tabs(), Qt::Key_Right);
    ASSERT_EQ(Field().modality, FieldClass::kModalityElectron);
    ASSERT_EQ(window->EEnergyMenu()->currentText(), QStringLiteral("none"));
    EXPECT_FALSE(window->ResultShownValid());
    EXPECT_EQ(window->ResultCauseLine(), QStringLiteral("No beam energy selected"));
    EXPECT_EQ(window->RxResultCanvas()->toolTip(),
              WrappedToolTip(QStringLiteral("No beam energy selected")));

    // An energy the unit lacks, as a file from another clinic may hold.
    Field().beamName[1] = QStringLiteral("25 MeV");
    window->RefreshFromModel();
    EXPECT_FALSE(window->ResultShownValid());
    EXPECT_EQ(window->ResultCauseLine(), QStringLiteral("The beam is not in the beam data."));

    ChooseRow(window->EEnergyMenu(), QStringLiteral("9 MeV"));
    ChooseRow(window->EConeMenu(), QStringLiteral("10x10"));
    EXPECT_TRUE(window->ResultShownValid());
    EXPECT_EQ(window->ResultCauseLine(), QString());
}

// Electron page, 9 MeV, cone 10x10, then the cutout "3 cm circle": its circle key makes the
// field's block a 3 cm circle and switches it on, its factor 0.939 shows ".94", and the MU is
// the one CalcMU gives the same field built in code. "none" takes the shape away again.
TEST_F(ModifierControls, CutoutShapesTheBlockAndTheMUFollows)
{
    ElectronPage();
    ChooseRow(window->EConeMenu(), QStringLiteral("10x10"));
    ASSERT_TRUE(window->ResultShownValid())
        << ValidateEverything(gSetup, window->CurrentResult()).toStdString();
    const double coneOnly = Field().MU;

    ChooseRow(window->ECutoutMenu(), QStringLiteral("3 cm circle"));
    EXPECT_EQ(Field().cutoutName, QStringLiteral("3 cm circle"));
    EXPECT_TRUE(Field().block->enable);
    EXPECT_EQ(Field().block->numPoints, 24);
    EXPECT_DOUBLE_EQ(Field().block->ovalX, 3.0);
    EXPECT_EQ(Field().coneName, QStringLiteral("10x10")); // the name names no cone
    EXPECT_EQ(window->ECutoutFactor()->text(), QStringLiteral(".94"));
    EXPECT_NE(window->EPctBlockTxt()->text(), QStringLiteral(".0"));
    EXPECT_TRUE(window->ResultShownValid())
        << ValidateEverything(gSetup, window->CurrentResult()).toStdString();
    // The cutout's factor divides the MU: 0.939 times fewer MU per cGy.
    EXPECT_NEAR(Field().MU, coneOnly / 0.939, 1e-6 * coneOnly);
    EXPECT_NEAR(MUOfCopy(), Field().MU, 1e-9);
    const QImage thumbnail = window->EBlockCanvas()->grab().toImage();
    EXPECT_TRUE(HasColour(thumbnail, gBlockBlueC));

    ClickMenuRow(window->ECutoutMenu(), QStringLiteral("5x8 rectangle"));
    EXPECT_EQ(Field().cutoutName, QStringLiteral("5x8 rectangle"));
    EXPECT_EQ(Field().block->numPoints, 4);
    EXPECT_EQ(window->ECutoutFactor()->text(), QStringLiteral(".99"));

    ClickMenuRow(window->ECutoutMenu(), QStringLiteral("none"));
    EXPECT_EQ(Field().cutoutName, QStringLiteral("none"));
    EXPECT_EQ(Field().block->numPoints, 0);
    EXPECT_FALSE(Field().block->enable);
    EXPECT_NEAR(Field().MU, coneOnly, 1e-9);
}

// A cutout whose name names a cone of the beam brings that cone (whole name), and its jaws.
TEST_F(ModifierControls, CutoutNamingAConeTakesThatCone)
{
    ElectronPage();
    ChooseRow(window->EConeMenu(), QStringLiteral("6x6"));
    auto cutout = std::make_shared<ModifierClass>();
    cutout->type = ModifierClass::kCutout;
    cutout->name = QStringLiteral("15x15 circle");
    cutout->key = QStringLiteral("circle");
    cutout->factor = 0.98;
    cutout->width = cutout->length = 8.0;
    cutout->index = int32_t(gSetup->pBeam->modifiers.size());
    gSetup->pBeam->modifiers.push_back(cutout);
    Refresh();
    ClickMenuRow(window->ECutoutMenu(), QStringLiteral("15x15 circle"));
    EXPECT_EQ(Field().coneName, QStringLiteral("15x15"));
    EXPECT_EQ(window->EConeMenu()->currentText(), QStringLiteral("15x15"));
    // The 15x15 cone's collimator setting in the sample 9 MeV file is 25 x 25 cm.
    EXPECT_DOUBLE_EQ(Field().X1 + Field().X2, 25.0);
    EXPECT_DOUBLE_EQ(Field().block->ovalX, 8.0);
    EXPECT_TRUE(window->ResultShownValid())
        << ValidateEverything(gSetup, window->CurrentResult()).toStdString();
}

// Electron misc menu by keyboard and mouse; a cone or a miscellaneous item the beam lacks is
// kept, shown missing, and the MU is red.
TEST_F(ModifierControls, ElectronMiscAndMissingNames)
{
    ElectronPage();
    ChooseRow(window->EConeMenu(), QStringLiteral("10x10"));
    auto misc = std::make_shared<ModifierClass>();
    misc->type = ModifierClass::kMisc;
    misc->name = QStringLiteral("Shield");
    misc->factor = 0.95;
    misc->index = int32_t(gSetup->pBeam->modifiers.size());
    gSetup->pBeam->modifiers.push_back(misc);
    Refresh();
    ChooseRow(window->EMiscMenu(), QStringLiteral("Shield"));
    EXPECT_EQ(Field().miscName, QStringLiteral("Shield"));
    EXPECT_EQ(window->EMiscFactor()->text(), QStringLiteral(".95"));
    ClickMenuRow(window->EMiscMenu(), QStringLiteral("none"));
    EXPECT_EQ(Field().miscName, QStringLiteral("none"));
    ClickMenuRow(window->ECutoutMenu(), QStringLiteral("4x6 oval"));
    EXPECT_EQ(Field().cutoutName, QStringLiteral("4x6 oval"));
    ChooseRow(window->ECutoutMenu(), QStringLiteral("none"));
    EXPECT_EQ(Field().cutoutName, QStringLiteral("none"));
    EXPECT_TRUE(window->ResultShownValid());

    Field().miscName = QStringLiteral("Plate");
    Refresh();
    EXPECT_EQ(window->EMiscMenu()->currentText(), QStringLiteral("Plate (missing)"));
    EXPECT_FALSE(window->ResultShownValid());
    Field().miscName = QStringLiteral("none");

    Field().coneName = QStringLiteral("7x7");
    Refresh();
    EXPECT_EQ(Field().coneName, QStringLiteral("7x7"));
    window->UpdateEConeMenu(gSetup);
    EXPECT_EQ(window->EConeMenu()->currentText(), QStringLiteral("7x7 (missing)"));
    EXPECT_FALSE(window->ResultShownValid());
}

} // namespace

namespace {

// Changed preferences reach the main window at its next activation: without a beam the
// wedge-orientation rows and the field list's jaw headings are the preferred names.
TEST_F(ModifierControls, ChangedPreferencesReachTheWindowAtActivation)
{
    Field().machineName = QStringLiteral("none");
    gSetup->pBeam.reset();
    gPrefs->wedgeY1name = QStringLiteral("Gantry side");
    gPrefs->jawX1name = QStringLiteral("Left jaw");
    gPrefsDirty = true;
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(window.get(), &activate);
    EXPECT_FALSE(gPrefsDirty);
    EXPECT_EQ(window->PWedgeOrientationMenu()->itemText(2), QStringLiteral("Gantry side"));
    const QString headings =
        window->FieldRxList()->model()->headerData(5, Qt::Horizontal).toString() +
        window->FieldRxList()->model()->headerData(4, Qt::Horizontal).toString();
    EXPECT_TRUE(headings.contains(QStringLiteral("Left jaw"))) << headings.toStdString();
}

} // namespace
