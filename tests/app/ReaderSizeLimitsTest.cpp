// Every reader of a file that comes from the user or from a folder has a size limit in
// proportion to what its file can hold: a larger file is refused before it is read, with a
// message naming the file, and changes nothing; a file at the limit is not refused for its size,
// and however short its lines or entries, reading it stays within a few times the limit.

#include "core/DatabaseState.h"
#include "core/SettingsState.h"
#include "core/TreatmentUnitsState.h"

#include "beamdata/CheckSumClass.h"
#include "blocks/BlockFile.h"
#include "blocks/MLCFile.h"
#include "core/PrefsClass.h"
#include "database/ListStorage.h"
#include "database/NamedValueClass.h"
#include "database/NamedValueListClass.h"
#include "database/PersonClass.h"
#include "database/PersonsListClass.h"
#include "database/StaffListLoading.h"
#include "planimport/PinnacleElementList.h"
#include "planimport/PinnacleFileSyntax.h"
#include "platform/BigEndianStream.h"
#include "platform/Locations.h"
#include "platform/ScriptedAnswerer.h"
#include "settings/PreferenceFile.h"
#include "settings/PrintSettingsFile.h"
#include "settings/SettingsFolder.h"
#include "settings/WindowsStateClass.h"
#include "settings/WindowsStatesFile.h"
#include "support/KnownReaderGlobals.h"
#include "support/PeakMemory.h"
#include "support/TestWorld.h"
#include "ui/kit/FormFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Reading a file at its limit takes at most this many times the limit, and a little more for
// the allocator's own pages.
constexpr qint64 kMemoryFactor = 4;
constexpr qint64 kMemorySlackBytes = qint64(2) << 20;

// A file of `bytes` bytes made of one-character lines under `header`.
QByteArray ShortLines(const QByteArray &header, qint64 bytes)
{
    QByteArray file = header;
    file += QByteArray("1\n").repeated(qsizetype((bytes - file.size()) / 2));
    if (file.size() < bytes)
        file += '\n';
    return file;
}

class ReaderSizeLimits : public ::testing::Test
{
protected:
    // One reader the program has for a user's file.
    struct Reader
    {
        const char *name;
        FileLimits limits;
        // Where the reader finds its file.
        std::function<QString()> path;
        // Runs the reader on its file: the texts the user was shown, or that the reader gave
        // its caller to show.
        std::function<QStringList()> read;
        // What the reader fills, as text; the same before and after a refusal.
        std::function<QString()> state;
        // A file of exactly the given size made of the reader's shortest lines or entries.
        std::function<QByteArray(qint64)> shortest;
    };

    void SetUp() override
    {
        ASSERT_TRUE(folders.IsValid());
        ASSERT_TRUE(dir.isValid());
    }

    // The messages shown since the last call, title and explanation each.
    QStringList Shown() { return ShownMessages(answers); }

    QString InFolder(const QString &folder, const QString &name)
    {
        QDir().mkpath(folder);
        return QDir(folder).filePath(name);
    }

    std::vector<Reader> Readers()
    {
        const QString local = dir.path();
        const auto lines = [](const char *header) {
            return [header](qint64 bytes) { return ShortLines(header, bytes); };
        };
        return {
            {"block file", kBlockFileLimits,
             [=, this] { return QDir(local).filePath("shape.blk"); },
             [=, this] {
                 QStringList lines;
                 if (!ReadBlockFileLines(QDir(local).filePath("shape.blk"), lines))
                     return Shown();
                 NormalizedShape shape;
                 QString error;
                 ParseBlockFile(lines, shape, error);
                 return Shown() << error;
             },
             nullptr,
             // The point line's fields are the shortest: a count and nothing but TABs.
             [](qint64 bytes) {
                 const QByteArray head("VekBlock\n10000");
                 return head + QByteArray(qsizetype(bytes) - head.size() - 1, '\t') + '\n';
             }},
            {"MLC file", kMLCFileLimits, [=, this] { return QDir(local).filePath("leaves.mlc"); },
             [=, this] {
                 QStringList lines;
                 if (!ReadMLCFileLines(QDir(local).filePath("leaves.mlc"), lines))
                     return Shown();
                 MLCFieldShape shape;
                 QString error;
                 ReadMLCField(lines, 0, shape, error);
                 return Shown() << error;
             },
             nullptr, lines("File Rev = H\n")},
            {"planning file",
             {"a planning file", PinnacleParseLimits().maxBytes, PinnacleParseLimits().maxLines},
             [=, this] { return QDir(local).filePath("Patient"); },
             [=, this] {
                 PinnacleElementList root;
                 QString error;
                 ParsePinnacleFile(QDir(local).filePath("Patient"), root, error);
                 return Shown() << error;
             },
             nullptr,
             lines("")},
            {"form file", kFormFileLimits,
             [=, this] { return QDir(local).filePath("Window.form"); },
             [=, this] {
                 try {
                     ReadForm(QDir(local).filePath("Window.form"), {});
                 } catch (const FormError &error) {
                     return Shown() << QString::fromStdString(error.what());
                 }
                 return Shown();
             },
             nullptr, lines("")},
            {"staff list", kListFileLimits,
             [=, this] {
                 return InFolder(QDir(UserDataFolderPath()).filePath("VekStaff"), "VekDoctors.txt");
             },
             [=, this] {
                 LoadDoctors();
                 return Shown();
             },
             [] {
                 QStringList names;
                 for (const auto &person : gDoctors->persons)
                     names << person->name;
                 return names.join('|') + QString::number(gDoctors->numPersons);
             },
             lines("Vek Names\n")},
            {"field-label list", kListFileLimits,
             [=, this] {
                 return InFolder(QDir(UserDataFolderPath()).filePath("VekData"),
                                 "VekFieldLabels.txt");
             },
             [=, this] {
                 LoadFieldLabels();
                 return Shown();
             },
             [] {
                 QStringList names;
                 for (const auto &item : gFieldLabels->items)
                     names << item->name;
                 return names.join('|') + QString::number(gFieldLabels->numItems);
             },
             lines("Vek NamedValueList\n")},
            {"preferences", kPreferenceFileLimits,
             [] { return SettingsFilePath(QStringLiteral("VekPrefs")); },
             [=, this] {
                 LoadPreferences();
                 return Shown();
             },
             [] { return QString::number(gPrefs->RxDose); }, lines("")},
            {"window states", kWindowsStatesFileLimits,
             [] { return SettingsFilePath(QStringLiteral("VekWindowsStates")); },
             [=, this] {
                 LoadWindowsStates();
                 return Shown();
             },
             [] { return QString::number(gWindowsStates->VekWndwTop); }, lines("")},
            {"print settings", kPrintSettingsFileLimits,
             [] { return SettingsFilePath(QStringLiteral("VekPrint")); },
             [=, this] {
                 LoadPrintSettings();
                 return Shown();
             },
             [] { return gPrintSettings; }, lines("Tarsel print setup 1\n")},
            {"checksum file", kCheckSumFileLimits, [] { return CheckSumClass::FilePath(); },
             [=, this] {
                 gCheckSums->Load();
                 return Shown();
             },
             [] {
                 return QStringList(gCheckSums->fileNames.begin(), gCheckSums->fileNames.end())
                     .join('|');
             },
             // The shortest entries: an empty name and an empty digest, two bytes each.
             [](qint64 bytes) {
                 BigEndianWriter writer;
                 writer.WriteInt32(int32_t((bytes - 4) / 2));
                 writer.WriteBytes(QByteArray(qsizetype(bytes) - 4, '\0'));
                 return writer.Bytes();
             }},
        };
    }

    UserFolders folders;
    QTemporaryDir dir;
    ScriptedAnswerer::Scope answers;
    KnownReaderGlobals known;
};

// One byte over the limit: refused before a byte is read, with the file named and the cause,
// and what the reader fills keeps what it held. The file is sparse: its size is over the limit
// without its bytes being written.
TEST_F(ReaderSizeLimits, AFileOneByteOverItsLimitIsRefusedUnreadNamingIt)
{
    for (const Reader &reader : Readers()) {
        SCOPED_TRACE(reader.name);
        const QString path = reader.path();
        ASSERT_FALSE(path.isEmpty());
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_TRUE(file.resize(reader.limits.maxBytes + 1));
        }
        const QString before = reader.state ? reader.state() : QString();
        const QString shown = reader.read().join('\n');
        EXPECT_TRUE(shown.contains(QDir::toNativeSeparators(path))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("larger than"))) << shown.toStdString();
        if (reader.state) {
            EXPECT_EQ(reader.state(), before);
        }
        QFile::remove(path);
    }
}

// At the limit, of the shortest lines or entries the reader knows, and of as many of them as
// its line limit lets through: never refused for its size, and read (or refused for what it
// holds) within a few times the limit, where one text or record per line took some forty times
// the file.
TEST_F(ReaderSizeLimits, AFileAtItsLimitOfShortLinesIsReadWithinBoundedMemory)
{
    for (const Reader &reader : Readers()) {
        std::vector<std::pair<const char *, QByteArray>> files = {
            {"at the size limit", reader.shortest(reader.limits.maxBytes)}};
        if (reader.limits.maxLines > 0)
            files.emplace_back("at the line limit", reader.shortest(2 * reader.limits.maxLines));
        for (const auto &[what, bytes] : files) {
            SCOPED_TRACE(std::string(reader.name) + ", " + what);
            ASSERT_LE(bytes.size(), reader.limits.maxBytes);
            const QString path = reader.path();
            {
                QFile file(path);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                ASSERT_EQ(file.write(bytes), bytes.size());
            }
            QStringList shown;
            const qint64 peak = PeakMemoryGrowth([&] { shown = reader.read(); });
            ASSERT_GE(peak, 0) << "the peak memory cannot be measured";
            EXPECT_FALSE(shown.join('\n').contains(QStringLiteral("larger than")))
                << shown.join('\n').toStdString();
            EXPECT_LE(peak, kMemoryFactor * reader.limits.maxBytes + kMemorySlackBytes)
                << "a file of " << bytes.size() << " bytes took " << peak << " bytes";
            RecordProperty(std::string(reader.name) + ", " + what + ", peak bytes",
                           std::to_string(peak));
            QFile::remove(path);
        }
    }
}

} // namespace
