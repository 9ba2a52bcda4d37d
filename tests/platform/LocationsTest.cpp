#include "platform/Locations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The settings files go into a folder of Tarsel's own inside the user's configuration folder
// (which the test points at a temporary folder), never loose in it; the folder is created at
// its first use, and a configuration folder where none can be created gives no folder at all.
TEST(Locations, PreferencesFolderIsTarselsOwnFolderCreatedWhenMissing)
{
    QTemporaryDir configHome;
    ASSERT_TRUE(configHome.isValid());
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", configHome.path().toUtf8());
    const QString expected = QDir(configHome.path()).filePath(QStringLiteral("Tarsel"));
    EXPECT_FALSE(QFileInfo::exists(expected));
    EXPECT_EQ(PreferencesFolder(), expected);
    EXPECT_TRUE(QFileInfo(expected).isDir());
    EXPECT_EQ(PreferencesFolder(), expected); // an existing folder is simply used

    // A plain file where the configuration folder should be: no folder can be made under it.
    QFile blocker(QDir(configHome.path()).filePath(QStringLiteral("plain")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("XDG_CONFIG_HOME", blocker.fileName().toUtf8());
    EXPECT_TRUE(PreferencesFolder().isEmpty());
    qputenv("XDG_CONFIG_HOME", saved);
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
