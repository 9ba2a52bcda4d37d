#include "beamdata/CheckSumClass.h"
#include "platform/ScriptedAnswerer.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

QByteArray Digest(char fill)
{
    return QByteArray(16, fill);
}

class CheckSums : public ::testing::Test
{
protected:
    void SetUp() override { RemoveFiles(); }
    void TearDown() override { RemoveFiles(); }

    // The checksum file and the marker of a loss, which would make every later test's digests
    // lost.
    static void RemoveFiles()
    {
        QFile::remove(CheckSumClass::FilePath());
        QFile::remove(CheckSumClass::LostMarkerPath());
        QDir().rmdir(CheckSumClass::LostMarkerPath());
    }

    static QByteArray FileBytes()
    {
        QFile file(CheckSumClass::FilePath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    static void WriteFile(const QByteArray &bytes)
    {
        QFile file(CheckSumClass::FilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // Takes write permission from `folder`; false when that does not stop this user (root).
    static bool MakeReadOnly(const QString &folder)
    {
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        QFile probe(QDir(folder).filePath(QStringLiteral("probe")));
        const bool stopped = !probe.open(QIODevice::WriteOnly);
        probe.remove();
        return stopped;
    }
    static void MakeWritable(const QString &folder)
    {
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
    }
};

TEST_F(CheckSums, UpdateListIgnoresLetterCaseAndKeepsTheFirstName)
{
    CheckSumClass list;
    list.Init();
    list.UpdateList(QStringLiteral("Photon 6 MV.txt"), QString::fromLatin1(Digest('a')));
    list.UpdateList(QStringLiteral("EDW.txt"), QString::fromLatin1(Digest('b')));
    list.UpdateList(QStringLiteral("photon 6 mv.TXT"), QString::fromLatin1(Digest('c')));
    ASSERT_EQ(list.numFiles, 2);
    EXPECT_EQ(list.fileNames[0], QStringLiteral("Photon 6 MV.txt"));
    EXPECT_EQ(list.GetCheckSum(QStringLiteral("PHOTON 6 MV.TXT")),
              QString::fromLatin1(Digest('c')));
    EXPECT_EQ(list.GetCheckSum(QStringLiteral("other.txt")), QString());

    list.Remove(QStringLiteral("photon 6 mv.txt"));
    list.Remove(QStringLiteral("not listed.txt"));
    EXPECT_EQ(list.fileNames, std::vector<QString>{"EDW.txt"});
    EXPECT_EQ(list.checkSums, std::vector<QString>{QString::fromLatin1(Digest('b'))});
    EXPECT_EQ(list.numFiles, 1);
}

// Files are kept by their paths inside the beam-data folder; a path is stored as it was given,
// "/" and all, and comes back the same.
TEST_F(CheckSums, PathsInsideTheFolderGoAndComeBackWhole)
{
    CheckSumClass list;
    list.Init();
    list.UpdateList(QStringLiteral("Unit A/Photon 6 MV.txt"), QString::fromLatin1(Digest('a')));
    list.UpdateList(QStringLiteral("Unit B/Photon 6 MV.txt"), QString::fromLatin1(Digest('b')));
    list.UpdateList(QStringLiteral("Photon 6 MV.txt"), QString::fromLatin1(Digest('c')));
    ASSERT_EQ(list.numFiles, 3);
    ASSERT_TRUE(list.Save());
    CheckSumClass back;
    ASSERT_TRUE(back.Load());
    EXPECT_EQ(back.fileNames, list.fileNames);
    EXPECT_EQ(back.GetCheckSum(QStringLiteral("unit b/photon 6 mv.txt")),
              QString::fromLatin1(Digest('b')));
}

TEST_F(CheckSums, FileLayoutOfThreeEntries)
{
    CheckSumClass list;
    list.Init();
    // A digest byte above 127 must come back as the same byte.
    list.UpdateList(QStringLiteral("a.txt"), QString::fromLatin1(Digest(char(0xE9))));
    list.UpdateList(QStringLiteral("bb.txt"), QString::fromLatin1(Digest('\0')));
    list.UpdateList(QStringLiteral("Ünit.txt"), QString::fromLatin1(Digest('z')));
    ASSERT_TRUE(list.Save());

    // 4 bytes of count, then per entry 1 + name bytes + 1 + 16: 4 + 23 + 24 + 27 = 78
    // ("Ünit.txt" is 9 bytes in UTF-8).
    const QByteArray bytes = FileBytes();
    ASSERT_EQ(bytes.size(), 78);
    EXPECT_EQ(bytes.left(4), QByteArray::fromHex("00000003"));
    EXPECT_EQ(bytes.mid(4, 1), QByteArray(1, 5));
    EXPECT_EQ(bytes.mid(5, 5), QByteArray("a.txt"));
    EXPECT_EQ(bytes.mid(10, 1), QByteArray(1, 16));
    EXPECT_EQ(bytes.mid(11, 16), Digest(char(0xE9)));
    EXPECT_EQ(bytes.mid(51, 1), QByteArray(1, 9));
    EXPECT_EQ(bytes.mid(52, 9), QStringLiteral("Ünit.txt").toUtf8());

    CheckSumClass back;
    back.Init();
    ASSERT_TRUE(back.Load());
    EXPECT_EQ(back.fileNames, list.fileNames);
    EXPECT_EQ(back.checkSums, list.checkSums);
    EXPECT_EQ(back.numFiles, 3);
}

TEST_F(CheckSums, ShorterRewriteLeavesNoOldTail)
{
    CheckSumClass list;
    list.Init();
    list.UpdateList(QStringLiteral("a.txt"), QString::fromLatin1(Digest('a')));
    list.UpdateList(QStringLiteral("b.txt"), QString::fromLatin1(Digest('b')));
    ASSERT_TRUE(list.Save());
    CheckSumClass shorter;
    shorter.Init();
    ASSERT_TRUE(shorter.Save());
    EXPECT_EQ(FileBytes(), QByteArray::fromHex("00000000"));
}

TEST_F(CheckSums, MissingFileGivesFalseAndKeepsTheRecord)
{
    CheckSumClass list;
    list.Init();
    list.UpdateList(QStringLiteral("a.txt"), QString::fromLatin1(Digest('a')));
    EXPECT_FALSE(list.Load());
    EXPECT_EQ(list.numFiles, 1);
    // No file is a first start, not a loss: new beam files load without a question.
    EXPECT_FALSE(list.digestsLost);
}

// Every name read back is the name that was written: an entry whose name bytes are not UTF-8
// (they would read as another name and never match their file) is left out and named, and the
// other entries load.
TEST_F(CheckSums, NameThatIsNotUtf8IsLeftOutAndNamed)
{
    QByteArray bytes = QByteArray::fromHex("00000002");
    bytes += QByteArray(1, 3) + QByteArray("a\xFF\xFE") + QByteArray(1, 16) + Digest('a');
    bytes += QByteArray(1, 5) + QByteArray("b.txt") + QByteArray(1, 16) + Digest('b');
    WriteFile(bytes);
    ScriptedAnswerer::Scope answers;
    CheckSumClass list;
    list.Init();
    ASSERT_TRUE(list.Load());
    ASSERT_EQ(list.numFiles, 1);
    EXPECT_EQ(list.fileNames[0], QStringLiteral("b.txt"));
    EXPECT_EQ(list.checkSums[0], QString::fromLatin1(Digest('b')));
    ASSERT_EQ(answers->messages.size(), 1u);
    EXPECT_TRUE(answers->messages[0].text.contains(QStringLiteral("VekChecksums")));
    EXPECT_TRUE(answers->messages[0].explanation.contains(QStringLiteral("entry 1 of 2")))
        << answers->messages[0].explanation.toStdString();
    // Its file is not in the record, so it is asked about: it never loads unchecked.
    EXPECT_TRUE(answers->messages[0].explanation.contains(
        QStringLiteral("each is asked about before it loads")))
        << answers->messages[0].explanation.toStdString();
    EXPECT_TRUE(list.readFromFile);
}

// A damaged file of thousands of unreadable entries names the first few and counts the rest,
// so the message stays a message.
TEST_F(CheckSums, ManyUnreadableEntriesAreCountedNotAllNamed)
{
    constexpr int kEntries = 1000;
    QByteArray bytes = QByteArray::fromHex("000003e8");
    for (int i = 0; i < kEntries; ++i)
        bytes += QByteArray(1, 3) + QByteArray("a\xFF\xFE") + QByteArray(1, 16) + Digest('a');
    WriteFile(bytes);
    ScriptedAnswerer::Scope answers;
    CheckSumClass list;
    list.Init();
    ASSERT_TRUE(list.Load());
    EXPECT_EQ(list.numFiles, 0);
    ASSERT_EQ(answers->messages.size(), 1u);
    const QString explanation = answers->messages[0].explanation;
    EXPECT_TRUE(explanation.contains(QStringLiteral("entry 10 of 1000")));
    EXPECT_FALSE(explanation.contains(QStringLiteral("entry 11 of 1000")));
    EXPECT_TRUE(explanation.contains(QChar(0x2026) + QStringLiteral(" and 990 more")))
        << explanation.toStdString();
    EXPECT_LT(explanation.size(), 1000);
}

// A name is never cut to fit its length byte (the cut name would be another file's): a name of
// 255 bytes is kept whole, a longer one is left out of the file and named in a message.
TEST_F(CheckSums, NameLongerThanItsLengthByteIsLeftOutNotCut)
{
    ScriptedAnswerer::Scope answers;
    const QString fits = QString(255, QLatin1Char('a'));
    const QString tooLong = QString(128, QChar(0xE9)); // 256 bytes in UTF-8
    CheckSumClass list;
    list.Init();
    list.UpdateList(fits, QString::fromLatin1(Digest('f')));
    list.UpdateList(tooLong, QString::fromLatin1(Digest('t')));
    list.UpdateList(QStringLiteral("c.txt"), QString::fromLatin1(Digest('c')));
    ASSERT_TRUE(list.Save());
    ASSERT_EQ(answers->messages.size(), 1u);
    EXPECT_EQ(answers->messages[0].text, QStringLiteral("The checksum file ") +
                                             CheckSumClass::FilePath() +
                                             QStringLiteral(" cannot keep every digest"));
    // The name is quoted by its first 80 characters, as every message quotes a file's text.
    EXPECT_TRUE(answers->messages[0].explanation.contains(tooLong.left(80) + QChar(0x2026)));
    // The load's end and Quit write the record again: the same names are not said again.
    ASSERT_TRUE(list.Save());
    EXPECT_EQ(answers->messages.size(), 1u);

    CheckSumClass back;
    back.Init();
    ASSERT_TRUE(back.Load());
    EXPECT_EQ(back.fileNames, (std::vector<QString>{fits, QStringLiteral("c.txt")}));
    EXPECT_EQ(back.GetCheckSum(fits), QString::fromLatin1(Digest('f')));
    EXPECT_EQ(back.GetCheckSum(tooLong), QString());
}

// A checksum file that cannot be written is reported by name (the main window's close writes
// it and goes on); nothing is half-written.
TEST_F(CheckSums, FailedSaveIsReportedByName)
{
    ScriptedAnswerer::Scope answers;
    ASSERT_TRUE(QDir().mkpath(CheckSumClass::FilePath())); // a folder where the file belongs
    CheckSumClass list;
    list.Init();
    EXPECT_FALSE(list.Save());
    QDir().rmdir(CheckSumClass::FilePath());
    ASSERT_EQ(answers->messages.size(), 1u);
    EXPECT_TRUE(answers->messages[0].text.contains(CheckSumClass::FilePath()));
}

// A Preferences folder in which no checksum file can be created keeps no digest, as one that
// cannot be created: the first save (the start's) loses the digests and says so once, naming
// the folder; the saves after it (the load's end, Quit) neither write nor say more.
TEST_F(CheckSums, FileThatCannotBeCreatedLosesTheDigestsSaidOnce)
{
    const QString folder = QFileInfo(CheckSumClass::FilePath()).absolutePath();
    struct Way
    {
        const char *name;
        // Stops the write; false when it does not stop this user.
        std::function<bool()> block;
        std::function<void()> unblock;
    };
    const Way ways[] = {
        // A link where the file belongs, to a folder that does not exist: stops root too.
        {"a link to nowhere in the file's place",
         [&] {
             return QFile::link(QDir(folder).filePath(QStringLiteral("absent/VekChecksums")),
                                CheckSumClass::FilePath());
         },
         [] { QFile::remove(CheckSumClass::FilePath()); }},
        // A folder without write permission: stops every user but root.
        {"a folder that cannot be written", [&] { return MakeReadOnly(folder); },
         [&] { MakeWritable(folder); }},
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        if (!way.block()) {
            way.unblock();
            continue; // running with rights that ignore folder permissions
        }
        ScriptedAnswerer::Scope answers;
        CheckSumClass list;
        list.Init();
        const bool loaded = list.Load(); // no file yet: a first start
        const bool lostBefore = list.digestsLost;
        const bool saved = list.Save();
        list.UpdateList(QStringLiteral("a.txt"), QString::fromLatin1(Digest('a')));
        const bool ended = list.EndLoss();
        const bool savedAtQuit = list.Save();
        way.unblock();

        EXPECT_FALSE(loaded);
        EXPECT_FALSE(lostBefore);
        EXPECT_FALSE(saved);
        EXPECT_TRUE(list.digestsLost);
        EXPECT_TRUE(list.lossCause.contains(folder)) << list.lossCause.toStdString();
        ASSERT_EQ(answers->messages.size(), 1u) << answers->Texts().join(" | ").toStdString();
        EXPECT_TRUE(answers->messages[0].text.contains(folder));
        EXPECT_TRUE(answers->messages[0].explanation.contains(
            QStringLiteral("changes to beam-data files cannot be detected")))
            << answers->messages[0].explanation.toStdString();
        EXPECT_FALSE(ended);
        EXPECT_FALSE(savedAtQuit);
        EXPECT_FALSE(QFileInfo::exists(CheckSumClass::FilePath()));
    }
}

// A checksum file that was read but cannot be written over (a Preferences folder made read-only
// after it was written) is said once in a run, naming the file, its cause and that the files
// accepted are asked about again; the saves after it (the load's end, Quit) neither write nor say
// more. The record read stays read: a file it does not hold is still asked about.
TEST_F(CheckSums, FileThatCannotBeWrittenOverIsSaidOncePerRun)
{
    const QString folder = QFileInfo(CheckSumClass::FilePath()).absolutePath();
    struct Way
    {
        const char *name;
        // Stops the write once the file was read; false when it does not stop this user.
        std::function<bool()> block;
        std::function<void()> unblock;
    };
    const Way ways[] = {
        // A folder where the file was: stops root too.
        {"a folder in the file's place",
         [] {
             return QFile::remove(CheckSumClass::FilePath()) &&
                    QDir().mkdir(CheckSumClass::FilePath());
         },
         [] { QDir().rmdir(CheckSumClass::FilePath()); }},
        // A folder without write permission: stops every user but root.
        {"a folder that cannot be written", [&] { return MakeReadOnly(folder); },
         [&] {
             MakeWritable(folder);
             QFile::remove(CheckSumClass::FilePath());
         }},
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        WriteFile(QByteArray::fromHex("00000000"));
        ScriptedAnswerer::Scope answers;
        CheckSumClass list;
        list.Init();
        const bool loaded = list.Load();
        if (!way.block()) {
            way.unblock();
            continue; // running with rights that ignore folder permissions
        }
        list.UpdateList(QStringLiteral("a.txt"), QString::fromLatin1(Digest('a')));
        const bool saved = list.Save();
        const bool savedAtQuit = list.Save();
        const bool savedAgain = list.Save();
        way.unblock();

        EXPECT_TRUE(loaded);
        EXPECT_TRUE(list.readFromFile);
        EXPECT_FALSE(list.digestsLost);
        EXPECT_FALSE(saved);
        EXPECT_FALSE(savedAtQuit);
        EXPECT_FALSE(savedAgain);
        ASSERT_EQ(answers->messages.size(), 1u) << answers->Texts().join(" | ").toStdString();
        EXPECT_EQ(answers->messages[0].text,
                  QStringLiteral("Tarsel could not write ") + CheckSumClass::FilePath());
        EXPECT_TRUE(answers->messages[0].explanation.contains(
            QStringLiteral("asked about again at every start")))
            << answers->messages[0].explanation.toStdString();
    }
}

// A disk without room for the record (a file-size limit of 0) still lets an empty file be made:
// that proves nothing. The record cannot be kept there, and the system's cause is said once,
// before the questions it explains; with room again, it can.
TEST_F(CheckSums, ADiskWithoutRoomForTheRecordCannotKeepIt)
{
    WriteFile(QByteArray::fromHex("00000000"));
    ScriptedAnswerer::Scope answers;
    CheckSumClass list;
    list.Init();
    ASSERT_TRUE(list.Load());
    list.UpdateList(QStringLiteral("a.txt"), QString::fromLatin1(Digest('a')));
    {
        const FileSizeLimit full(0);
        ASSERT_TRUE(full.Set());
        EXPECT_FALSE(list.CanKeepRecord());
        list.SayIfRecordCannotBeKept();
        list.SayIfRecordCannotBeKept();
    }
    ASSERT_EQ(answers->messages.size(), 1u) << answers->Texts().join(" | ").toStdString();
    EXPECT_EQ(answers->messages[0].text,
              QStringLiteral("Tarsel could not write ") + CheckSumClass::FilePath());
    EXPECT_TRUE(answers->messages[0].explanation.startsWith(QStringLiteral("File too large")))
        << answers->messages[0].explanation.toStdString();
    EXPECT_EQ(FileBytes(), QByteArray::fromHex("00000000"));
    // No temporary file is left beside the record.
    EXPECT_EQ(QDir(QFileInfo(CheckSumClass::FilePath()).absolutePath())
                  .entryList({QStringLiteral("VekChecksums*")}, QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("VekChecksums")});

    CheckSumClass roomy;
    roomy.Init();
    ASSERT_TRUE(roomy.Load());
    EXPECT_TRUE(roomy.CanKeepRecord());
}

// A link at the marker's name (to a text of the user's) is no marker: Tarsel writes the marker
// itself, never through a link. It holds no loss, and where a loss must be noted it is not
// written through; the damaged record, then the only trace of the loss, is left as the message
// says until a complete record replaces it. The user's text stays byte for byte, the link too.
TEST_F(CheckSums, ALinkAtTheMarkersNameIsNoMarker)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString notes = QDir(elsewhere.path()).filePath(QStringLiteral("notes.txt"));
    {
        QFile file(notes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("The physicist's own notes.\n");
    }
    ASSERT_TRUE(QFile::link(notes, CheckSumClass::LostMarkerPath()));
    ScriptedAnswerer::Scope answers;

    WriteFile(QByteArray::fromHex("00000000"));
    CheckSumClass good;
    good.Init();
    ASSERT_TRUE(good.Load());
    EXPECT_FALSE(good.digestsLost);

    const QByteArray damaged = QByteArray::fromHex("ffffffff0161017a");
    WriteFile(damaged);
    CheckSumClass list;
    list.Init();
    EXPECT_FALSE(list.Load());
    EXPECT_TRUE(list.digestsLost);
    ASSERT_EQ(answers->messages.size(), 1u) << answers->Texts().join(" | ").toStdString();
    EXPECT_TRUE(answers->messages[0].explanation.contains(
        QStringLiteral("left as it is until every beam-data file has been accepted")))
        << answers->messages[0].explanation.toStdString();
    EXPECT_FALSE(list.Save());
    EXPECT_EQ(FileBytes(), damaged);

    list.UpdateList(QStringLiteral("a.txt"), QString::fromLatin1(Digest('a')));
    ASSERT_TRUE(list.EndLoss());
    EXPECT_TRUE(QFileInfo(CheckSumClass::LostMarkerPath()).isSymLink());
    QFile file(notes);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("The physicist's own notes.\n"));
    CheckSumClass back;
    back.Init();
    ASSERT_TRUE(back.Load());
    EXPECT_FALSE(back.digestsLost);
    EXPECT_EQ(back.GetCheckSum(QStringLiteral("a.txt")), QString::fromLatin1(Digest('a')));
}

// A refused file's loss is noted in a marker beside it, so later runs know of it whatever they
// saved meanwhile; a complete record ends it, written before the marker goes.
TEST_F(CheckSums, LossIsKeptOnDiskUntilACompleteRecordEndsIt)
{
    WriteFile(QByteArray::fromHex("ffffffff0161017a"));
    ScriptedAnswerer::Scope answers;
    CheckSumClass first;
    first.Init();
    EXPECT_FALSE(first.Load());
    EXPECT_TRUE(first.digestsLost);
    EXPECT_TRUE(QFileInfo(CheckSumClass::LostMarkerPath()).isFile());
    // The run accepts one file and quits (another file was answered "Don't load").
    first.UpdateList(QStringLiteral("a.txt"), QString::fromLatin1(Digest('a')));
    ASSERT_TRUE(first.Save());

    CheckSumClass second;
    second.Init();
    ASSERT_TRUE(second.Load());
    EXPECT_TRUE(second.digestsLost);
    EXPECT_FALSE(second.lossCause.isEmpty());
    EXPECT_EQ(second.GetCheckSum(QStringLiteral("a.txt")), QString::fromLatin1(Digest('a')));
    second.UpdateList(QStringLiteral("b.txt"), QString::fromLatin1(Digest('b')));
    ASSERT_TRUE(second.EndLoss());
    EXPECT_FALSE(second.digestsLost);
    EXPECT_FALSE(QFileInfo::exists(CheckSumClass::LostMarkerPath()));

    CheckSumClass third;
    third.Init();
    ASSERT_TRUE(third.Load());
    EXPECT_FALSE(third.digestsLost);
    EXPECT_EQ(third.numFiles, 2);
    EXPECT_EQ(answers->messages.size(), 1u); // the damage, once
}

// When the marker cannot be written either, the message says so, and the refused file itself
// keeps the loss: it is not written over until a complete record replaces it.
TEST_F(CheckSums, LossThatCannotBeNotedKeepsTheRefusedFile)
{
    const QByteArray damaged = QByteArray::fromHex("ffffffff0161017a");
    WriteFile(damaged);
    ASSERT_TRUE(QDir().mkpath(CheckSumClass::LostMarkerPath())); // a folder where it belongs
    ScriptedAnswerer::Scope answers;
    CheckSumClass list;
    list.Init();
    EXPECT_FALSE(list.Load());
    EXPECT_TRUE(list.digestsLost);
    ASSERT_EQ(answers->messages.size(), 1u);
    EXPECT_TRUE(answers->messages[0].explanation.contains(CheckSumClass::LostMarkerPath()))
        << answers->messages[0].explanation.toStdString();

    list.UpdateList(QStringLiteral("a.txt"), QString::fromLatin1(Digest('a')));
    EXPECT_FALSE(list.Save());
    EXPECT_EQ(FileBytes(), damaged);
    CheckSumClass next;
    next.Init();
    EXPECT_FALSE(next.Load());
    EXPECT_TRUE(next.digestsLost);

    ASSERT_TRUE(list.EndLoss());
    EXPECT_FALSE(list.digestsLost);
    CheckSumClass back;
    back.Init();
    ASSERT_TRUE(back.Load());
    EXPECT_EQ(back.GetCheckSum(QStringLiteral("a.txt")), QString::fromLatin1(Digest('a')));
}

// Damaged files are refused whole: the record keeps what it held and a message names the file.
struct DamagedChecksumCase
{
    const char *name;
    QByteArray bytes;
    bool accepted;
    int entries;
};

class CheckSumFile : public CheckSums, public ::testing::WithParamInterface<DamagedChecksumCase>
{
};

TEST_P(CheckSumFile, IsReadOnlyWhenWhole)
{
    const DamagedChecksumCase &c = GetParam();
    WriteFile(c.bytes);
    ScriptedAnswerer::Scope answers;
    CheckSumClass list;
    list.Init();
    list.UpdateList(QStringLiteral("kept.txt"), QString::fromLatin1(Digest('k')));
    EXPECT_EQ(list.Load(), c.accepted);
    EXPECT_EQ(list.numFiles, c.entries);
    // A refused file leaves the record unable to vouch for a file it does not list.
    EXPECT_EQ(list.digestsLost, !c.accepted);
    if (c.accepted) {
        EXPECT_TRUE(answers->messages.empty());
    } else {
        ASSERT_EQ(answers->messages.size(), 1u);
        EXPECT_TRUE(answers->messages[0].text.contains(QStringLiteral("VekChecksums")));
        EXPECT_EQ(list.fileNames[0], QStringLiteral("kept.txt"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    CheckSums, CheckSumFile,
    ::testing::Values(
        DamagedChecksumCase{"ZeroCount", QByteArray::fromHex("00000000"), true, 0},
        // A negative count is refused like a too large one, not read as an empty record that
        // would let every changed beam file load without a question.
        DamagedChecksumCase{"MinusOneCount", QByteArray::fromHex("ffffffff0161017a"), false, 1},
        DamagedChecksumCase{"SmallestCount", QByteArray::fromHex("800000000161017a"), false, 1},
        DamagedChecksumCase{"RandomBytes", QByteArray::fromHex("d3a91c07e5b2"), false, 1},
        // One entry "a" with a 1-byte digest, then a byte after the last entry, which the writer
        // never leaves: the count no longer describes the file.
        DamagedChecksumCase{"TrailingBytes", QByteArray::fromHex("000000010161017aff"), false, 1},
        // A count lowered by damage (2 to 1) reads the first entry and leaves the second, whose
        // file would then load as new, unasked: 4 + 3 + 3 bytes, the second entry unread.
        DamagedChecksumCase{"CountLoweredBelowItsEntries",
                            QByteArray::fromHex("000000010161017a0162017a"), false, 1},
        // A count of 0 before whole entries reads as an empty record.
        DamagedChecksumCase{"ZeroCountBeforeEntries",
                            QByteArray::fromHex("000000000161017a0162017a"), false, 1},
        // A record of 531 bytes (ten entries of paths about 35 bytes long) in a disk block
        // zeroed whole: a count of 0 and 527 bytes more.
        DamagedChecksumCase{"ZeroedBlock", QByteArray(531, '\0'), false, 1},
        DamagedChecksumCase{"HugeCount", QByteArray::fromHex("7fffffff0161017a"), false, 1},
        DamagedChecksumCase{"EntryPastTheEnd", QByteArray::fromHex("000000020161017a0162"), false,
                            1},
        DamagedChecksumCase{"ShortCount", QByteArray::fromHex("0000"), false, 1}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
