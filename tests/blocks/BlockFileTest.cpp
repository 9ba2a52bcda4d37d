/*
 * Tests for saving and loading a block polygon as text. Each vertex is written relative to the
 * jaws: its offset from the jaw centre divided by the jaw half-extent on that axis. The text is a
 * "VekBlock" header, one tab-separated line holding the count and the x, y pairs, and a
 * "VekBlockEOF" line. ParseBlockFile reads that text back into a NormalizedShape.
 * ApplyNormalizedShape scales the shape onto any field's jaws, and BlockFileShapeFits first checks
 * that the scaled vertices stay within 1000 cm of the axis.
 */
#include "BlockTestSupport.h"

#include "blocks/BlockFile.h"

#include <gtest/gtest.h>

using namespace blocktest;

namespace {

class BlockFile : public EditingStateTest
{
};

} // namespace

TEST_F(BlockFile, WritesThePolygonRelativeToTheJawsAndReadsItOntoOtherJaws)
{
    // Jaws X1 5, X2 15, Y1 8, Y2 4: centre (5, 2), half-extents 10 and 6, so (15, 8), (-5, -4),
    // (0, 2), (5, 2) are (1, 1), (-1, -1), (-0.5, 0), (0, 0).
    auto field = MakeField(5.0, 15.0, 8.0, 4.0);
    SetPolygon(*field->block, {{15, 8}, {-5, -4}, {0, 2}, {5, 2}});
    const JawFrame jaws = JawFrameAtIsocenter(field, 100.0);
    // Three decimals per value, with the leading zero dropped (".500"), and the point line ends in
    // a bare carriage return.
    EXPECT_EQ(BlockPointLine(*field->block, jaws),
              "4\t1.000\t1.000\t-1.000\t-1.000\t-.500\t.000\t.000\t.000\r");
    // The file text adds a "\n" after the point line's "\r", so that line ends in CRLF while the
    // header and EOF lines end in LF alone.
    const QByteArray text = BlockFileText(*field->block, jaws);
    EXPECT_EQ(text, QByteArray("VekBlock\n4\t1.000\t1.000\t-1.000\t-1.000\t-.500\t.000\t.000\t.000"
                               "\r\nVekBlockEOF\n"));

    // Read on jaws of 10 cm each (centre (0, 0), half-extents 10): (10, 10), (-10, -10),
    // (-5, 0), (0, 0).
    NormalizedShape shape;
    QString error;
    ASSERT_TRUE(ParseBlockFile(SplitFileLines(text), shape, error)) << error.toStdString();
    auto other = MakeField(10.0, 10.0, 10.0, 10.0);
    // Each normalized value becomes centre + value x half-extent; for example -0.5 on centre 0 and
    // half-extent 10 gives -5.
    ASSERT_TRUE(ApplyNormalizedShape(*other->block, JawFrameAtIsocenter(other, 100.0), shape));
    const std::vector<std::pair<double, double>> expected{{10, 10}, {-10, -10}, {-5, 0}, {0, 0}};
    ASSERT_EQ(other->block->numPoints, 4);
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_DOUBLE_EQ(other->block->x[i], expected[i].first);
        EXPECT_DOUBLE_EQ(other->block->y[i], expected[i].second);
    }
}

TEST_F(BlockFile, RoundTripOnTheSameJawsKeepsEachVertexWithinHalfAThousandth)
{
    auto field = MakeField(3.0, 7.0, 6.0, 2.0); // half-extents 5 and 4
    SetPolygon(*field->block, {{-2.1234, 1.777}, {6.9, -1.5}, {0.333, 5.999}});
    const JawFrame jaws = JawFrameAtIsocenter(field, 100.0);
    NormalizedShape shape;
    QString error;
    ASSERT_TRUE(ParseBlockFile(SplitFileLines(BlockFileText(*field->block, jaws)), shape, error));
    BlockClass read;
    ASSERT_TRUE(ApplyNormalizedShape(read, jaws, shape));
    ASSERT_EQ(read.numPoints, 3);
    for (size_t i = 0; i < 3; ++i) {
        // Rounding to three decimals moves a normalized value by at most 0.0005, which is 0.0025
        // cm on a half-extent of 5 cm and 0.002 cm on 4 cm.
        EXPECT_NEAR(read.x[i], field->block->x[i], 0.0005 * 5.0);
        EXPECT_NEAR(read.y[i], field->block->y[i], 0.0005 * 4.0);
    }
}

TEST_F(BlockFile, LineEndsOfEveryKindReadAlike)
{
    // CR, CRLF and LF line ends all split alike. The header matches in any letter case, the EOF
    // line may be missing, and ".5" reads the same as "0.500".
    for (const QByteArray &text : {QByteArray("VekBlock\r1\t0.5\t-0.5\r\rVekBlockEOF\r"),
                                   QByteArray("vekblock\r\n1\t.5\t-.5\r\r\nVekBlockEOF\r\n"),
                                   QByteArray("VEKBLOCK\n1\t0.500\t-0.500")}) {
        NormalizedShape shape;
        QString error;
        ASSERT_TRUE(ParseBlockFile(SplitFileLines(text), shape, error)) << text.constData();
        EXPECT_EQ(shape, (NormalizedShape{1, 0.5, -0.5}));
    }
}

TEST_F(BlockFile, RefusesMalformedFilesAndKeepsTheShape)
{
    struct Case
    {
        const char *text;
        const char *message;
    };
    // The message quotes the line that failed: the first line when the header is wrong, otherwise
    // the point line. It quotes nothing when that line is absent.
    const Case cases[] = {
        {"VekPatient\n1\t0\t0\n", "File not recognized VekPatient"},
        {"", "File not recognized "},
        {" VekBlock\n1\t0\t0\n", "File not recognized  VekBlock"},
        {"VekBlock\n", "File not recognized "},                    // no point line
        {"VekBlock\n0\r\nVekBlockEOF\n", "File not recognized 0"}, // count below 1
        {"VekBlock\n-2\t0\t0\n", "File not recognized -2"},
        {"VekBlock\nabc\t0\t0\n", "File not recognized abc"},
        {"VekBlock\n1.5\t0\t0\n", "File not recognized 1.5"},     // not a whole count
        {"VekBlock\n10001\t0\t0\n", "File not recognized 10001"}, // above kMaxPoints
        {"VekBlock\n3\t1\t1\n", "File not recognized 3"},         // truncated pairs
        {"VekBlock\n1\t1\t1\t1\n", "File not recognized 1"},      // a coordinate too many
        {"VekBlock\n2\t1\t1\t0\tx\n", "File not recognized 2"},   // not a number
        {"VekBlock\n1\tinf\t0\n", "File not recognized 1"},       // not finite
        {"VekBlock\n1\t1e999\t0\n", "File not recognized 1"},
        {"VekBlock\n1\t\t0\n", "File not recognized 1"}, // an empty coordinate
    };
    // A long line is quoted by its first 80 characters only.
    const std::string longLine(100'000, 'B');
    // The quoted line is cut to 80 characters and followed by an ellipsis character.
    const std::string cut = "File not recognized " + longLine.substr(0, 80) + "\u2026";
    const std::string longCases[][2] = {
        {longLine + "\n1\t0\t0\n", cut},
        {"VekBlock\n" + longLine + "\t0\t0\n", cut},
    };
    for (const Case &c : cases) {
        // The shape is filled in beforehand so the test can show that a refused file leaves it
        // unchanged.
        NormalizedShape shape{2, 0, 0, 1, 1};
        QString error;
        EXPECT_FALSE(ParseBlockFile(SplitFileLines(QByteArray(c.text)), shape, error)) << c.text;
        EXPECT_EQ(error, QString::fromLatin1(c.message)) << c.text;
        EXPECT_EQ(shape, (NormalizedShape{2, 0, 0, 1, 1})) << c.text;
    }
    for (const auto &[text, message] : longCases) {
        NormalizedShape shape{2, 0, 0, 1, 1};
        QString error;
        EXPECT_FALSE(ParseBlockFile(SplitFileLines(QByteArray::fromStdString(text)), shape, error));
        EXPECT_EQ(error, QString::fromStdString(message));
    }
}

TEST_F(BlockFile, RefusesAShapeThatWouldLieOutOfReachOnTheJaws)
{
    // Jaws of 10 cm each: centre (0, 0), half-extents 5. The file is read, but its vertex would
    // lie at 1e308 x 5 cm, which is no number.
    auto field = MakeField(5.0, 5.0, 5.0, 5.0);
    const JawFrame jaws = JawFrameAtIsocenter(field, 100.0);
    struct Case
    {
        const char *text;
        const char *message; // empty: the shape fits
    } const cases[] = {
        {"VekBlock\n3\t0\t0\t1e308\t0\t0\t1\n",
         "File not recognized (line 2, vertex 2 would lie at inf, 0 cm, beyond 1000 cm of the beam "
         "axis)"},
        {"VekBlock\n1\t0\t-1e308\n", "File not recognized (line 2, vertex 1 would lie at 0, -inf "
                                     "cm, beyond 1000 cm of the beam "
                                     "axis)"},
        // 200.2 x 5 = 1001 cm; 200 x 5 = 1000 cm is the last that fits.
        {"VekBlock\n2\t200\t-200\t-200.2\t0\n",
         "File not recognized (line 2, vertex 2 would lie at -1001, 0 cm, beyond 1000 cm of the "
         "beam axis)"},
        {"VekBlock\n2\t200\t-200\t-200\t0\n", ""},
        // A vertex well outside the jaws, as a large circle leaves it, is a shape: 7 x 5 = 35 cm.
        {"VekBlock\n1\t7\t-7\n", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        NormalizedShape shape;
        QString error;
        ASSERT_TRUE(ParseBlockFile(SplitFileLines(QByteArray(c.text)), shape, error));
        EXPECT_EQ(BlockFileShapeFits(shape, jaws, error), *c.message == '\0');
        if (*c.message != '\0')
            EXPECT_EQ(error, QString::fromLatin1(c.message));
    }

    // On closed jaws every normalized value lands on the centre, which fits.
    auto closed = MakeField(0.0, 0.0, 0.0, 0.0);
    NormalizedShape shape;
    QString error;
    // On closed jaws every half-extent is 0 and the centre is (0, 0), so 1e308 x 0 places the
    // vertex on the centre.
    ASSERT_TRUE(ParseBlockFile(SplitFileLines("VekBlock\n1\t1e308\t1e308\n"), shape, error));
    EXPECT_TRUE(BlockFileShapeFits(shape, JawFrameAtIsocenter(closed, 100.0), error));
}

TEST_F(BlockFile, AnEmptyPolygonWritesACountOfZero)
{
    auto field = MakeField(5.0, 5.0, 5.0, 5.0);
    // An empty polygon is written with a count of 0, yet ParseBlockFile refuses any count below 1,
    // so this text is refused when read back.
    EXPECT_EQ(BlockFileText(*field->block, JawFrameAtIsocenter(field, 100.0)),
              QByteArray("VekBlock\n0\r\nVekBlockEOF\n"));
}
