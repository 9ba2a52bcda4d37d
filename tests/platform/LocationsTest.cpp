#include "platform/Locations.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

TEST(Locations, PreferencesFolderFollowsTheTestEnvironment)
{
    // The test main points XDG_CONFIG_HOME at a temporary folder.
    EXPECT_EQ(PreferencesFolder(), QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).absolutePath());
}

TEST(Locations, BesideApplicationCanBeRedirected)
{
    SetBesideApplicationFolder(QStringLiteral("/tmp/tarsel-beside"));
    EXPECT_EQ(BesideApplicationFolder(), QStringLiteral("/tmp/tarsel-beside"));
    SetBesideApplicationFolder(QString());
    EXPECT_NE(BesideApplicationFolder(), QStringLiteral("/tmp/tarsel-beside"));
}

TEST(Locations, NamesFromDataStayInsideTheirFolder)
{
    EXPECT_EQ(ResolveInsideFolder(QStringLiteral("/data"), QStringLiteral("../../etc/passwd")),
              QStringLiteral("/data/passwd"));
    EXPECT_EQ(ResolveInsideFolder(QStringLiteral("/data"), QStringLiteral("C:\\x\\linac.pct")),
              QStringLiteral("/data/linac.pct"));
    EXPECT_TRUE(ResolveInsideFolder(QStringLiteral("/data"), QStringLiteral("..")).isEmpty());
    EXPECT_TRUE(ResolveInsideFolder(QStringLiteral("/data"), QStringLiteral("dir/")).isEmpty());
}

} // namespace
