// The one reader of the staff and field-label list files: which lines are entries, and a file
// with the wrong first line refused before anything is handed over; and the one writer, which
// writes through a link only to a file read as a list.

#include "database/ListStorage.h"
#include "platform/Locations.h"
#include "platform/ScriptedAnswerer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

struct EntriesCase
{
    const char *what;
    const char *text;
    bool accepted;
    QList<QStringList> entries;
};

} // namespace

TEST(ListEntries, OneEntryPerLineThatIsNeitherCommentNorBlank)
{
    const EntriesCase cases[] = {
        {"fields split at TABs, empty fields kept",
         "Vek Names\nLee\ttrue\t\tlee@x\nKim\n",
         true,
         {{"Lee", "true", "", "lee@x"}, {"Kim"}}},
        {"header in other letter case, CR LF line ends", "VEK NAMES\r\nLee\r\n", true, {{"Lee"}}},
        {"comments and blank lines are no entries",
         "Vek Names\n// staff\n\n   \n\t\nLee\n",
         true,
         {{"Lee"}}},
        {"a line with a leading blank is an entry", "Vek Names\n Lee\n", true, {{" Lee"}}},
        {"header alone", "Vek Names\n", true, {}},
        {"wrong header", "Names\nLee\n", false, {}},
        {"empty file", "", false, {}},
    };
    for (const EntriesCase &c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedAnswerer::Scope answers;
        QString text = QString::fromUtf8(c.text);
        QTextStream stream(&text);
        QList<QStringList> entries;
        const bool accepted =
            ReadListEntries(stream, QStringLiteral("Vek Names"), QStringLiteral("Vek names"),
                            QStringLiteral("/lists/names.txt"),
                            [&](const QStringList &fields) { entries << fields; });
        EXPECT_EQ(accepted, c.accepted);
        EXPECT_EQ(entries, c.entries);
        // A refused file beeps once and says which file and which first line it needed.
        EXPECT_EQ(answers->beeps, c.accepted ? 0 : 1);
        EXPECT_EQ(answers->Texts(),
                  c.accepted ? QStringList()
                             : QStringList{QStringLiteral(
                                   "The Vek names file appears to be damaged. The first line of "
                                   "\"/lists/names.txt\" is not \"Vek Names\"; the list was left "
                                   "as it was.")});
    }
}

// A list file of the user's data folder behind a link is saved through the link only once the
// file it leads to was read as a list: before, the save is refused, says why, and leaves the
// user's text as it was; after, the save writes the list there and keeps the link.
TEST(ListFile, IsSavedThroughALinkOnlyOnceReadAsAList)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    ASSERT_TRUE(CreateUserListFolders());
    const QString name = QStringLiteral("Linked names.txt");
    const QString link =
        QDir(UserDataFolderPath()).filePath(QString::fromLatin1(kStaffFolderName) + u'/' + name);
    const QString target = elsewhere.filePath(QStringLiteral("notes.txt"));
    auto write = [](const QString &path, const QByteArray &bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    };
    auto bytesOf = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    write(target, "Shopping: film badges, phantom tape.\n");
    QFile::remove(link);
    ASSERT_TRUE(QFile::link(target, link));

    {
        ScriptedAnswerer::Scope answers;
        EXPECT_FALSE(SaveListFile(QString::fromLatin1(kStaffFolderName), name,
                                  QStringLiteral("Vek Names\nLee\n")));
        ASSERT_EQ(answers->messages.size(), 1u);
        EXPECT_TRUE(answers->messages[0].explanation.contains(
            QStringLiteral("which Tarsel did not read as its own file")))
            << answers->messages[0].explanation.toStdString();
        EXPECT_EQ(bytesOf(target), QByteArray("Shopping: film badges, phantom tape.\n"));
    }

    write(target, "Vek Names\nKim\n");
    QString text;
    QString shownPath;
    ASSERT_TRUE(ReadListFile(QString::fromLatin1(kStaffFolderName), name, text, &shownPath));
    QTextStream stream(&text);
    ASSERT_TRUE(ReadListEntries(stream, QStringLiteral("Vek Names"), QStringLiteral("Vek names"),
                                shownPath, [](const QStringList &) {}));
    EXPECT_TRUE(SaveListFile(QString::fromLatin1(kStaffFolderName), name,
                             QStringLiteral("Vek Names\nKim\nLee\n")));
    EXPECT_EQ(bytesOf(target), QByteArray("Vek Names\nKim\nLee\n"));
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), target);
    QFile::remove(link);
}
