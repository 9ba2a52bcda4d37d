// The sheet of a field whose block is kept but not counted ("Irreg.eq.field" off) prints the open
// field's doses, as its MU is the open field's, and says of a point under the outline that the
// block is not counted. Ticked again, the blocked doses come back.
//
// The typed case: 6 MV, SSD 100, Sym 20 x 20, 200 cGy at 10 cm; in the block editor a 10 x 10
// rectangle opening (Cerrobend 7.5) and points (0, 0) and (7, 0) at 10 cm. Counted: "MU = 288.8",
// the point on the axis 200.0 cGy, the one under the block 15.4 cGy. Not counted: the open
// field's "MU = 272.1", and its doses at those places, 199.8 and 195.6 cGy (the point on the
// axis printed 188.5 with the blocked field's scatter).

#include "PrintingTestSupport.h"
#include "document/BlockClass.h"
#include "document/DosePointClass.h"
#include "dosimetry/PointDose.h"
#include "platform/NumberFormat.h"
#include "printing/CalcSheet.h"
#include "ui/blockeditor/BlockWndw.h"
#include "ui/kit/Canvas.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/Label.h"
#include "ui/kit/PushButton.h"

using namespace gestures;

namespace {

// In the block editor: a 10 x 10 rectangle opening and points (0, 0) and (7, 0) at 10 cm; OK.
bool DrawOpeningWithTwoPoints(QWidget *window)
{
    return RunBlockEditor(window, [](BlockWndw &e) {
        Type(e.ovalX(), QStringLiteral("10"));
        Type(e.OvalY(), QStringLiteral("10"));
        Click(e.RectBtn());
        for (const QString &x : {QStringLiteral("0"), QStringLiteral("7")})
            AddDosePoint(e, x, QStringLiteral("0"), QStringLiteral("10"));
        Click(e.OKBtn());
    });
}

TEST_F(PrintingAtWork, AnUncountedBlockPrintsTheOpenFieldsDosesAndSaysSo)
{
    TypeOpenSixMVField(QStringLiteral("20"), QStringLiteral("20"));
    // The effective field of the prescription point's integration over the jaws alone.
    const double openEffectiveField = Field().block->effectiveField;
    ASSERT_TRUE(DrawOpeningWithTwoPoints(window.get()));
    ASSERT_EQ(Field().block->numPoints, 4);
    ASSERT_EQ(Field().numDosePoints, 2);
    const auto shown = [this] {
        return FormatNumber(window->CurrentResult().MU, QStringLiteral("###.0"));
    };
    const auto sheet = [this] {
        Click(window->PrintButton());
        return PdfText(pdf).simplified();
    };
    EXPECT_EQ(shown(), QStringLiteral("288.8"));
    QString text = sheet();
    EXPECT_TRUE(text.contains(QStringLiteral("dose=200.0"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("dose=15.4"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("75.0% of field is blocked"))) << text.toStdString();
    const double countedAxis = Field().dosePoint[0]->dose;
    const double countedUnder = Field().dosePoint[1]->dose;

    Click(window->PEqFieldBtn());
    ASSERT_FALSE(Field().block->enable);
    EXPECT_TRUE(window->ResultShownValid());
    EXPECT_EQ(shown(), QStringLiteral("272.1"));
    text = sheet();
    EXPECT_TRUE(text.contains(QStringLiteral("dose=199.8"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("dose=195.6") + kBlockNotCountedNote))
        << text.toStdString();
    // The block is not described as blocking over the open field's formula (it read "75.0% of
    // field is blocked"), and the window shows the open field's share and equivalent field.
    EXPECT_FALSE(text.contains(QStringLiteral("of field is blocked"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("not counted (\"Irreg.eq.field\" is off)")))
        << text.toStdString();
    EXPECT_EQ(window->PPctBlockTxt()->text(), QStringLiteral(".0"));
    EXPECT_EQ(Field().block->effectiveField, openEffectiveField);
    // The outline is kept.
    EXPECT_EQ(Field().block->numPoints, 4);

    Click(window->PEqFieldBtn());
    ASSERT_TRUE(Field().block->enable);
    EXPECT_EQ(shown(), QStringLiteral("288.8"));
    text = sheet();
    EXPECT_EQ(Field().dosePoint[0]->dose, countedAxis);
    EXPECT_EQ(Field().dosePoint[1]->dose, countedUnder);
    EXPECT_FALSE(text.contains(kBlockNotCountedNote.trimmed())) << text.toStdString();
}

// The same field calculated with its two points, then the prescription point typed under the
// outline at (7, 0): the field is refused, and its sheet prints no dose of the calculation
// before (it printed dose=200.0 and dose=15.4 in black, with factors of both), nor after the
// jaws change.
TEST_F(PrintingAtWork, ARefusedFieldPrintsNoDoseOfAnEarlierCalculation)
{
    TypeOpenSixMVField(QStringLiteral("20"), QStringLiteral("20"));
    ASSERT_TRUE(DrawOpeningWithTwoPoints(window.get()));
    const auto sheet = [this] {
        Click(window->PrintButton());
        return PdfText(pdf).simplified();
    };
    QString text = sheet();
    ASSERT_TRUE(text.contains(QStringLiteral("dose=200.0"))) << text.toStdString();
    ASSERT_TRUE(text.contains(QStringLiteral("dose=15.4"))) << text.toStdString();

    Click(window->RxOffAxisBtn());
    Type(window->RxOffAxisX(), QStringLiteral("7"));
    Type(window->RxOffAxisY(), QStringLiteral("0"));
    for (const QString &jaw : {QString(), QStringLiteral("18")}) {
        SCOPED_TRACE(jaw.toStdString());
        if (!jaw.isEmpty()) {
            Type(window->PX1(), jaw);
            TimerTick();
        }
        ASSERT_FALSE(window->ResultShownValid());
        text = sheet();
        EXPECT_TRUE(text.contains(QStringLiteral("not calculated"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("dose="))) << text.toStdString();
        EXPECT_EQ(text.count(kPointNotCalculated.simplified()), 2) << text.toStdString();
        for (const auto &point : Field().dosePoint) {
            EXPECT_TRUE(point->notCalculated);
            EXPECT_EQ(point->dose, 0.0);
        }
    }
}

// The same field with its block not counted and the prescription point typed off axis under the
// outline at (7, 0): the open field's MU, black, "MU = 269.9" (the hand value 269.8500 of
// UncountedRxPoint's cases), and the window and the sheet say that the point lies under the
// block, which is not counted (they said nothing). Back at (0, 0), in the opening, neither says
// it; ticked, the point under the block is refused as before.
TEST_F(PrintingAtWork, APrescriptionPointUnderAnUncountedBlockIsNamedBesideTheOpenFieldsMU)
{
    TypeOpenSixMVField(QStringLiteral("20"), QStringLiteral("20"));
    ASSERT_TRUE(DrawOpeningWithTwoPoints(window.get()));
    Click(window->PEqFieldBtn());
    ASSERT_FALSE(Field().block->enable);
    Click(window->RxOffAxisBtn());
    Type(window->RxOffAxisX(), QStringLiteral("7"));
    Type(window->RxOffAxisY(), QStringLiteral("0"));
    const auto sheet = [this] {
        Click(window->PrintButton());
        return PdfText(pdf).simplified();
    };
    const QString note = kRxUnderUncountedBlockNote.simplified();
    const auto boxText = [this] {
        QStringList lines;
        for (const ResultBoxText &text : window->ShownResultBox())
            if (text.cause)
                lines << text.text;
        return lines.join(QLatin1Char(' '));
    };

    EXPECT_TRUE(window->ResultShownValid());
    EXPECT_EQ(window->ResultLine(), QStringLiteral("MU = 269.9"));
    EXPECT_TRUE(window->CurrentResult().notes.contains(kRxUnderUncountedBlockNote));
    EXPECT_TRUE(window->CurrentResult().warnings.isEmpty())
        << window->CurrentResult().warnings.join('\n').toStdString();
    EXPECT_EQ(window->ResultCauseLine(), kRxUnderUncountedBlockNote);
    EXPECT_TRUE(boxText().startsWith(QStringLiteral("The prescription point lies under the block")))
        << boxText().toStdString();
    EXPECT_TRUE(window->RxResultCanvas()->toolTip().contains(QStringLiteral("not counted")));
    QString text = sheet();
    EXPECT_TRUE(text.contains(note)) << text.toStdString();
    // The sheet's boxed MU is whole: 269.85 prints as 270.
    EXPECT_TRUE(text.contains(QStringLiteral("MU = 270"))) << text.toStdString();
    EXPECT_FALSE(text.contains(kInvalidMark.simplified())) << text.toStdString();

    Type(window->RxOffAxisX(), QStringLiteral("0"));
    EXPECT_TRUE(window->ResultShownValid());
    EXPECT_EQ(window->ResultLine(), QStringLiteral("MU = 272.1"));
    EXPECT_TRUE(window->CurrentResult().notes.isEmpty());
    EXPECT_TRUE(window->ResultCauseLine().isEmpty()) << window->ResultCauseLine().toStdString();
    text = sheet();
    EXPECT_FALSE(text.contains(note)) << text.toStdString();

    Type(window->RxOffAxisX(), QStringLiteral("7"));
    Click(window->PEqFieldBtn());
    ASSERT_TRUE(Field().block->enable);
    EXPECT_FALSE(window->ResultShownValid());
    EXPECT_EQ(
        window->ResultCauseLine(),
        QStringLiteral("The prescription point lies under a block; the field was not calculated."));
    EXPECT_TRUE(window->CurrentResult().notes.isEmpty());
    text = sheet();
    EXPECT_TRUE(text.contains(QStringLiteral("not calculated"))) << text.toStdString();
    EXPECT_FALSE(text.contains(note)) << text.toStdString();
}

} // namespace
