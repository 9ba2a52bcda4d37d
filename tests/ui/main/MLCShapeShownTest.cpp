// A field whose outline is an MLC's is shown in the main window's block group as the doses under
// it are computed: the MLC and the beam's MLC transmission, with neither a material nor a
// thickness offered, since the doses read neither; a drawn block shows and offers its own. The
// sheet, the dose points and a choice that reaches the material menu anyway agree.
//
// The sample 6 MV beam gives MLCTrans 0.015 and a lead HVL of 13.0 mm (1.30 cm):
//   MLC:               0.015 x 100 = 1.5 %.
//   7.5 cm Cerrobend:  mu = 0.693 / 1.30 / 1.21 = 0.44056 per cm; exp(-0.44056 x 7.5) =
//                      exp(-3.3042) = 0.0367, "3.7%".
//   7.5 cm lead:       mu = 0.693 / 1.30 = 0.53308 per cm; exp(-3.9981) = 0.0184, "1.8%".

#include "MainWindowTestSupport.h"

#include "core/EditFlags.h"
#include "document/DosePointClass.h"
#include "document/SummaryClass.h"
#include "dosimetry/FieldWarnings.h"
#include "platform/NumberParse.h"
#include "ui/blockeditor/BlockWndw.h"
#include "ui/kit/Label.h"
#include "ui/kit/PushButton.h"

#include <QTemporaryDir>

namespace {

class MLCShapeShown : public MainWindowTest
{
protected:
    // What the block group shows and offers.
    struct BlockGroup
    {
        const char *material;
        const char *thickness; // cm; none for an MLC shape, whose doses read no thickness
        const char *transmission;
        bool offered; // the material menu, the thickness and its arrows
    };
    void ExpectBlockGroup(const BlockGroup &shown)
    {
        EXPECT_EQ(window->PBlocksMenu()->currentText(), QLatin1String(shown.material));
        EXPECT_EQ(window->PBlockThickness()->text(), QLatin1String(shown.thickness));
        EXPECT_EQ(window->PBlockTrans()->text(), QLatin1String(shown.transmission));
        EXPECT_EQ(window->PBlocksMenu()->isEnabled(), shown.offered);
        EXPECT_EQ(window->PBlockThickness()->isEnabled(), shown.offered);
        EXPECT_EQ(window->PBlockThickArrows()->isEnabled(), shown.offered);
    }

    // The dose (cGy) of dose point `k` of a copy of the current field whose block is drawn, of
    // the material and thickness the block group shows: what the window says is computed.
    double DoseUnderTheShownBlock(size_t k)
    {
        auto copy = std::make_shared<FieldClass>(Field());
        copy->buffer.reset();
        copy->bufferDirty = true;
        copy->block = std::make_shared<BlockClass>(*Field().block);
        copy->block->mode = BlockClass::kShapeDrawn;
        copy->block->name = window->PBlocksMenu()->currentText();
        copy->block->thickness = Val(window->PBlockThickness()->text());
        for (auto &point : copy->dosePoint)
            point = std::make_shared<DosePointClass>(*point);
        CalcMU(copy, gSetup->pMachine, gSetup->pBeam);
        return copy->dosePoint[k]->dose;
    }

    QString FirstCause() const { return ValidateEverything(gSetup, window->CurrentResult()); }
};

// Typed as a user does: 6 MV, SSD 100, Sym 15 x 15, 200 cGy at 10 cm, the MLC file's field AP
// (every leaf at 5 cm, so the opening is 10 cm across X), points (0, 0) and (6.5, 0) at 5 cm, the
// second under the leaves. Before, the block group showed "Cerrobend", "7.5", "3.7%" and offered
// the menu, whose "Lead" changed only the label to "1.8%", while the sheet and the point read the
// MLC's 1.5 %.
TEST_F(MLCShapeShown, AnMLCFileReadInTheEditorShowsTheMLCAndOffersNoMaterial)
{
    TypeOpenSixMVField(QStringLiteral("15"), QStringLiteral("15"));
    // The new field's block, as the window offers it before any shape.
    ExpectBlockGroup({"Cerrobend", "7.5", "3.7%", true});

    ReadMLCFieldAP({QStringLiteral("0"), QStringLiteral("6.5")});
    ASSERT_TRUE(window->ResultShownValid()) << FirstCause().toStdString();

    ExpectBlockGroup({"MLC", "", "1.5%", false});
    EXPECT_TRUE(gSummary->modifiers.contains(QStringLiteral("two-fields.mlc (1.5% transmission)")))
        << gSummary->modifiers.toStdString();
    // The point under the leaves gets the dose of a block of what is shown; the open one too.
    EXPECT_NEAR(Field().dosePoint[1]->dose, DoseUnderTheShownBlock(1),
                1e-9 * Field().dosePoint[1]->dose);
    EXPECT_NEAR(Field().dosePoint[0]->dose, DoseUnderTheShownBlock(0),
                1e-9 * Field().dosePoint[0]->dose);

    // A key pressed on the menu, and a choice that reaches its handler anyway, change nothing:
    // neither the stored material, nor what is shown, nor the MU or the point under the leaves.
    const double MU = Field().MU;
    const double underLeaves = Field().dosePoint[1]->dose;
    QTest::keyClick(window->PBlocksMenu(), Qt::Key_Down);
    gBlockDirty = true;
    window->PBlocksMenu()->setCurrentIndex(1); // Lead
    gBlockDirty = false;
    EXPECT_EQ(Field().block->name, QStringLiteral("Cerrobend"));
    ExpectBlockGroup({"MLC", "", "1.5%", false});
    EXPECT_EQ(Field().MU, MU);
    EXPECT_EQ(Field().dosePoint[1]->dose, underLeaves);
}

// A patient file's block.mode 1 under a drawn Cerrobend outline (6 x 6 cm inside the 10 x 10
// field, a point at (4, 0) at 5 cm under the block) is an MLC shape: before, the window showed
// Cerrobend 3.7 % while the sheet said MLC 1.5 % and the point had the MLC's dose. Its stored
// thickness, which nothing reads, no longer makes the MU invalid either (25 cm made it red,
// naming a thickness the user could not change). The same outline with block.mode 0 keeps its
// Cerrobend as before.
TEST_F(MLCShapeShown, AFilesMLCModeUnderADrawnOutlineIsShownAsTheMLC)
{
    struct Case
    {
        int32_t mode;
        double thickness; // cm, as stored
        BlockGroup shown;
        const char *sheet;
    } const cases[] = {
        {BlockClass::kShapeDrawn,
         7.5,
         {"Cerrobend", "7.5", "3.7%", true},
         "Cerrobend (7.5 cm Cerrobend = 3.7% transmission)"},
        {BlockClass::kShapeMLC, 7.5, {"MLC", "", "1.5%", false}, "(1.5% transmission)"},
        {BlockClass::kShapeMLC, 25.0, {"MLC", "", "1.5%", false}, "(1.5% transmission)"},
    };
    TypeOpenSixMVField(QStringLiteral("10"));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Outline.vek"));
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "block.mode " << c.mode << ", thickness " << c.thickness);
        DrawCerrobendOutline(Field(), {-3, 3, 3, -3}, {-3, -3, 3, 3});
        Field().block->mode = c.mode;
        Field().block->thickness = c.thickness;
        auto point = std::make_shared<DosePointClass>();
        point->Init(0);
        point->x = 4.0;
        point->y = 0.0;
        point->calcDepth = point->physDepth = 5.0;
        Field().dosePoint = {point};
        Field().numDosePoints = 1;
        Field().dosePointIndex = 0;
        // The change made as a gesture would make it; Save asks for the name the first time.
        gPatientFileDirty = true;
        answers->fileAnswers = {path};
        Click(window->SaveButton());
        ASSERT_FALSE(gPatientFileDirty);
        answers->fileAnswers = {path};
        Click(window->OpenButton());
        ASSERT_EQ(Patient().fileName, path);
        ASSERT_EQ(Field().block->mode, c.mode);
        ASSERT_EQ(Field().block->name, QStringLiteral("Cerrobend"));

        EXPECT_TRUE(window->ResultShownValid()) << FirstCause().toStdString();
        ExpectBlockGroup(c.shown);
        EXPECT_TRUE(gSummary->modifiers.contains(QLatin1String(c.sheet)))
            << gSummary->modifiers.toStdString();
        ASSERT_EQ(Field().numDosePoints, 1);
        EXPECT_NEAR(Field().dosePoint[0]->dose, DoseUnderTheShownBlock(0),
                    1e-9 * Field().dosePoint[0]->dose);
    }
}

} // namespace
