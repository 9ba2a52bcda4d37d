// A unit without an MLC (the sample cobalt unit: hasMLC 0, and an MLCTrans of 0.000 that is no
// measurement) has no MLC transmission. A field whose outline is an MLC's, moved to that unit,
// is not computed with that 0 %: its MU is red, naming the MLC and the way out, and so is the
// dose of a point under the leaves. The block editor on that unit offers only the drawn block:
// its OK makes the outline a drawn block of the material and thickness the field stored. Moved
// back to a unit with an MLC first, the field keeps its MLC shape.
//
// The typed case: 6 MV, SSD 100, Sym 15 x 15, 200 cGy at 10 cm; in the block editor the MLC file's
// field AP (every leaf at 5 cm, an opening 10 cm across X) and points (0, 0) and (6.5, 0) at
// 5 cm, the second under the leaves. Before, on the cobalt unit the MU was valid, the window and
// the sheet said "MLC", ".0%", and the point under the leaves got 12.2397 cGy where the same
// outline drawn in 7.5 cm Cerrobend gives 19.0221 cGy.

#include "MainWindowTestSupport.h"

#include "core/EditFlags.h"
#include "document/DosePointClass.h"
#include "document/SummaryClass.h"
#include "dosimetry/FieldWarnings.h"
#include "ui/blockeditor/BlockWndw.h"
#include "ui/kit/Label.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/RadioButton.h"

namespace {

class MLCOnUnitWithoutMLC : public MainWindowTest
{
protected:
    // The typed case on the sample linac, its outline the MLC file's field AP.
    void TypeTheMLCField()
    {
        TypeOpenSixMVField(QStringLiteral("15"), QStringLiteral("15"));
        ReadMLCFieldAP({QStringLiteral("0"), QStringLiteral("6.5")});
        ASSERT_TRUE(window->ResultShownValid()) << FirstCause().toStdString();
    }

    QString FirstCause() const { return ValidateEverything(gSetup, window->CurrentResult()); }

    // What is said of the MLC on a unit without one: the cause of the red MU, the block
    // group's transmission, the sheet's block line and the point under the leaves.
    void ExpectTheMissingMLCSaid()
    {
        EXPECT_FALSE(window->ResultShownValid());
        const QString cause = FirstCause();
        EXPECT_TRUE(cause.contains(QStringLiteral("The block is an MLC shape (block.mode 1), but "
                                                  "the unit \"Sample Cobalt\" has no MLC")))
            << cause.toStdString();
        EXPECT_TRUE(
            cause.contains(QStringLiteral("Choose \"Draw manually\" in the block editor and "
                                          "OK to keep the outline as a drawn block of "
                                          "Cerrobend 7.5 cm")))
            << cause.toStdString();
        EXPECT_EQ(window->PBlocksMenu()->currentText(), QStringLiteral("MLC"));
        EXPECT_EQ(window->PBlockTrans()->text(), QStringLiteral("no MLC"));
        EXPECT_TRUE(gSummary->modifiers.contains(QStringLiteral("two-fields.mlc (no MLC on this "
                                                                "unit)")))
            << gSummary->modifiers.toStdString();
        ASSERT_EQ(Field().numDosePoints, 2);
        EXPECT_TRUE(Field().dosePoint[1]->outOfData.join(' ').contains(
            QStringLiteral("The unit \"Sample Cobalt\" has no MLC")));
        // The open point reads no transmission.
        EXPECT_TRUE(Field().dosePoint[0]->outOfData.isEmpty())
            << Field().dosePoint[0]->outOfData.join(' ').toStdString();
    }
};

TEST_F(MLCOnUnitWithoutMLC, AnMLCShapeMovedToTheCobaltUnitIsRedNamingTheMLCAndTheWayOut)
{
    TypeTheMLCField();
    ChooseRow(window->LinacMenu(), QStringLiteral("Sample Cobalt"));
    ASSERT_EQ(gSetup->pBeam->name, QStringLiteral("Co-60"));
    ExpectTheMissingMLCSaid();
    // The field's block is what it was: the shape is the user's to change.
    EXPECT_EQ(Field().block->mode, BlockClass::kShapeMLC);
    EXPECT_EQ(Field().block->name, QStringLiteral("Cerrobend"));
}

// The editor on the cobalt unit shows "Draw manually"; OK, with or without a click on it first,
// makes the field what it shows. Cancel leaves the MLC shape, still red.
struct EditorGesture
{
    const char *what;
    bool clickDrawManually;
    bool ok;
};

class MLCOnUnitWithoutMLCInTheEditor : public MLCOnUnitWithoutMLC,
                                       public ::testing::WithParamInterface<EditorGesture>
{
};

TEST_P(MLCOnUnitWithoutMLCInTheEditor, DrawManuallyAndOKMakeItADrawnBlockOfItsMaterial)
{
    const EditorGesture &c = GetParam();
    TypeTheMLCField();
    ChooseRow(window->LinacMenu(), QStringLiteral("Sample Cobalt"));
    gPatientFileDirty = false;
    const bool confirmed = RunBlockEditor(window.get(), [&c](BlockWndw &e) {
        EXPECT_TRUE(e.BlockBtn()->isChecked());
        EXPECT_FALSE(e.MLCBtn()->isEnabled());
        if (c.clickDrawManually)
            Click(e.BlockBtn());
        Click(c.ok ? e.OKBtn() : e.CancelBtn());
    });
    EXPECT_EQ(confirmed, c.ok);
    if (!c.ok) {
        EXPECT_EQ(Field().block->mode, BlockClass::kShapeMLC);
        EXPECT_FALSE(gPatientFileDirty);
        ExpectTheMissingMLCSaid();
        return;
    }
    EXPECT_EQ(Field().block->mode, BlockClass::kShapeDrawn);
    EXPECT_EQ(Field().block->name, QStringLiteral("Cerrobend"));
    EXPECT_EQ(Field().block->thickness, 7.5);
    EXPECT_TRUE(gPatientFileDirty);
    EXPECT_TRUE(window->ResultShownValid()) << FirstCause().toStdString();
    EXPECT_EQ(window->PBlocksMenu()->currentText(), QStringLiteral("Cerrobend"));
    ASSERT_EQ(Field().numDosePoints, 2);
    EXPECT_TRUE(Field().dosePoint[1]->outOfData.isEmpty());
    // The outline drawn in 7.5 cm Cerrobend, as the audit's drawn block gave it.
    EXPECT_NEAR(Field().dosePoint[1]->dose, 19.0221, 5e-5);
}

INSTANTIATE_TEST_SUITE_P(Gestures, MLCOnUnitWithoutMLCInTheEditor,
                         ::testing::Values(EditorGesture{"OK", false, true},
                                           EditorGesture{"DrawManuallyThenOK", true, true},
                                           EditorGesture{"Cancel", false, false}),
                         [](const auto &info) { return std::string(info.param.what); });

// Moved back to the linac before the editor was used, the field is the MLC shape it was: the
// MLC's 1.5 %, valid.
TEST_F(MLCOnUnitWithoutMLC, BackOnAUnitWithAnMLCTheShapeIsTheMLCsAgain)
{
    TypeTheMLCField();
    const double underLeaves = Field().dosePoint[1]->dose;
    ChooseRow(window->LinacMenu(), QStringLiteral("Sample Cobalt"));
    ChooseRow(window->LinacMenu(), QStringLiteral("Sample Linac"));
    ChooseRow(window->PEnergyMenu(), QStringLiteral("6 MV"));
    EXPECT_EQ(Field().block->mode, BlockClass::kShapeMLC);
    EXPECT_TRUE(window->ResultShownValid()) << FirstCause().toStdString();
    EXPECT_EQ(window->PBlockTrans()->text(), QStringLiteral("1.5%"));
    EXPECT_TRUE(Field().dosePoint[1]->outOfData.isEmpty());
    EXPECT_NEAR(Field().dosePoint[1]->dose, underLeaves, 1e-9 * underLeaves);
}

} // namespace
