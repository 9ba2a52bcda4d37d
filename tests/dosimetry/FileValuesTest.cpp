// Values a patient file gives that no control of the window could have given: the reader takes
// a number only when it is the whole text of its line, holds jaws at the unit's limits as typing
// holds them and brings angles into 0..359; a value it keeps that no control gives (a negative
// dose or bolus, a mode that names no choice) makes the MU invalid, naming the key and the value.
// The case is 6 MV of the sample linac, SSD 100, 10 x 10 cm, 200 cGy at 10 cm, saved by the
// program, one line edited, opened with Open.

#include "core/PatientState.h"
#include "core/TreatmentUnitsState.h"
#include "document/BlockClass.h"
#include "document/CurrentSelection.h"
#include "document/CutoutOutline.h"
#include "document/DosePointClass.h"
#include "document/FieldClass.h"
#include "document/FieldRecord.h"
#include "document/PatientClass.h"
#include "document/PatientCommands.h"
#include "document/SetupClass.h"
#include "dosimetry/CalcMU.h"
#include "dosimetry/FieldRules.h"
#include "platform/AtomicFile.h"
#include "platform/ScriptedAnswerer.h"
#include "platform/TextDecoding.h"
#include "support/FirstFieldCase.h"
#include "support/TestWorld.h"

#include <QTemporaryDir>
#include <QTextStream>
#include <QtMath>
#include <array>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

class FileValues : public SampleWorldTest
{
protected:
    // The first field as the case gives it, with `change` made before it is saved.
    QStringList SavedLines(const std::function<void(FieldClass &)> &change = {})
    {
        auto field = PutSixMVCaseField(change);
        QString text;
        {
            QTextStream out(&text);
            gPatients[0]->Save(out);
        }
        return SplitLines(text);
    }

    // The lines with the line of each key of field 0 given as "key\tvalue" replaced.
    static QStringList Edited(QStringList lines, const QStringList &replacements)
    {
        for (const QString &replacement : replacements) {
            const QString key = QStringLiteral("Field0.") + replacement.section(u'\t', 0, 0);
            bool found = false;
            for (QString &line : lines) {
                if (line.section(u'\t', 0, 0) == key) {
                    line = QStringLiteral("Field0.") + replacement;
                    found = true;
                }
            }
            EXPECT_TRUE(found) << key.toStdString();
        }
        return lines;
    }

    // Opens the lines as the Open command does and calculates the current field.
    FieldResult OpenAndCalculate(const QStringList &lines)
    {
        const QString path = dir.filePath(QStringLiteral("p.vek"));
        EXPECT_TRUE(WriteFileAtomically(path, (lines.join('\n') + '\n').toUtf8()));
        answerer->messages.clear();
        EXPECT_TRUE(OpenPatientPath(path));
        return Calculate();
    }

    FieldResult Calculate() { return CalculateFirstField(); }

    FieldClass &Field() { return *gPatients[0]->field[0]; }

    QTemporaryDir dir;
    ScriptedAnswerer::Scope answerer;
};

// The forms of a number the writer writes or an earlier version wrote read as that number, with
// blanks around it, and open without a word: the MU is the saved field's, bit for bit.
TEST_F(FileValues, EveryFormTheWritersWroteReadsAsItsNumber)
{
    const QStringList whole = SavedLines();
    const FieldResult saved = OpenAndCalculate(whole);
    ASSERT_TRUE(saved.valid) << saved.warnings.join('\n').toStdString();
    // 6 MV, 10 x 10 at SSD 100, 200 cGy at 10 cm: the case's 300.75 MU.
    EXPECT_NEAR(saved.MU, 300.75, 0.005);
    const char *const forms[] = {"1E+02", "1e2", "100.", "+100", " 100 ", "100\t", "100.000"};
    for (const char *form : forms) {
        SCOPED_TRACE(form);
        const FieldResult read =
            OpenAndCalculate(Edited(whole, {QStringLiteral("SSD\t") + QString::fromLatin1(form)}));
        EXPECT_TRUE(answerer->messages.empty());
        EXPECT_EQ(Field().SSD, 100.0);
        EXPECT_TRUE(read.valid);
        EXPECT_EQ(read.MU, saved.MU);
    }
    // ".5" and "-0" as an earlier version wrote them.
    OpenAndCalculate(Edited(whole, {"RxOffAxisX\t.5", "RxOffAxisY\t-0", "gantryAngle\t1E+02"}));
    EXPECT_TRUE(answerer->messages.empty());
    EXPECT_EQ(Field().RxOffAxisX, 0.5);
    EXPECT_EQ(Field().RxOffAxisY, 0.0);
    EXPECT_EQ(Field().gantryAngle, 100);
}

// A line whose text is no number is lost as if the line were missing: never its leading digits
// ("1OO" was SSD 1 cm, 3.51 MU valid; "9,5" was 9 cm, 285.43 MU valid). The opening names the
// key and the text, and the MU is invalid naming the key until the user sets it.
TEST_F(FileValues, ALineThatIsNoNumberLosesItsKey)
{
    struct Case
    {
        const char *what;
        QStringList lines;
        QStringList lost;
        const char *named; // the message's line of the field
    };
    const Case cases[] = {
        {"SSD with letters O", {"SSD\t1OO"}, {"SSD"}, "Field #1 (AP): SSD \"1OO\""},
        {"dose with letters O", {"RxDose\t2OO"}, {"RxDose"}, "Field #1 (AP): RxDose \"2OO\""},
        {"depths with a comma",
         {"physDepth\t9,5", "calcDepth\t9,5"},
         {"calcDepth", "physDepth"},
         "Field #1 (AP): calcDepth \"9,5\", physDepth \"9,5\""},
        {"depths nan",
         {"physDepth\tnan", "calcDepth\tnan"},
         {"calcDepth", "physDepth"},
         "Field #1 (AP): calcDepth \"nan\", physDepth \"nan\""},
        {"depths abc",
         {"physDepth\tabc", "calcDepth\tabc"},
         {"calcDepth", "physDepth"},
         "Field #1 (AP): calcDepth \"abc\", physDepth \"abc\""},
        {"a number and more", {"X1\t5 cm"}, {"X1"}, "Field #1 (AP): X1 \"5 cm\""},
        {"a second field", {"bolus\t0\t1"}, {"bolus"}, "Field #1 (AP): bolus \"0 1\""},
        {"no text", {"SSD\t"}, {"SSD"}, "Field #1 (AP): SSD \"\""},
        {"a whole number's key with a fraction",
         {"setupMode\t1.5"},
         {"setupMode"},
         "Field #1 (AP): setupMode \"1.5\""},
    };
    const QStringList whole = SavedLines();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const FieldResult read = OpenAndCalculate(Edited(whole, c.lines));
        EXPECT_EQ(Field().lostKeys.Keys(), c.lost);
        EXPECT_FALSE(read.valid);
        ASSERT_FALSE(read.warnings.isEmpty());
        EXPECT_TRUE(read.warnings[0].startsWith(QStringLiteral("Missing from the patient file: ") +
                                                c.lost.join(QStringLiteral(", "))))
            << read.warnings[0].toStdString();
        ASSERT_EQ(answerer->messages.size(), 1u);
        EXPECT_EQ(answerer->messages[0].text,
                  QStringLiteral("Some values of this patient file are missing or not numbers."));
        EXPECT_EQ(answerer->messages[0].explanation.split('\n').mid(1),
                  QStringList{QString::fromUtf8(c.named)})
            << answerer->messages[0].explanation.toStdString();
    }
}

// A value kept as read that no control gives makes the MU invalid, naming the key and the value:
// before, -200 cGy gave -300.8 MU valid, a bolus of -1 cm the 9 cm MU (285.43) valid and its
// dose points moved unmarked, jaws mode 2 a black MU beside "unknown jaw size".
TEST_F(FileValues, AValueNoControlGivesIsShownAsReadAndInvalid)
{
    struct Case
    {
        const char *what;
        QStringList lines;
        const char *cause;
    };
    const Case cases[] = {
        {"negative dose",
         {"RxDose\t-200"},
         "The prescription dose (RxDose -200.0 cGy) is negative."},
        {"negative bolus", {"bolus\t-1"}, "The bolus (bolus -1.0 cm) is negative."},
        {"jaws mode 2",
         {"jawsMode\t2", "X1\t3", "X2\t3"},
         "The jaw mode jawsMode 2 is unknown (0 symmetric, 1 asymmetric): no control sets jaws "
         "that way. Choose Sym or Asym."},
    };
    const QStringList whole = SavedLines();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const FieldResult read = OpenAndCalculate(Edited(whole, c.lines));
        EXPECT_TRUE(answerer->messages.empty());
        EXPECT_TRUE(Field().lostKeys.IsEmpty());
        EXPECT_FALSE(read.valid);
        EXPECT_EQ(read.warnings, QStringList{QString::fromUtf8(c.cause)});
    }
    // Shown as read.
    OpenAndCalculate(Edited(whole, {"RxDose\t-200", "bolus\t-1"}));
    EXPECT_EQ(Field().RxDose, -200.0);
    EXPECT_EQ(Field().bolus, -1.0);
    // A dose point of the field reads the bolus too: its dose is marked with the same cause.
    auto point = std::make_shared<DosePointClass>();
    point->Init(0);
    point->x = 1.0;
    point->y = 1.0;
    Field().dosePoint = {point};
    Field().numDosePoints = 1;
    Field().dosePointIndex = 0;
    Field().bufferDirty = true;
    Calculate();
    EXPECT_EQ(point->lostValues, QStringLiteral("The bolus (bolus -1.0 cm) is negative."));
}

// Jaws beyond the unit's limits (the sample linac: X -2 to 20, Y -10 to 20 cm at the isocentre)
// are held there on reading, with the notice typing gives, and the MU is that of the jaws held:
// the same, bit for bit, as the field saved at the limits. Before, X1 = X2 = 20.5 gave 279.96 MU
// valid with "41.0" shown; X1 -5 and Y1 -12 gave 323.85 and 343.64 valid.
TEST_F(FileValues, JawsBeyondTheUnitsLimitsAreHeldThereWithTheNoticeTypingGives)
{
    struct Case
    {
        const char *what;
        int32_t jawsMode;
        QStringList lines;
        std::array<double, 4> held; // X1, X2, Y1, Y2 as held, cm at the isocentre
        const char *notice;
    };
    const Case cases[] = {
        {"symmetric X of 41",
         FieldClass::kJawsSymmetric,
         {"X1\t20.5", "X2\t20.5"},
         {20, 20, 5, 5},
         "Field #1 (AP): X was held at 40.0 cm (read 41.0 cm): the unit's limit."},
        {"asymmetric X1 -5",
         FieldClass::kJawsAsymmetric,
         {"X1\t-5", "X2\t5"},
         {-2, 5, 5, 5},
         "Field #1 (AP): X1 was held at -2.0 cm (read -5.0 cm): the unit's limit."},
        {"asymmetric Y1 -12",
         FieldClass::kJawsAsymmetric,
         {"Y1\t-12", "Y2\t15"},
         {5, 5, -10, 15},
         "Field #1 (AP): Y1 was held at -10.0 cm (read -12.0 cm): the unit's limit."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Prescribed in the middle of the opening held: a jaw past the axis covers the central
        // ray, which no MU may be given for.
        const auto mode = [&c](FieldClass &f) {
            f.jawsMode = c.jawsMode;
            f.axisMode = FieldClass::kAxisOffAxis;
            f.RxOffAxisX = (c.held[1] - c.held[0]) / 2.0; // cm at the isocentre
            f.RxOffAxisY = (c.held[3] - c.held[2]) / 2.0;
        };
        const FieldResult atLimits = OpenAndCalculate(SavedLines([&](FieldClass &f) {
            mode(f);
            f.X1 = c.held[0];
            f.X2 = c.held[1];
            f.Y1 = c.held[2];
            f.Y2 = c.held[3];
        }));
        ASSERT_TRUE(atLimits.valid) << atLimits.warnings.join('\n').toStdString();
        const FieldResult read = OpenAndCalculate(Edited(SavedLines(mode), c.lines));
        EXPECT_EQ(Field().X1, c.held[0]);
        EXPECT_EQ(Field().X2, c.held[1]);
        EXPECT_EQ(Field().Y1, c.held[2]);
        EXPECT_EQ(Field().Y2, c.held[3]);
        EXPECT_TRUE(read.valid) << read.warnings.join('\n').toStdString();
        EXPECT_EQ(read.MU, atLimits.MU);
        ASSERT_EQ(answerer->messages.size(), 1u);
        EXPECT_EQ(answerer->messages[0].text,
                  QStringLiteral("Some jaws of this patient file lie beyond their unit's limits."));
        EXPECT_EQ(answerer->messages[0].explanation.split('\n').mid(1),
                  QStringList{QString::fromUtf8(c.notice)});
    }
}

// Whatever road brought them (a paste, a script, a file of an earlier version), jaws the unit
// cannot set give no valid MU: the cause names the jaw, its value and the limit it passes.
TEST_F(FileValues, TheCalculationGivesNoValidMUForJawsTheUnitCannotSet)
{
    struct Case
    {
        const char *what;
        std::function<void(FieldClass &)> jaws;
        const char *cause;
    };
    const Case cases[] = {
        {"symmetric X of 41", [](FieldClass &f) { f.X1 = f.X2 = 20.5; },
         "X (41.0 cm) lies beyond the unit's upper limit of 40.0 cm: the unit cannot set it."},
        {"asymmetric X1 -5",
         [](FieldClass &f) {
             f.jawsMode = FieldClass::kJawsAsymmetric;
             f.X1 = -5.0;
             f.X2 = 10.0;
             // In the opening, past the axis the X1 jaw covers.
             f.axisMode = FieldClass::kAxisOffAxis;
             f.RxOffAxisX = 7.0;
         },
         "X1 (-5.0 cm) lies beyond the unit's lower limit of -2.0 cm: the unit cannot set it."},
        {"asymmetric Y2 20.25",
         [](FieldClass &f) {
             f.jawsMode = FieldClass::kJawsAsymmetric;
             f.Y2 = 20.25;
         },
         "Y2 (20.25 cm) lies beyond the unit's upper limit of 20.0 cm: the unit cannot set it."},
        // At the skin of SSD 110, the limit of 20 cm at the isocentre is 22 cm.
        {"defined at SSD 110",
         [](FieldClass &f) {
             f.fsMode = FieldClass::kFSAtSSD;
             f.SSD = 110.0;
             f.jawsMode = FieldClass::kJawsAsymmetric;
             f.X2 = 22.5;
         },
         "X2 (22.5 cm) lies beyond the unit's upper limit of 22.0 cm: the unit cannot set it."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SavedLines();
        ASSERT_TRUE(Calculate().valid);
        c.jaws(Field());
        Field().bufferDirty = true;
        const FieldResult result = Calculate();
        EXPECT_FALSE(result.valid);
        EXPECT_EQ(result.warnings, QStringList{QString::fromUtf8(c.cause)});
    }
    // At the limits, prescribed in the middle of the opening, valid.
    SavedLines([](FieldClass &f) {
        f.jawsMode = FieldClass::kJawsAsymmetric;
        f.X1 = -2.0;
        f.X2 = 20.0;
        f.Y1 = -10.0;
        f.Y2 = 20.0;
        f.axisMode = FieldClass::kAxisOffAxis;
        f.RxOffAxisX = 11.0;
        f.RxOffAxisY = 15.0;
    });
    EXPECT_TRUE(Calculate().valid);
}

// Angles are brought into 0..359 on reading, as the plan import brings them: a gantry of -5 was
// printed "gantry ? at -005 deg.".
TEST_F(FileValues, AnglesAreBroughtIntoZeroTo359)
{
    struct Case
    {
        const char *line;
        int32_t FieldClass::*member;
        int32_t angle;
    };
    const Case cases[] = {
        {"gantryAngle\t-5", &FieldClass::gantryAngle, 355},
        {"gantryAngle\t400", &FieldClass::gantryAngle, 40},
        {"collimatorAngle\t360", &FieldClass::collimatorAngle, 0},
        {"tableAngle\t-90", &FieldClass::tableAngle, 270},
        {"gantryAngle\t359", &FieldClass::gantryAngle, 359},
    };
    const QStringList whole = SavedLines();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        const FieldResult read = OpenAndCalculate(Edited(whole, {QString::fromLatin1(c.line)}));
        EXPECT_TRUE(answerer->messages.empty());
        EXPECT_EQ(Field().*c.member, c.angle);
        EXPECT_TRUE(read.valid);
    }
}

// A number no angle can be is lost with its key, the one rule of the patient file and the plan
// import: a gantry of 1e300 read 127 here (the whole-number reading saturated, then turned) and
// 0 from a plan. An angle far outside one turn that is still an angle is turned as before.
TEST_F(FileValues, ANumberBeyondAnyAngleIsLostWithItsKey)
{
    const QStringList whole = SavedLines();
    OpenAndCalculate(Edited(whole, {"gantryAngle\t1e300", "tableAngle\t-1e300"}));
    EXPECT_EQ(Field().lostKeys.Keys(), (QStringList{"gantryAngle", "tableAngle"}));
    EXPECT_EQ(Field().gantryAngle, 0);
    ASSERT_EQ(answerer->messages.size(), 1u);
    EXPECT_EQ(answerer->messages[0].explanation.split('\n').mid(1),
              QStringList{"Field #1 (AP): gantryAngle \"1e300\", tableAngle \"-1e300\""})
        << answerer->messages[0].explanation.toStdString();

    // 1e9 degrees is 2777777 turns and 280 degrees, as the plan import reads it.
    OpenAndCalculate(Edited(whole, {"gantryAngle\t1e9"}));
    EXPECT_TRUE(answerer->messages.empty());
    EXPECT_TRUE(Field().lostKeys.IsEmpty());
    EXPECT_EQ(Field().gantryAngle, 280);
}

// A file that lost its count of dose points and every line of its first point holds the second
// point still, and names the first point's lines as missing: it was refused as if its current
// point's index (dosePointIndex 1) were out of range, since the count was read from the points
// up to the first missing one (none).
TEST_F(FileValues, APointThatLostEveryLineIsNamedAndThePointsAfterItAreKept)
{
    QStringList lines = SavedLines([](FieldClass &f) {
        for (int32_t i = 0; i < 2; ++i) {
            auto point = std::make_shared<DosePointClass>();
            point->Init(i);
            point->x = i == 0 ? 3.0 : -4.0;
            point->y = 2.0;
            f.dosePoint.push_back(point);
        }
        f.numDosePoints = 2;
        f.dosePointIndex = 1;
    });
    const qsizetype before = lines.size();
    lines.removeIf([](const QString &line) {
        return line.startsWith(QStringLiteral("Field0.dosePoint0.")) ||
               line.startsWith(QStringLiteral("Field0.numDosePoints\t"));
    });
    ASSERT_LT(lines.size(), before - 1);
    OpenAndCalculate(lines);
    EXPECT_EQ(Field().numDosePoints, 2);
    EXPECT_EQ(Field().dosePointIndex, 1);
    ASSERT_EQ(Field().dosePoint.size(), 2u);
    EXPECT_EQ(Field().dosePoint[1]->x, -4.0);
    const QStringList lost = Field().lostKeys.Keys();
    ASSERT_FALSE(lost.isEmpty());
    for (const QString &key : lost)
        EXPECT_TRUE(key.startsWith(QStringLiteral("dosePoint0."))) << key.toStdString();
    ASSERT_EQ(answerer->messages.size(), 1u);
    EXPECT_FALSE(answerer->messages[0].explanation.contains(QStringLiteral("dosePointIndex")))
        << answerer->messages[0].explanation.toStdString();
    EXPECT_TRUE(answerer->messages[0].explanation.contains(QStringLiteral("dosePoint0.depth")))
        << answerer->messages[0].explanation.toStdString();
}

// A relation the window keeps that the file breaks is shown as read, and the MU that reads it is
// invalid naming the keys and their values (before, each gave a black MU):
//   - "C=P" checked beside physical depth 10 and calculation depth 5: the MU read 5 cm;
//   - an electron field set up SAD: SAD shown, the MU and the sheet at the SSD;
//   - an electron field whose field size is "at SSD": the MU with the cone's field;
//   - the 5x8 cutout chosen, then a 3 cm circle drawn in the block editor: the 5x8's factor
//     under the 3 cm outline.
// The same field without the break, saved and opened, is valid: the control of each case.
TEST_F(FileValues, ARelationTheFileBreaksIsShownAsReadAndMakesTheMUInvalid)
{
    const auto electron = [](FieldClass &f) {
        f.modality = FieldClass::kModalityElectron;
        f.beamName[1] = QStringLiteral("9 MeV");
        f.coneName = QStringLiteral("10x10");
        f.RxMode = FieldClass::kRxAtDmax;
    };
    // The cutout's outline as choosing it leaves the block (cm at the isocentre).
    const auto cutout = [electron](FieldClass &f, const char *name, CutoutShape shape, double w,
                                   double l) {
        electron(f);
        f.cutoutName = QString::fromLatin1(name);
        f.block->enable = true;
        f.block->ovalX = w;
        f.block->ovalY = l;
        BuildCutoutBlock(*f.block, shape);
        f.bufferDirty = true;
    };
    struct Case
    {
        const char *what;
        std::function<void(FieldClass &)> field;  // the valid field
        std::function<void(FieldClass &)> broken; // then what breaks it before saving, if any
        QStringList lines;                        // or the file's lines edited
        QStringList named;                        // what the cause names
    };
    const Case cases[] = {
        {"C=P over two depths",
         [](FieldClass &f) {
             f.TPSEnable = true;
             f.RxDepthSync = true;
         },
         {},
         {"calcDepth\t5"},
         {"\"C=P\"", "RxDepthSync true", "calcDepth 5.0 cm", "physDepth 10.0 cm"}},
        {"electron field set up SAD", electron, {}, {"setupMode\t0"}, {"setupMode 0 (SAD)"}},
        {"electron field size at SSD", electron, {}, {"fsMode\t1"}, {"fsMode 1"}},
        {"another outline drawn under a chosen cutout",
         [cutout](FieldClass &f) { cutout(f, "5x8 rectangle", CutoutShape::Rectangle, 5.0, 8.0); },
         [](FieldClass &f) {
             f.block->ovalX = f.block->ovalY = 3.0;
             BuildCutoutBlock(*f.block, CutoutShape::Circle);
         },
         {},
         {"cutout \"5x8 rectangle\" (cutoutName)"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const FieldResult control = OpenAndCalculate(SavedLines(c.field));
        EXPECT_TRUE(control.valid) << control.warnings.join('\n').toStdString();
        const FieldResult read = OpenAndCalculate(Edited(SavedLines([&c](FieldClass &f) {
                                                             c.field(f);
                                                             if (c.broken)
                                                                 c.broken(f);
                                                         }),
                                                         c.lines));
        EXPECT_TRUE(answerer->messages.empty());
        EXPECT_FALSE(read.valid);
        for (const QString &name : c.named)
            EXPECT_TRUE(read.warnings.join('\n').contains(name))
                << name.toStdString() << "\n"
                << read.warnings.join('\n').toStdString();
    }
    // Shown as read: the depths the file gave stay, "C=P" stays checked.
    OpenAndCalculate(Edited(SavedLines(cases[0].field), {"calcDepth\t5"}));
    EXPECT_TRUE(Field().RxDepthSync);
    EXPECT_EQ(Field().calcDepth, 5.0);
    EXPECT_EQ(Field().physDepth, 10.0);
}

// A cutout's own outline holds its factor however it came back: read from the file, mirrored
// (the vertices in the other direction), or the block editor's circle of the cutout's diameter
// on the central axis. A field with the cutout's factor and no outline at all contradicts
// nothing.
TEST_F(FileValues, ACutoutsOwnOutlineKeepsItsFactorInAnyOrder)
{
    BlockClass rectangle;
    rectangle.ovalX = 5.0;
    rectangle.ovalY = 8.0;
    BuildCutoutBlock(rectangle, CutoutShape::Rectangle);
    EXPECT_TRUE(BlockHoldsCutoutOutline(rectangle, CutoutShape::Rectangle, 5.0, 8.0));
    BlockClass mirrored = rectangle;
    for (double &x : mirrored.x)
        x = -x;
    EXPECT_TRUE(BlockHoldsCutoutOutline(mirrored, CutoutShape::Rectangle, 5.0, 8.0));
    EXPECT_FALSE(BlockHoldsCutoutOutline(rectangle, CutoutShape::Rectangle, 8.0, 5.0));
    BlockClass moved = rectangle;
    moved.x[0] += 0.01; // a vertex dragged by a tenth of a millimetre
    EXPECT_FALSE(BlockHoldsCutoutOutline(moved, CutoutShape::Rectangle, 5.0, 8.0));
    BlockClass circle;
    circle.ovalX = circle.ovalY = 3.0;
    BuildCutoutBlock(circle, CutoutShape::Circle);
    // The same 24 points every 15 degrees, started from the Y2 side toward X2 as the editor's
    // circle is.
    BlockClass drawn;
    for (int k = 0; k < 24; ++k) {
        const double a = qDegreesToRadians(90.0 - 15.0 * k);
        drawn.x.push_back(1.5 * std::cos(a));
        drawn.y.push_back(-1.5 * std::sin(a));
    }
    drawn.numPoints = 24;
    EXPECT_TRUE(BlockHoldsCutoutOutline(drawn, CutoutShape::Circle, 3.0, 3.0));
    EXPECT_FALSE(BlockHoldsCutoutOutline(circle, CutoutShape::Rectangle, 5.0, 8.0));

    // The cutout with no outline drawn: valid.
    SavedLines([](FieldClass &f) {
        f.modality = FieldClass::kModalityElectron;
        f.beamName[1] = QStringLiteral("9 MeV");
        f.coneName = QStringLiteral("10x10");
        f.RxMode = FieldClass::kRxAtDmax;
        f.cutoutName = QStringLiteral("5x8 rectangle");
    });
    const FieldResult bare = Calculate();
    EXPECT_TRUE(bare.valid) << bare.warnings.join('\n').toStdString();
}

// A 9 MeV field prescribed at Dmax with the 3 cm circle cutout chosen and its shape drawn, as
// choosing it on the cone 10x10 leaves the block, on the cone `cone`.
void ElectronCutoutOnCone(FieldClass &f, const QString &cone)
{
    f.modality = FieldClass::kModalityElectron;
    f.beamName[1] = QStringLiteral("9 MeV");
    f.RxMode = FieldClass::kRxAtDmax;
    f.coneName = cone;
    f.cutoutName = QStringLiteral("3 cm circle");
    DrawCerrobendOutline(f, {-1.5, 1.5, 1.5, -1.5}, {-1.5, -1.5, 1.5, 1.5});
}

// Causes that named the wrong thing name the key and the value: a modality of -1 and an unknown
// unit both said "The beam is not in the beam data.", an axis mode of 7 "OAR .000", an electron
// field with a cutout and no cone "under a block", a block 0.05 cm thick ".1 cm".
TEST_F(FileValues, CausesNameTheKeyAndTheValue)
{
    struct Case
    {
        const char *what;
        std::function<void(FieldClass &)> change;
        const char *cause;
    };
    const Case cases[] = {
        {"modality -1", [](FieldClass &f) { f.modality = -1; },
         "The modality -1 is unknown (modality 0 photons, 1 electrons); no MU was formed."},
        {"unknown unit", [](FieldClass &f) { f.machineName = QStringLiteral("Linac 9"); },
         "The unit \"Linac 9\" (machineName) is not in the beam data."},
        {"axis mode 7", [](FieldClass &f) { f.axisMode = 7; },
         "The prescription point's axis mode axisMode 7 is unknown (0 on the central axis, 1 off "
         "axis); no MU was formed."},
        {"electron cutout without a cone",
         [](FieldClass &f) { ElectronCutoutOnCone(f, QStringLiteral("none")); },
         "No electron cone selected"},
        // The cone is the cause, as a cone that is none: this said "under a block".
        {"electron cutout with a cone the beam data lack",
         [](FieldClass &f) { ElectronCutoutOnCone(f, QStringLiteral("99x99")); },
         "Cone \"99x99\" is not in the beam data of \"9 MeV\"; it was counted as 1."},
        // The orientation is the cause: this said "The factor product is 0 or negative (wedge
        // .000)".
        {"dynamic wedge with its heel toward X1",
         [](FieldClass &f) {
             f.wedgeName = QStringLiteral("EDW");
             f.EDWAngle = QStringLiteral("30");
             f.wedgeOrientation = FieldClass::kWedgeHeelX1;
         },
         "The dynamic wedge sweeps a Y jaw, so its heel lies toward Y1 or Y2; the wedge "
         "orientation wedgeOrientation 0 (heel X1) names an X jaw, which no dynamic wedge gives."},
        {"block 0.05 cm thick",
         [](FieldClass &f) {
             DrawCerrobendOutline(f, {-4, 4, 4, -4}, {-4, -4, 4, 4});
             f.block->thickness = 0.05;
         },
         "The block thickness (block.thickness .05 cm) is outside 0.1 to 20 cm."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SavedLines(c.change);
        const FieldResult result = Calculate();
        EXPECT_FALSE(result.valid);
        ASSERT_FALSE(result.warnings.isEmpty());
        EXPECT_EQ(result.warnings[0], QString::fromUtf8(c.cause))
            << result.warnings.join('\n').toStdString();
    }
}

// A file whose jaws mode says symmetric while a pair of its jaws differs is read as it is: the
// mode and the jaws as given, nothing made equal, no message on opening. The MU and every dose
// point of the field are invalid, naming the mode and the jaws as read, until the user chooses
// the mode: before, X1 1 / X2 11 with the point at 8 cm gave 293.7 MU black beside "Sym 12.0",
// Y1 1 / Y2 9 with the point at 6 cm 298.96 MU, and X 3 / 9 on the central ray dose points of the
// asymmetric field beside "12.0". The MU shown red is the one of the jaws as read: the same, bit
// for bit, as the file's jaws in the asymmetric mode, which is valid.
TEST_F(FileValues, ASymmetricModeWithUnequalJawsIsReadAsGivenAndInvalid)
{
    struct Case
    {
        const char *what;
        QStringList lines;
        std::array<double, 4> jaws; // X1, X2, Y1, Y2 as read, cm at the isocentre
        const char *unequal;
    };
    const Case cases[] = {
        {"X 1 / 11, the point at 8 cm",
         {"X1\t1", "X2\t11", "axisMode\t1", "RxOffAxisX\t8"},
         {1, 11, 5, 5},
         "X1 1.0 cm, X2 11.0 cm"},
        {"Y 1 / 9, the point at 6 cm",
         {"Y1\t1", "Y2\t9", "axisMode\t1", "RxOffAxisY\t6"},
         {5, 5, 1, 9},
         "Y1 1.0 cm, Y2 9.0 cm"},
        {"X 3 / 9 on the central ray", {"X1\t3", "X2\t9"}, {3, 9, 5, 5}, "X1 3.0 cm, X2 9.0 cm"},
        {"both pairs",
         {"X1\t3", "X2\t9", "Y1\t4", "Y2\t6.25"},
         {3, 9, 4, 6.25},
         "X1 3.0 cm, X2 9.0 cm, Y1 4.0 cm, Y2 6.25 cm"},
    };
    const QStringList whole = SavedLines();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString cause =
            QStringLiteral("The jaws mode jawsMode 0 says symmetric, but the jaws "
                           "differ (%1). Choose Sym or Asym.")
                .arg(QString::fromUtf8(c.unequal));
        const QStringList lines = Edited(whole, c.lines);
        const FieldResult read = OpenAndCalculate(lines);
        EXPECT_TRUE(answerer->messages.empty());
        EXPECT_TRUE(Field().lostKeys.IsEmpty());
        EXPECT_EQ(Field().jawsMode, FieldClass::kJawsSymmetric);
        EXPECT_EQ(Field().X1, c.jaws[0]);
        EXPECT_EQ(Field().X2, c.jaws[1]);
        EXPECT_EQ(Field().Y1, c.jaws[2]);
        EXPECT_EQ(Field().Y2, c.jaws[3]);
        EXPECT_FALSE(read.valid);
        EXPECT_EQ(read.warnings, QStringList{cause});

        // A dose point of the field reads the jaws too: its dose is marked with the same cause.
        auto point = std::make_shared<DosePointClass>();
        point->Init(0);
        point->x = 1.0;
        point->y = 1.0;
        Field().dosePoint = {point};
        Field().numDosePoints = 1;
        Field().dosePointIndex = 0;
        Field().bufferDirty = true;
        Calculate();
        EXPECT_EQ(point->lostValues, cause);

        // An edit of another value keeps the jaws and the mode as read, and the MU invalid.
        Field().RxDose = 180.0;
        MarkFieldEdited(gPatients[0]->field[0], {"RxDose"});
        EXPECT_EQ(Field().jawsMode, FieldClass::kJawsSymmetric);
        EXPECT_EQ(Field().X1, c.jaws[0]);
        EXPECT_EQ(Field().Y2, c.jaws[3]);
        EXPECT_FALSE(Calculate().valid);

        // The asymmetric mode holds the same jaws: valid, and the same MU.
        QStringList asymmetric = lines;
        asymmetric = Edited(asymmetric, {"jawsMode\t1"});
        const FieldResult asym = OpenAndCalculate(asymmetric);
        EXPECT_TRUE(asym.valid) << asym.warnings.join('\n').toStdString();
        EXPECT_EQ(read.MU, asym.MU);
    }
}

} // namespace
