// Every reader of a file that comes from the user or from a folder reads regular files only. A
// named pipe in a file's place is never opened (opening it waits for a writer, and the program
// with it), and a link to a device such as /dev/zero is never read (it never ends): each is
// refused with a message naming the file and what it is, and what the reader fills keeps what
// it held.

#include "core/DatabaseState.h"
#include "core/PatientState.h"
#include "core/SettingsState.h"
#include "core/TreatmentUnitsState.h"

#include "beamdata/BeamDataLoading.h"
#include "beamdata/CheckSumClass.h"
#include "blocks/BlockFile.h"
#include "blocks/MLCFile.h"
#include "core/MachineClass.h"
#include "core/PrefsClass.h"
#include "database/NamedValueClass.h"
#include "database/NamedValueListClass.h"
#include "database/PersonClass.h"
#include "database/PersonsListClass.h"
#include "database/StaffListLoading.h"
#include "document/PatientClass.h"
#include "document/PatientCommands.h"
#include "planimport/PinnacleElementList.h"
#include "planimport/PinnacleFileSyntax.h"
#include "platform/Locations.h"
#include "platform/ScriptedAnswerer.h"
#include "settings/PreferenceFile.h"
#include "settings/PrintSettingsFile.h"
#include "settings/SettingsFolder.h"
#include "settings/WindowsStateClass.h"
#include "settings/WindowsStatesFile.h"
#include "support/KnownReaderGlobals.h"
#include "support/PeakMemory.h"
#include "support/PipeWriter.h"
#include "support/TestWorld.h"
#include "ui/kit/FormFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

namespace {

// However a refused entry was made, turning it down takes no more memory than this: it is never
// read, where /dev/zero read whole took gigabytes.
constexpr qint64 kRefusalMemoryBytes = qint64(16) << 20;

class ReaderFileKinds : public ::testing::Test
{
protected:
    // One reader the program has for a user's file.
    struct Reader
    {
        const char *name;
        // Where the reader finds its file.
        std::function<QString()> path;
        // How the reader's messages name that file.
        std::function<QString()> named;
        // Runs the reader on its file: the texts the user was shown, or that the reader gave
        // its caller to show.
        std::function<QStringList()> read;
        // What the reader fills, as text; the same before and after a refusal.
        std::function<QString()> state;
    };

    // What stands in a file's place.
    struct Kind
    {
        const char *name;
        const char *said; // how the message names it
        bool pipe;
        std::function<bool(const QString &)> make;
    };

    void SetUp() override
    {
        ASSERT_TRUE(folders.IsValid());
        ASSERT_TRUE(dir.isValid());
        StartWithoutBeamData();
        StartNewPatient();
        gPatients[0]->fileName = dir.filePath("current.vek");
        gPatients[0]->name = QStringLiteral("Unsaved, Patient");
        gPatientFileDirty = true;
        known.emplace();
        gPrefs->beamDataFolder = dir.filePath("Beam Data");
    }

    void TearDown() override
    {
        known.reset();
        ClearWorld();
    }

    // The messages shown since the last call, title and explanation each.
    QStringList Shown() { return ShownMessages(answers); }

    // `name` inside `folder`, the folder made.
    static QString InFolder(const QString &folder, const QString &name)
    {
        QDir().mkpath(folder);
        return QDir(folder).filePath(name);
    }

    static QString Native(const QString &path) { return QDir::toNativeSeparators(path); }

    std::vector<Reader> Readers()
    {
        const QString local = dir.path();
        const QString beamFolder = gPrefs->beamDataFolder;
        const auto inLocal = [local](const char *name) {
            return [local, name] { return QDir(local).filePath(QString::fromLatin1(name)); };
        };
        const auto nativeOf = [](const auto &path) { return [path] { return Native(path()); }; };
        const auto staffList = [] {
            return InFolder(QDir(UserDataFolderPath()).filePath("VekStaff"), "VekDoctors.txt");
        };
        const auto labelList = [] {
            return InFolder(QDir(UserDataFolderPath()).filePath("VekData"), "VekFieldLabels.txt");
        };
        const auto beamFile = [beamFolder] { return InFolder(beamFolder + "/Unit", "Beam.txt"); };
        return {
            {"patient file", inLocal("Patient.vek"), nativeOf(inLocal("Patient.vek")),
             [=, this] {
                 OpenPatientPath(QDir(local).filePath("Patient.vek"));
                 return Shown();
             },
             [] {
                 return gPatients[0]->name + u'|' + gPatients[0]->fileName + u'|' +
                        QString::number(gPatientFileDirty);
             }},
            // The folder's walk at start-up names the entry by its path inside the folder.
            {"beam-data folder", beamFile, [] { return QStringLiteral("Unit/Beam.txt"); },
             [=, this] {
                 std::vector<std::shared_ptr<MachineClass>> machines;
                 LoadBeamData(machines);
                 return Shown();
             },
             [] { return QString::number(gCheckSums->numFiles); }},
            {"beam-data file on its own", beamFile, [] { return QStringLiteral("Beam.txt"); },
             [=, this] {
                 std::vector<std::shared_ptr<MachineClass>> machines;
                 bool validate = true;
                 OpenBeamDataFile(machines, beamFile(), validate);
                 return Shown();
             },
             [] { return QString::number(gCheckSums->numFiles); }},
            {"planning file", inLocal("Patient"), nativeOf(inLocal("Patient")),
             [=, this] {
                 PinnacleElementList root;
                 QString error;
                 ParsePinnacleFile(QDir(local).filePath("Patient"), root, error);
                 return Shown() << error;
             },
             nullptr},
            {"block file", inLocal("shape.blk"), inLocal("shape.blk"),
             [=, this] {
                 QStringList lines;
                 ReadBlockFileLines(QDir(local).filePath("shape.blk"), lines);
                 return Shown();
             },
             nullptr},
            {"MLC file", inLocal("leaves.mlc"), inLocal("leaves.mlc"),
             [=, this] {
                 QStringList lines;
                 ReadMLCFileLines(QDir(local).filePath("leaves.mlc"), lines);
                 return Shown();
             },
             nullptr},
            {"form file", inLocal("Window.form"), inLocal("Window.form"),
             [=, this] {
                 try {
                     ReadForm(QDir(local).filePath("Window.form"), {});
                 } catch (const FormError &error) {
                     return Shown() << QString::fromStdString(error.what());
                 }
                 return Shown();
             },
             nullptr},
            {"staff list", staffList, nativeOf(staffList),
             [=, this] {
                 LoadDoctors();
                 return Shown();
             },
             [] {
                 QStringList names;
                 for (const auto &person : gDoctors->persons)
                     names << person->name;
                 return names.join('|') + QString::number(gDoctors->numPersons);
             }},
            {"field-label list", labelList, nativeOf(labelList),
             [=, this] {
                 LoadFieldLabels();
                 return Shown();
             },
             [] {
                 QStringList names;
                 for (const auto &item : gFieldLabels->items)
                     names << item->name;
                 return names.join('|') + QString::number(gFieldLabels->numItems);
             }},
            {"preferences", [] { return SettingsFilePath(QStringLiteral("VekPrefs")); },
             [] { return Native(SettingsFilePath(QStringLiteral("VekPrefs"))); },
             [=, this] {
                 LoadPreferences();
                 return Shown();
             },
             [] { return QString::number(gPrefs->RxDose); }},
            {"window states", [] { return SettingsFilePath(QStringLiteral("VekWindowsStates")); },
             [] { return Native(SettingsFilePath(QStringLiteral("VekWindowsStates"))); },
             [=, this] {
                 LoadWindowsStates();
                 return Shown();
             },
             [] { return QString::number(gWindowsStates->VekWndwTop); }},
            {"print settings", [] { return SettingsFilePath(QStringLiteral("VekPrint")); },
             [] { return Native(SettingsFilePath(QStringLiteral("VekPrint"))); },
             [=, this] {
                 LoadPrintSettings();
                 return Shown();
             },
             [] { return gPrintSettings; }},
            {"checksum file", [] { return CheckSumClass::FilePath(); },
             [] { return CheckSumClass::FilePath(); },
             [=, this] {
                 gCheckSums->Load();
                 return Shown();
             },
             [] {
                 return QStringList(gCheckSums->fileNames.begin(), gCheckSums->fileNames.end())
                     .join('|');
             }},
        };
    }

    static std::vector<Kind> Kinds()
    {
        return {
            {"named pipe", "a named pipe", true,
             [](const QString &path) {
                 return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
             }},
            {"link to /dev/zero", "a device", false,
             [](const QString &path) { return QFile::link(QStringLiteral("/dev/zero"), path); }},
        };
    }

    UserFolders folders;
    QTemporaryDir dir;
    ScriptedAnswerer::Scope answers;
    // Set after the world starts, which makes fresh globals of its own.
    std::optional<KnownReaderGlobals> known;
};

// Each reader, with a named pipe and then a link to /dev/zero in its file's place: the pipe is
// never opened (a writer on the other end would have served it a line), nothing is read from
// the device, and one message names the file and what it is. What the reader fills is as it
// was: the unsaved patient is still there, unsaved.
TEST_F(ReaderFileKinds, AnEntryThatIsNoRegularFileIsRefusedUnopenedNamingWhatItIs)
{
    for (const Reader &reader : Readers()) {
        for (const Kind &kind : Kinds()) {
            SCOPED_TRACE(std::string(reader.name) + ", " + kind.name);
            const QString path = reader.path();
            QFile::remove(path);
            ASSERT_TRUE(kind.make(path)) << path.toStdString() << ": " << std::strerror(errno);
            const QString before = reader.state ? reader.state() : QString();
            // A writer on the pipe's other end, which a reader that opened the pipe would meet;
            // a link to /dev/zero has none.
            std::optional<PipeWriter> writer;
            if (kind.pipe)
                writer.emplace(path);
            QStringList shown;
            const qint64 peak = PeakMemoryGrowth([&] { shown = reader.read(); });
            if (writer) {
                writer->Stop();
                EXPECT_FALSE(writer->Served()) << "the reader opened the pipe";
            }
            const QString text = shown.join('\n');
            EXPECT_EQ(shown.filter(reader.named()).size(), 1) << text.toStdString();
            EXPECT_TRUE(text.contains(QString::fromLatin1(kind.said))) << text.toStdString();
            if (reader.state) {
                EXPECT_EQ(reader.state(), before);
            }
            ASSERT_GE(peak, 0) << "the peak memory cannot be measured";
            EXPECT_LE(peak, kRefusalMemoryBytes);
            QFile::remove(path);
        }
    }
}

} // namespace
