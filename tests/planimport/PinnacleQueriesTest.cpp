/*
 * Tests the lookups over a parsed tree. GetStructureDatum and GetStructureIndexedDatum read one
 * level of a list. GetPinnacleStructure and GetNamedPinnacleStructure find a top-level block by
 * its tag and by its Name. FindPinnacleDatum follows a slash path through nested blocks. The
 * fixture parses one shared tree, and Position maps a found container back to its numbered
 * top-level entry.
 */
#include "PlanTestSupport.h"
#include "core/ImportState.h"

#include "planimport/PinnacleQueries.h"

#include <functional>

using namespace plantest;

namespace {

class PinnacleQueries : public PlanFixture
{
protected:
    void SetUp() override
    {
        PlanFixture::SetUp();
        // Tags repeat in different case, and one tag appears as both a plain value and a block.
        // This lets the tests tell case-blind matching and the first-match rule apart.
        tree = Parse("Name = \"first\";\n" // 0
                     "Gantry = 90;\n"      // 1
                     "Beam = 1;\n"         // 2
                     "Beam ={\n"           // 3
                     "  Name = \"AP\";\n"
                     "};\n"
                     "beam ={\n" // 4
                     "  Name = \"LAT\";\n"
                     "  Name = \"OBL\";\n"
                     "};\n"
                     "BEAM ={\n" // 5
                     "  Comment = \"no name\";\n"
                     "  Name2 = \"PA\";\n"
                     "};\n"
                     "Beam ={\n" // 6
                     "  Weight = 2;\n"
                     "  name = \"pa\";\n"
                     "};\n"
                     "Trial ={\n" // 7
                     "  Inner ={\n"
                     "    Value = 7;\n"
                     "  };\n"
                     "  Value = 8;\n"
                     "};\n"
                     "Trial ={\n" // 8
                     "  Other = 1;\n"
                     "  Value = 9;\n"
                     "};\n"
                     "Points[] ={\n" // 9
                     "  1, 2,\n"
                     "};\n");
        ASSERT_TRUE(tree);
        // The count is ten because each block's closing line is stored as the last child inside
        // its block, so only the openers and plain values sit at the top level.
        ASSERT_EQ(tree->item.size(), 10u);
    }

    // The block the query found, by its position in the top-level list; -1 for none, -2 for
    // a list that is no top-level block.
    int Position(const Tree &found) const
    {
        if (!found)
            return -1;
        // Entries are matched by container pointer, so only a block taken from this same tree maps
        // to a position.
        for (size_t i = 0; i < tree->item.size(); ++i) {
            if (tree->item[i]->container == found)
                return int(i);
        }
        return -2;
    }

    Tree tree;
};

TEST_F(PinnacleQueries, DatumByTagAndByPosition)
{
    const struct
    {
        const char *what;
        std::function<QString(const Tree &)> query;
        const char *expected;
    } cases[] = {
        {"tag in other case", [](const Tree &t) { return GetStructureDatum(t, "gantry"); }, "90"},
        {"first of its tag", [](const Tree &t) { return GetStructureDatum(t, "Beam"); }, "1"},
        {"a block's value", [](const Tree &t) { return GetStructureDatum(t, "Trial"); }, "0"},
        {"no such tag", [](const Tree &t) { return GetStructureDatum(t, "SSD"); }, ""},
        {"only the top level", [](const Tree &t) { return GetStructureDatum(t, "Value"); }, ""},
        {"null list", [](const Tree &) { return GetStructureDatum(nullptr, "Name"); }, ""},
        {"index 0", [](const Tree &t) { return GetStructureIndexedDatum(t, 0); }, "first"},
        {"index -1", [](const Tree &t) { return GetStructureIndexedDatum(t, -1); }, ""},
        {"index = count", [](const Tree &t) { return GetStructureIndexedDatum(t, 10); }, ""},
        {"raw row",
         [](const Tree &t) { return GetStructureIndexedDatum(t->item[9]->container, 0); }, "1, 2,"},
        {"block end after the rows",
         [](const Tree &t) { return GetStructureIndexedDatum(t->item[9]->container, 1); }, "0"},
        {"null list, index 0", [](const Tree &) { return GetStructureIndexedDatum(nullptr, 0); },
         ""},
    };
    // GetStructureDatum matches tags without regard to case and stops at the first match, even
    // when that match is a block whose value is "0". It never looks into nested levels. An index
    // outside 0 to count-1, or a null list, gives an empty string, and index 1 of Points[] reaches
    // its block end.
    for (const auto &c : cases)
        EXPECT_EQ(c.query(tree), QString::fromLatin1(c.expected)) << c.what;
}

TEST_F(PinnacleQueries, StructureByTagAndByName)
{
    const struct
    {
        const char *what;
        std::function<Tree(const Tree &)> query;
        int expected; // top-level position of the block found; -1 none
    } cases[] = {
        {"first of the tag is a block",
         [](const Tree &t) { return GetPinnacleStructure(t, "TRIAL"); }, 7},
        // The first "Beam" is a plain value: the scan stops there.
        {"first of the tag is no block",
         [](const Tree &t) { return GetPinnacleStructure(t, "Beam"); }, -1},
        {"no such tag", [](const Tree &t) { return GetPinnacleStructure(t, "Bolus"); }, -1},
        {"named", [](const Tree &t) { return GetNamedPinnacleStructure(t, "Beam", "AP"); }, 3},
        {"tag and name in other case",
         [](const Tree &t) { return GetNamedPinnacleStructure(t, "BEAM", "lat"); }, 4},
        // Only a block's first "Name" is compared.
        {"second Name", [](const Tree &t) { return GetNamedPinnacleStructure(t, "Beam", "OBL"); },
         -1},
        // The block without a "Name" is passed over; the "Name" need not come first.
        {"after a nameless block",
         [](const Tree &t) { return GetNamedPinnacleStructure(t, "Beam", "PA"); }, 6},
        {"no such name", [](const Tree &t) { return GetNamedPinnacleStructure(t, "Beam", "RAO"); },
         -1},
        {"null list", [](const Tree &) { return GetNamedPinnacleStructure(nullptr, "Beam", "AP"); },
         -1},
    };
    // GetPinnacleStructure returns the first tag match only if that match is a block.
    // GetNamedPinnacleStructure passes over any block whose first Name differs or that has no
    // Name, wherever the Name sits in the block.
    for (const auto &c : cases)
        EXPECT_EQ(Position(c.query(tree)), c.expected) << c.what;
}

TEST_F(PinnacleQueries, FirstOfTwoBlocksWithTheSameName)
{
    const Tree twins = Parse("Beam ={\n  Name = \"AP\";\n  Weight = 1;\n};\n"
                             "Beam ={\n  Name = \"AP\";\n  Weight = 2;\n};\n");
    ASSERT_TRUE(twins);
    // When two blocks share both tag and Name, the first one is returned, as its Weight of 1
    // shows.
    EXPECT_EQ(GetStructureDatum(GetNamedPinnacleStructure(twins, "Beam", "AP"), "Weight"), "1");
}

TEST_F(PinnacleQueries, DatumBySlashPath)
{
    const struct
    {
        const char *path;
        const char *expected;
    } cases[] = {
        {"Gantry", "90"},
        {"Trial/Value", "8"},
        {"trial/inner/value", "7"},
        // The first Trial lacks it, so the search goes on into the second.
        {"Trial/Other", "1"},
        {"Points[]/Raw", "1, 2,"},
        // A block start is only ever a prefix.
        {"Trial", ""},
        {"Trial/Inner", ""},
        {"", ""},
        {"Trial/Missing", ""},
    };
    // A path must end at a plain value or a raw line. When the first block with a tag lacks the
    // rest of the path, the search goes on through later blocks with that tag.
    for (const auto &c : cases) {
        // Seeding gPDEvalue with "stale" shows that the search overwrites it with each result,
        // including empty ones.
        gPDEvalue = QStringLiteral("stale");
        const QString found = FindPinnacleDatum(tree, QString::fromLatin1(c.path));
        EXPECT_EQ(found, QString::fromLatin1(c.expected)) << c.path;
        EXPECT_EQ(gPDEvalue, QString::fromLatin1(c.expected)) << c.path;
        // Whatever the outcome, the search must leave its block stack empty.
        EXPECT_TRUE(gPDEStack.empty()) << c.path;
    }
}

TEST_F(PinnacleQueries, StrayBlockEndEndsThePathSearch)
{
    const Tree stray = Parse("A = 1;\n}\nB = 2;\n");
    ASSERT_TRUE(stray);
    EXPECT_EQ(FindPinnacleDatum(stray, "A"), "1");
    // A stray "}" at the top level ends the path search before it reaches B, whereas
    // GetStructureDatum scans past it.
    EXPECT_EQ(FindPinnacleDatum(stray, "B"), "");
    EXPECT_EQ(GetStructureDatum(stray, "B"), "2");
}

} // namespace
