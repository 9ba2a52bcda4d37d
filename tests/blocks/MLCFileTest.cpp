#include "blocks/MLCFile.h"

#include <gtest/gtest.h>

namespace {

// The lines of one field: "Field ", gantry, collimator and both banks, every A leaf at `a` and
// every B leaf at `b` (cm), except the leaves `skip` names ("12B").
QStringList FieldLines(const QString &name, int leaves, double a, double b,
                       const QString &skip = QString())
{
    QStringList lines{QStringLiteral("Field = %1").arg(name), QStringLiteral("Gantry = 370"),
                      QStringLiteral("Collimator = -90")};
    for (QChar bank : {QLatin1Char('A'), QLatin1Char('B')})
        for (int n = 1; n <= leaves / 2; ++n) {
            if (skip == QStringLiteral("%1%2").arg(n).arg(bank))
                continue;
            lines << QStringLiteral("Leaf %1%2 = %3")
                         .arg(n, 2, 10, QLatin1Char(' '))
                         .arg(bank)
                         .arg(bank == QLatin1Char('A') ? a : b);
        }
    return lines;
}

QStringList Header(int leaves, int fields)
{
    return {QStringLiteral("File Rev = H"),
            QStringLiteral("Last Name = Doe,"),
            QStringLiteral("First Name = Jane"),
            QStringLiteral("Patient ID = 1234"),
            QStringLiteral("Number of Fields = %1").arg(fields),
            QStringLiteral("Number of Leaves = %1").arg(leaves)};
}

} // namespace

TEST(MLCFile, KeysMatchTheirTextBeforeTheFirstEqualsSignInAnyCase)
{
    const QStringList lines{"File Rev= G", "file rev = H", "Field = A=B", "Gantry ="};
    EXPECT_EQ(GetKeywordFileValue(lines, "File Rev ", "=", 0), " H");
    EXPECT_EQ(GetKeywordFileValue(lines, "Field ", "=", 0), " A");
    EXPECT_EQ(GetKeywordFileValue(lines, "Gantry ", "=", 0), "");
    EXPECT_EQ(GetKeywordFileValue(lines, "Collimator ", "=", 0), "");
    EXPECT_EQ(GetMLCFieldOffset(lines, "Field ", "=", 0), 2);
    EXPECT_EQ(GetMLCFieldOffset(lines, "Field ", "=", 1), 0);
}

TEST(MLCFile, HeaderNamesThePatientAndTheFields)
{
    QStringList lines = Header(80, 2);
    lines << FieldLines("AP", 80, 5, 5) << FieldLines("PA", 80, 5, 5);
    const MLCFileHeader header = ReadMLCHeader(lines);
    EXPECT_EQ(header.fileRev, "H");
    EXPECT_EQ(header.patientName, "Doe, Jane");
    EXPECT_EQ(header.patientID, "1234");
    EXPECT_EQ(header.numFields, 2);
    EXPECT_EQ(header.fieldNames, (QStringList{"AP", "PA"}));
}

TEST(MLCFile, FieldCountIsBoundByTheFieldLinesInTheFile)
{
    struct Case
    {
        const char *what;
        QString count;     // "Number of Fields " value
        int fieldLines;    // "Field " lines that follow
        int32_t numFields; // what the header holds
    } const cases[] = {
        {"a count far above the lines", "999999999", 2, 2},
        {"a count above the lines", "3", 2, 2},
        {"a count below the lines", "2", 3, 2},
        {"a huge count and no field line", "999999999", 0, 1},
        {"no count", "", 3, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QStringList lines;
        if (!c.count.isEmpty())
            lines << QStringLiteral("Number of Fields = ") + c.count;
        for (int k = 0; k < c.fieldLines; ++k)
            lines << QStringLiteral("Field = F%1").arg(k) << QStringLiteral("Leaf  1A = 1");
        const MLCFileHeader header = ReadMLCHeader(lines);
        EXPECT_EQ(header.numFields, c.numFields);
        QStringList names;
        for (int k = 0; c.numFields >= 2 && k < c.numFields; ++k)
            names << QStringLiteral("F%1").arg(k);
        EXPECT_EQ(header.fieldNames, names);
    }
}

TEST(MLCFile, EveryFieldOfALongFileIsNamedInOrder)
{
    // 20,000 fields: each name is found in the one pass over the file.
    const int fields = 20000;
    QStringList lines{QStringLiteral("Number of Fields = %1").arg(fields)};
    for (int k = 0; k < fields; ++k)
        lines << QStringLiteral("Field = F%1").arg(k);
    const MLCFileHeader header = ReadMLCHeader(lines);
    EXPECT_EQ(header.numFields, fields);
    ASSERT_EQ(header.fieldNames.size(), fields);
    EXPECT_EQ(header.fieldNames.front(), "F0");
    EXPECT_EQ(header.fieldNames.back(), "F19999");
}

TEST(MLCFile, EightyLeavesTraceTheOpeningDownBankAAndUpBankB)
{
    // Every A at 5, every B at 5: the rectangle x from -5 to +5, y from +20 to -20, two
    // vertices per leaf: bank A (5, 20), (5, 19), (5, 19), (5, 18) ... then bank B from leaf 40
    // (-5, -20), (-5, -19) ... up to leaf 1 (-5, 19), (-5, 20).
    QStringList lines = Header(80, 1);
    lines << FieldLines("AP", 80, 5, 5);
    MLCFieldShape shape;
    QString error;
    ASSERT_TRUE(ReadMLCField(lines, 0, shape, error)) << error.toStdString();
    ASSERT_EQ(shape.x.size(), 160u);
    EXPECT_EQ(shape.numLeaves, 80);
    EXPECT_DOUBLE_EQ(shape.x[0], 5.0);
    EXPECT_DOUBLE_EQ(shape.y[0], 20.0);
    EXPECT_DOUBLE_EQ(shape.y[1], 19.0);
    EXPECT_DOUBLE_EQ(shape.y[79], -20.0);
    EXPECT_DOUBLE_EQ(shape.x[80], -5.0);
    EXPECT_DOUBLE_EQ(shape.y[80], -20.0);
    EXPECT_DOUBLE_EQ(shape.y[159], 20.0);
    EXPECT_EQ(shape.fieldLabel, "AP");
    // Angles are brought into 0..359: 370 -> 10, -90 -> 270.
    EXPECT_TRUE(shape.hasGantry);
    EXPECT_EQ(shape.gantryAngle, 10);
    EXPECT_EQ(shape.collimatorAngle, 270);
}

// A gantry or collimator line without a number carries no angle: the field keeps the angle it
// has (hasGantry false), as when the line is missing, rather than being turned to 0, an angle
// nobody chose that the calculation sheet would print. Angles are whole degrees brought into
// 0..359 (370 gives 10, -90 gives 270, 45.7 gives 45).
TEST(MLCFile, AnAngleLineWithoutANumberLeavesTheFieldsAngle)
{
    struct Case
    {
        const char *gantryLine; // null: no gantry line at all
        bool has;
        int angle;
    } const cases[] = {
        {"Gantry = 370", true, 10}, {"Gantry = -90", true, 270}, {"Gantry = 45.7", true, 45},
        {"Gantry =", false, 0},     {"Gantry =   ", false, 0},   {"Gantry = none", false, 0},
        {nullptr, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.gantryLine ? c.gantryLine : "(no line)");
        QStringList lines = Header(80, 1);
        QStringList field = FieldLines("AP", 80, 5, 5);
        if (c.gantryLine)
            field[1] = QLatin1String(c.gantryLine);
        else
            field.removeAt(1);
        lines << field;
        MLCFieldShape shape;
        QString error;
        ASSERT_TRUE(ReadMLCField(lines, 0, shape, error)) << error.toStdString();
        EXPECT_EQ(shape.hasGantry, c.has);
        if (c.has)
            EXPECT_EQ(shape.gantryAngle, c.angle);
        EXPECT_TRUE(shape.hasCollimator);
    }
}

TEST(MLCFile, OneHundredTwentyLeavesHaveHalfCentimetreLeavesInTheMiddle)
{
    // Leaf 11 spans y 10 to 9.5 (vertices 20, 21); leaf 50 spans -9.5 to -10 (98, 99); leaf 51
    // spans -10 to -11 (100, 101).
    QStringList lines = Header(120, 1);
    lines << FieldLines("AP", 120, 3, 4);
    MLCFieldShape shape;
    QString error;
    ASSERT_TRUE(ReadMLCField(lines, 0, shape, error)) << error.toStdString();
    ASSERT_EQ(shape.x.size(), 240u);
    EXPECT_DOUBLE_EQ(shape.y[20], 10.0);
    EXPECT_DOUBLE_EQ(shape.y[21], 9.5);
    EXPECT_DOUBLE_EQ(shape.y[98], -9.5);
    EXPECT_DOUBLE_EQ(shape.y[99], -10.0);
    EXPECT_DOUBLE_EQ(shape.y[101], -11.0);
    EXPECT_DOUBLE_EQ(shape.x[120], -4.0);
}

TEST(MLCFile, TheSecondFieldIsReadFromItsOwnLines)
{
    QStringList lines = Header(80, 2);
    lines << FieldLines("AP", 80, 5, 5) << FieldLines("PA", 80, 2, 3);
    MLCFieldShape shape;
    QString error;
    ASSERT_TRUE(ReadMLCField(lines, 1, shape, error)) << error.toStdString();
    EXPECT_EQ(shape.fieldLabel, "PA");
    EXPECT_DOUBLE_EQ(shape.x[0], 2.0);
    EXPECT_DOUBLE_EQ(shape.x[80], -3.0);
}

TEST(MLCFile, LeafCountFromTheLeafLinesWhenTheFileGivesNone)
{
    // Two fields of 240 "Leaf" lines in all and no "Number of Leaves ": 120 per field.
    QStringList lines{"Number of Fields = 2"};
    lines << FieldLines("AP", 120, 5, 5) << FieldLines("PA", 120, 5, 5);
    MLCFieldShape shape;
    QString error;
    ASSERT_TRUE(ReadMLCField(lines, 0, shape, error)) << error.toStdString();
    EXPECT_EQ(shape.numLeaves, 120);
}

TEST(MLCFile, RefusesFilesThatWouldGiveAWrongOpening)
{
    struct Case
    {
        const char *what;
        QStringList lines;
        int field;
    };
    QStringList overlap = Header(80, 1) + FieldLines("AP", 80, -3, 2);
    QStringList wide = Header(80, 1) + FieldLines("AP", 80, 20.5, 5);
    QStringList infinite = Header(80, 1) + FieldLines("AP", 80, 5, 5);
    infinite.replaceInStrings("Leaf 12A = 5", "Leaf 12A = 1e999");
    QStringList text = Header(80, 1) + FieldLines("AP", 80, 5, 5);
    text.replaceInStrings("Leaf  3B = 5", "Leaf  3B = x");
    // The first field lacks leaf 12B, which the second field has: not borrowed from it.
    QStringList borrowed =
        Header(80, 2) + FieldLines("AP", 80, 5, 5, "12B") + FieldLines("PA", 80, 5, 5);
    const Case cases[] = {
        {"100 leaves", Header(100, 1) + FieldLines("AP", 100, 5, 5), 0},
        {"missing leaf", Header(80, 1) + FieldLines("AP", 80, 5, 5, "40A"), 0},
        {"leaf of the next field", borrowed, 0},
        {"overlapping leaves", overlap, 0},
        {"beyond 20 cm", wide, 0},
        {"not finite", infinite, 0},
        {"not a number", text, 0},
        {"no such field", Header(80, 2) + FieldLines("AP", 80, 5, 5), 1},
    };
    for (const Case &c : cases) {
        MLCFieldShape shape;
        shape.numLeaves = -7;
        QString error;
        EXPECT_FALSE(ReadMLCField(c.lines, c.field, shape, error)) << c.what;
        EXPECT_TRUE(error.startsWith("File not recognized ")) << c.what;
        EXPECT_EQ(shape.numLeaves, -7) << c.what;
    }
    QString error;
    MLCFieldShape shape;
    ReadMLCField(Header(100, 1) + FieldLines("AP", 100, 5, 5), 0, shape, error);
    EXPECT_EQ(error, "File not recognized 100");
}
