#include "PlanTestSupport.h"
#include "core/ImportState.h"
#include "support/PeakMemory.h"

#include <QFile>

using namespace plantest;

namespace {

class PinnacleFileSyntax : public PlanFixture
{
};

struct GrammarCase
{
    const char *line;
    int32_t type;
    const char *tag;
    const char *value;
};

const GrammarCase kGrammar[] = {
    {"Name = \"AP\";", PinnacleElement::kQuotedString, "Name", "AP"},
    {"Gantry = 180.5;", PinnacleElement::kPlainValue, "Gantry", "180.5"},
    {"Beam ={", PinnacleElement::kBlockStart, "Beam", "0"},
    {"};", PinnacleElement::kBlockEnd, "EOD", "0"},
    {"}", PinnacleElement::kBlockEnd, "EOD", "0"},
    {"1.5, -2.0,", PinnacleElement::kRawLine, "Raw", "1.5, -2.0,"},
    {"", PinnacleElement::kRawLine, "Raw", ""},
    // Braces inside double quotes are text, not structure.
    {"Comment = \"a}b\";", PinnacleElement::kQuotedString, "Comment", "a}b"},
    {"Comment = \"x{y\";", PinnacleElement::kQuotedString, "Comment", "x{y"},
    {"Comment = \"{}\";", PinnacleElement::kQuotedString, "Comment", "{}"},
    {"\"a}b\"", PinnacleElement::kRawLine, "Raw", "\"a}b\""},
    // An unclosed quote runs to the end of the line.
    {"Comment = \"open } ;", PinnacleElement::kQuotedString, "Comment", "open }"},
    // Outside the quotes a brace still counts.
    {"Note = \"a\" }", PinnacleElement::kBlockEnd, "EOD", "0"},
    {"Box = { };", PinnacleElement::kBlockEnd, "EOD", "0"},
    {"Label = \"x\" {", PinnacleElement::kBlockStart, "Label", "0"},
    // A "{" without "=" opens nothing.
    {"{ no equals", PinnacleElement::kRawLine, "Raw", "{ no equals"},
    // Quotes are no delimiters: inner ";" become blanks, the words stay apart.
    {"Comment = \"a;b  c\";", PinnacleElement::kQuotedString, "Comment", "a b  c"},
    {"Formula = a=b;", PinnacleElement::kPlainValue, "Formula", "a=b"},
    {"\tSSD\t=\t100;\t", PinnacleElement::kPlainValue, "SSD", "100"},
    {"Name\x01= 5", PinnacleElement::kPlainValue, "Name", "5"},
    {"Empty = ;", PinnacleElement::kPlainValue, "Empty", ""},
    {"Empty = \"\";", PinnacleElement::kQuotedString, "Empty", ""},
};

TEST_F(PinnacleFileSyntax, LineGrammar)
{
    for (const GrammarCase &c : kGrammar) {
        PinnacleElement element;
        element.level = 7;
        const int32_t type = GetPinnacleElement(QString::fromLatin1(c.line), element);
        EXPECT_EQ(type, c.type) << c.line;
        EXPECT_EQ(element.type, c.type) << c.line;
        EXPECT_EQ(element.tag, QString::fromLatin1(c.tag)) << c.line;
        EXPECT_EQ(element.value, QString::fromLatin1(c.value)) << c.line;
        EXPECT_EQ(element.level, 7) << c.line; // the reader sets it, not the grammar
        if (c.type == PinnacleElement::kBlockStart) {
            ASSERT_TRUE(element.container) << c.line;
            EXPECT_TRUE(element.container->item.empty()) << c.line;
        } else {
            EXPECT_FALSE(element.container) << c.line;
        }
    }
}

TEST_F(PinnacleFileSyntax, GrammarClearsTheChildListOfAnEarlierBlockStart)
{
    PinnacleElement element;
    GetPinnacleElement(QStringLiteral("Beam ={"), element);
    ASSERT_TRUE(element.container);
    GetPinnacleElement(QStringLiteral("Name = 1;"), element);
    EXPECT_FALSE(element.container);
}

// Lines end in CR LF, LF and lone CR; a Latin-1 byte stands in a name; a quoted brace, an
// empty line, a stray block end and a block never closed.
TEST_F(PinnacleFileSyntax, GoldenTreeOfASmallFile)
{
    QByteArray bytes = "Trial ={\r\n"
                       "  Name = \"T}1\";\r\n"
                       "  Points[] ={\n"
                       "    1, 2,\n"
                       "    3, 4\r"
                       "  };\n"
                       "};\n"
                       "\n"
                       "Patient = \"M\xFCller\";\n"
                       "}\n"
                       "After = x;\n"
                       "Open ={\n"
                       "  Inner = 2;\n";
    ASSERT_TRUE(WriteFileAtomically(PlanPath("golden"), bytes));
    auto root = std::make_shared<PinnacleElementList>();
    QString error;
    ASSERT_TRUE(ParsePinnacleFile(PlanPath("golden"), *root, error));
    EXPECT_TRUE(error.isEmpty());
    const QStringList expected{
        "0|2|Trial|0",     " 1|0|Name|T}1",  " 1|2|Points[]|0",
        "  2|4|Raw|1, 2,", "  2|4|Raw|3, 4", "  2|3|EOD|0",
        " 1|3|EOD|0",      "0|4|Raw|",       QString::fromUtf8("0|0|Patient|M\u00FCller"),
        "0|3|EOD|0",       "0|1|After|x",    "0|2|Open|0",
        " 1|1|Inner|2",
    };
    EXPECT_EQ(DumpTree(root), expected);
    EXPECT_TRUE(gPDEStack.empty());
}

TEST_F(PinnacleFileSyntax, EmptyFileGivesOneEmptyRawLine)
{
    ASSERT_TRUE(WriteFileAtomically(PlanPath("empty"), QByteArray()));
    auto root = std::make_shared<PinnacleElementList>();
    QString error;
    ASSERT_TRUE(ParsePinnacleFile(PlanPath("empty"), *root, error));
    EXPECT_EQ(DumpTree(root), QStringList{"0|4|Raw|"});
}

TEST_F(PinnacleFileSyntax, ParseReplacesTheRootOnlyWhenTheFileIsAccepted)
{
    auto root = std::make_shared<PinnacleElementList>();
    QString error;
    WritePlanFile("first", "A = 1;\n");
    ASSERT_TRUE(ParsePinnacleFile(PlanPath("first"), *root, error));
    WritePlanFile("second", "B = 2;\n");
    ASSERT_TRUE(ParsePinnacleFile(PlanPath("second"), *root, error));
    EXPECT_EQ(DumpTree(root), QStringList{"0|1|B|2"});

    // Missing, a folder: false without a message, the root as it was.
    EXPECT_FALSE(ParsePinnacleFile(PlanPath("missing"), *root, error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_FALSE(ParsePinnacleFile(dir.path(), *root, error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(DumpTree(root), QStringList{"0|1|B|2"});
}

// A block nested `levels` deep, closed again.
QString Nested(int levels)
{
    QString text;
    for (int i = 0; i < levels; ++i)
        text += QStringLiteral("L%1 ={\n").arg(i);
    text += QStringLiteral("Deepest = 1;\n");
    for (int i = 0; i < levels; ++i)
        text += QStringLiteral("};\n");
    return text;
}

TEST_F(PinnacleFileSyntax, NestingBeyondTheLimitRefusesTheFileNamingIt)
{
    auto root = std::make_shared<PinnacleElementList>();
    QString error;
    WritePlanFile("deep64", Nested(64));
    ASSERT_TRUE(ParsePinnacleFile(PlanPath("deep64"), *root, error));
    // 64 blocks open at once: the innermost datum stands at level 64.
    Tree list = root;
    for (int i = 0; i < 64; ++i)
        list = list->item.front()->container;
    EXPECT_EQ(list->item.front()->tag, QStringLiteral("Deepest"));
    EXPECT_EQ(list->item.front()->level, 64);

    WritePlanFile("deep65", Nested(65));
    EXPECT_FALSE(ParsePinnacleFile(PlanPath("deep65"), *root, error));
    EXPECT_EQ(error, QStringLiteral("The planning file \"%1\" nests its blocks more than 64 levels "
                                    "deep and was not read.")
                         .arg(QDir::toNativeSeparators(PlanPath("deep65"))));
    EXPECT_EQ(root->item.front()->tag, QStringLiteral("L0")); // the 64-level tree stays
    EXPECT_TRUE(gPDEStack.empty());

    // A lowered limit counts the same way.
    PinnacleParseLimits limits;
    limits.maxDepth = 2;
    WritePlanFile("deep3", Nested(3));
    EXPECT_FALSE(ParsePinnacleFile(PlanPath("deep3"), *root, error, limits));
    WritePlanFile("deep2", Nested(2));
    EXPECT_TRUE(ParsePinnacleFile(PlanPath("deep2"), *root, error, limits));
}

TEST_F(PinnacleFileSyntax, FileLargerThanTheLimitIsRefusedNamingIt)
{
    auto root = std::make_shared<PinnacleElementList>();
    QString error;
    PinnacleParseLimits limits;
    limits.maxBytes = 10;
    WritePlanFile("ten", "A = 12345\n"); // 10 bytes
    ASSERT_TRUE(ParsePinnacleFile(PlanPath("ten"), *root, error, limits));
    WritePlanFile("eleven", "B = 123456\n");
    EXPECT_FALSE(ParsePinnacleFile(PlanPath("eleven"), *root, error, limits));
    EXPECT_EQ(error, QStringLiteral("The planning file \"%1\" is larger than 10 bytes and was not "
                                    "read.")
                         .arg(QDir::toNativeSeparators(PlanPath("eleven"))));
    EXPECT_EQ(DumpTree(root), QStringList{"0|1|A|12345"});

    // The default limit is stated in MiB.
    const PinnacleParseLimits defaults;
    EXPECT_EQ(defaults.maxBytes, qint64(64) * 1024 * 1024);
    EXPECT_EQ(defaults.maxDepth, 64);
}

TEST_F(PinnacleFileSyntax, MoreLinesThanTheLimitRefuseTheFileNamingTheLimit)
{
    // Lines are counted as the reader splits them: CR LF, CR and LF each end one line, and a
    // last line without an end counts.
    struct Case
    {
        const char *text;
        bool accepted; // with at most 3 lines
    } const cases[] = {
        {"A = 1;\r\nB = 2;\rC = 3;\n", true},
        {"A = 1;\r\nB = 2;\rC = 3;\nD", false},
        {"\n\n\n", true},
        {"\n\n\n\n", false},
        {"\r\r\n\r\n", true},
        {"\r\n\r\n\r\n\r", false},
        {"", true},
    };
    PinnacleParseLimits limits;
    limits.maxLines = 3;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        auto root = std::make_shared<PinnacleElementList>();
        QString error;
        WritePlanFile("first", "Kept = 1;\n");
        ASSERT_TRUE(ParsePinnacleFile(PlanPath("first"), *root, error, limits));
        WritePlanFile("lines", QString::fromLatin1(c.text));
        EXPECT_EQ(ParsePinnacleFile(PlanPath("lines"), *root, error, limits), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(error, QStringLiteral("The planning file \"%1\" has more than 3 lines and "
                                            "was not read.")
                                 .arg(QDir::toNativeSeparators(PlanPath("lines"))));
            EXPECT_EQ(DumpTree(root), QStringList{"0|1|Kept|1"}); // the earlier tree stays
        }
    }

    // The default limit: a megabyte of empty lines (far within the size limit) is refused
    // before any line is stored.
    const PinnacleParseLimits defaults;
    EXPECT_EQ(defaults.maxLines, 1000000);
    auto root = std::make_shared<PinnacleElementList>();
    QString error;
    WritePlanFile("empty lines", QString(1000001, u'\n'));
    EXPECT_FALSE(ParsePinnacleFile(PlanPath("empty lines"), *root, error));
    EXPECT_EQ(error, QStringLiteral("The planning file \"%1\" has more than 1000000 lines and was "
                                    "not read.")
                         .arg(QDir::toNativeSeparators(PlanPath("empty lines"))));
    EXPECT_TRUE(root->item.empty());
    EXPECT_TRUE(gPDEStack.empty());
}

// A file at the size limit with as many lines as the line limit lets through, 1 000 000 lines
// of 67 bytes (67 MB), is read within 4 times its size. What the tree must hold a line: the
// element (72 bytes, in one piece with its block's others), its pointer (16) and its value (66
// characters of UTF-16 with their 16-byte head and end mark, 150 bytes, 160 as the allocator
// rounds): 248 bytes, 3.7 times the line's 67; a tag is shared by every line that repeats it.
// Read whole, decoded, split into lines and then stored, the same file took 8 times its size.
TEST_F(PinnacleFileSyntax, FileAtTheLimitsIsReadWithinFourTimesItsSize)
{
    constexpr int kLines = 1000000;
    const struct
    {
        const char *name;
        std::function<QByteArray()> bytes;
        qsizetype topElements;
    } cases[] = {
        {"raw lines", [] { return QByteArray(66, 'a').append('\n').repeated(kLines); }, kLines},
        // 1000 blocks of 998 values and their end.
        {"values in blocks",
         [] {
             const QByteArray value = "T = " + QByteArray(61, '7') + ";\n";
             return ("B ={\n" + value.repeated(998) + "};\n").repeated(kLines / 1000);
         },
         kLines / 1000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        qint64 size = 0;
        {
            const QByteArray bytes = c.bytes();
            size = bytes.size();
            ASSERT_LE(size, PinnacleParseLimits().maxBytes);
            ASSERT_TRUE(WriteFileAtomically(PlanPath("large"), bytes));
        }
        bool read = false;
        qsizetype top = 0;
        const qint64 peak = PeakMemoryGrowth([&] {
            PinnacleElementList root;
            QString error;
            read = ParsePinnacleFile(PlanPath("large"), root, error);
            top = qsizetype(root.item.size());
        });
        ASSERT_GE(peak, 0) << "the peak memory cannot be measured";
        EXPECT_TRUE(read);
        EXPECT_EQ(top, c.topElements);
        EXPECT_LE(peak, 4 * size) << "a file of " << size << " bytes took " << peak << " bytes";
        RecordProperty(std::string(c.name) + ", peak bytes", std::to_string(peak));
        QFile::remove(PlanPath("large"));
    }
}

// The parse reports its progress through both readings of the file and stops, changing
// nothing, when told to.
TEST_F(PinnacleFileSyntax, ParseReportsItsProgressAndStopsWhenTold)
{
    auto root = std::make_shared<PinnacleElementList>();
    QString error;
    WritePlanFile("first", "Kept = 1;\n");
    ASSERT_TRUE(ParsePinnacleFile(PlanPath("first"), *root, error));
    // 20 000 lines of 7 bytes: a report every 8192 lines of each reading.
    const QByteArray bytes = QByteArray("A = 1;\n").repeated(20000);
    ASSERT_TRUE(WriteFileAtomically(PlanPath("lines"), bytes));
    const qint64 total = 2 * bytes.size();
    std::vector<qint64> reports;
    const auto record = [&](qint64 done, qint64 all) {
        EXPECT_EQ(all, total);
        reports.push_back(done);
        return true;
    };
    ASSERT_TRUE(ParsePinnacleFile(PlanPath("lines"), *root, error, {}, record));
    // After lines 8192 and 16384 of the first reading, then of the second, which counts from
    // the file's size.
    EXPECT_EQ(reports, (std::vector<qint64>{8192 * 7, 16384 * 7, bytes.size() + 8192 * 7,
                                            bytes.size() + 16384 * 7}));
    EXPECT_EQ(root->item.size(), 20000u);

    for (int stopAt : {1, 3}) {
        SCOPED_TRACE(stopAt);
        ASSERT_TRUE(ParsePinnacleFile(PlanPath("first"), *root, error));
        int seen = 0;
        EXPECT_FALSE(ParsePinnacleFile(PlanPath("lines"), *root, error, {},
                                       [&](qint64, qint64) { return ++seen < stopAt; }));
        EXPECT_EQ(seen, stopAt);
        EXPECT_TRUE(error.isEmpty());
        EXPECT_EQ(DumpTree(root), QStringList{"0|1|Kept|1"});
        EXPECT_TRUE(gPDEStack.empty());
    }
}

// Each block's elements are read in the piece sized for them by the first reading: a file of
// many blocks, nested and closed at every depth, gives the tree line by line as the grammar
// reads each line.
TEST_F(PinnacleFileSyntax, BlocksOfEverySizeHoldTheirLinesInOrder)
{
    QString text;
    QStringList expected;
    for (int block = 0; block < 50; ++block) {
        text += QStringLiteral("Block%1 ={\n").arg(block);
        expected << QStringLiteral("0|2|Block%1|0").arg(block);
        for (int line = 0; line < block; ++line) {
            text += QStringLiteral("  V%1 = %2;\n").arg(line).arg(block);
            expected << QStringLiteral(" 1|1|V%1|%2").arg(line).arg(block);
        }
        text += QStringLiteral("  Inner ={\n    1, 2,\n  };\n};\n");
        expected << " 1|2|Inner|0"
                 << "  2|4|Raw|1, 2,"
                 << "  2|3|EOD|0"
                 << " 1|3|EOD|0";
    }
    const Tree root = Parse(text);
    ASSERT_TRUE(root);
    EXPECT_EQ(DumpTree(root), expected);
}

// The file is read a mebibyte at a time: a line that runs over from one piece into the next is
// read whole, and a CR LF split between two pieces ends one line, not two. The first line ends
// with CR at the last byte of the first mebibyte and its LF opens the second; a line then runs
// across the second boundary; the last line has no line break.
TEST_F(PinnacleFileSyntax, LinesAcrossTheReadersPiecesAreReadWhole)
{
    constexpr qsizetype kPiece = qsizetype(1) << 20;
    const QByteArray firstHead("A = ");
    const QByteArray firstValue(kPiece - firstHead.size() - 2, 'a'); // then ";" and CR
    QByteArray file = firstHead + firstValue + ";\r";
    ASSERT_EQ(file.size(), kPiece);
    file += "\nB = 2;\r\n";
    const QByteArray acrossValue(kPiece, 'c'); // passes the second boundary
    file += "C = " + acrossValue + ";\n";
    ASSERT_GT(file.size(), 2 * kPiece);
    file += "D = 4;";
    ASSERT_TRUE(WriteFileAtomically(PlanPath("pieces"), file));

    auto root = std::make_shared<PinnacleElementList>();
    QString error;
    ASSERT_TRUE(ParsePinnacleFile(PlanPath("pieces"), *root, error)) << error.toStdString();
    const QStringList expected = {"0|1|A|" + QString::fromLatin1(firstValue), "0|1|B|2",
                                  "0|1|C|" + QString::fromLatin1(acrossValue), "0|1|D|4"};
    const QStringList tree = DumpTree(root);
    ASSERT_EQ(tree.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(tree[i] == expected[i])
            << "line " << i << ": " << tree[i].left(40).toStdString();
}

} // namespace
