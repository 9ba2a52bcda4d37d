/*
 * Checks the four file types after Init: their names, the open-dialog filter built from a name and
 * its extensions, the Mac type and creator all share, and which paths each type matches by
 * extension.
 */
#include "ui/commands/VekFileTypes.h"

#include <gtest/gtest.h>

TEST(FileTypes, FourTypesWithTheirExtensions)
{
    VekFileTypes::Init();
    const QList<FileType> all = VekFileTypes::All();
    ASSERT_EQ(all.size(), 4);
    EXPECT_EQ(all[0].name, "text/plain");
    EXPECT_EQ(all[3].name, "text/patient");
    // The filter lists every extension of the type, in order, after its name.
    EXPECT_EQ(VekFileTypes::BLOCK().DialogFilter(), "text/block (*.blk *.blok *.block)");
    EXPECT_EQ(VekFileTypes::MLC().DialogFilter(), "text/mlc (*.mlc)");
    for (const FileType &type : all) {
        EXPECT_EQ(type.macType, "TEXT");
        EXPECT_EQ(type.macCreator, all[0].macCreator);
    }
    const struct
    {
        const char *path;
        bool block, mlc, text;
    } cases[] = {{"a/b/Unknown.blk", true, false, false}, {"x.BLOK", true, false, false},
                 {"x.block", true, false, false},         {"leaves.mlc", false, true, false},
                 {"beam.txt", false, false, true},        {"beam.text", false, false, true},
                 {"noext", false, false, false},          {"x.blk.bak", false, false, false}};
    // As the cases show, matching ignores folders and letter case, and only the last extension
    // counts, so "x.blk.bak" and "noext" match no type.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(VekFileTypes::BLOCK().Matches(c.path), c.block);
        EXPECT_EQ(VekFileTypes::MLC().Matches(c.path), c.mlc);
        EXPECT_EQ(all[0].Matches(c.path), c.text);
    }
}
