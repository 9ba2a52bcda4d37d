// Tarsel's own files behind a link: a settings file in the Preferences folder (the checksum
// record, the print settings, the window states, the preferences), or the local database in the
// data folder, replaced by a link to something that is not Tarsel's file. A start
// and a Quit through the real start-up and shut-down read the link's target, refuse it, and must
// leave it as it was, byte for byte: a link to the user's text, to a device, or to nothing.

#include "AppTestSupport.h"
#include "core/DatabaseState.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

// Where a file of Tarsel's lives.
enum class Folder { kPreferences, kData };

struct OwnFile
{
    const char *name;
    Folder folder;
};

const OwnFile kOwnFiles[] = {
    {"VekChecksums", Folder::kPreferences},     {"VekPrint", Folder::kPreferences},
    {"VekWindowsStates", Folder::kPreferences}, {"VekPrefs", Folder::kPreferences},
    {"VekDatabase.sqlite", Folder::kData},
};

// What the link leads to.
enum class Target { kUsersText, kDevice, kNothing };

struct Case
{
    OwnFile file;
    Target target;
};

std::string CaseName(const Case &c)
{
    std::string name = c.file.name;
    name.erase(std::remove(name.begin(), name.end(), '.'), name.end());
    switch (c.target) {
    case Target::kUsersText:
        return name + "_ToTheUsersText";
    case Target::kDevice:
        return name + "_ToADevice";
    case Target::kNothing:
        return name + "_ToNothing";
    }
    return name;
}

// What a file system entry is, for comparing it before and after: its kind, its device number
// (for a device) and its bytes (for a regular file).
struct Entry
{
    bool exists = false;
    mode_t kind = 0;
    dev_t device = 0;
    QByteArray bytes;

    bool operator==(const Entry &other) const
    {
        return exists == other.exists && kind == other.kind && device == other.device &&
               bytes == other.bytes;
    }
};

Entry EntryAt(const QString &path)
{
    Entry entry;
    struct stat status = {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return entry;
    entry.exists = true;
    entry.kind = status.st_mode & S_IFMT;
    entry.device = S_ISCHR(status.st_mode) ? status.st_rdev : 0;
    if (S_ISREG(status.st_mode)) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            entry.bytes = file.readAll();
    }
    return entry;
}

class OwnFileBehindALink : public AppSandbox, public ::testing::WithParamInterface<Case>
{
protected:
    void SetUp() override
    {
        AppSandbox::SetUp();
        ASSERT_TRUE(elsewhere.isValid());
    }

    QString PathOf(const OwnFile &file) const
    {
        const QString name = QString::fromLatin1(file.name);
        return file.folder == Folder::kPreferences ? PrefsPath(name) : DataPath(name);
    }

    // A start with its own main window.
    void Start()
    {
        app.reset();
        delete mainWindow.data();
        answers->messages.clear();
        answers->questions.clear();
        gMachines.clear();
        RunStartup();
    }
    // Quit as the user quits: the Quit command, then the application's close.
    void Quit()
    {
        CommandRouter::Instance().Dispatch(QStringLiteral("FileQuit"), mainWindow);
        app->Event_Close();
    }
    void StartAndQuit()
    {
        Start();
        Quit();
    }

    // A device of the test's own: the null device's numbers, made in the test's folder, so that
    // nothing the program does to it can reach a device of the system. Where devices cannot be
    // made (not root), a named pipe stands for it.
    QString MakeDevice()
    {
        const QString path = elsewhere.filePath(QStringLiteral("device"));
        const QByteArray native = QFile::encodeName(path);
        if (::mknod(native.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0)
            return path;
        EXPECT_EQ(::mkfifo(native.constData(), 0666), 0);
        return path;
    }

    // Replaces the file at `path` by a link to the case's target, made first: the user's text,
    // a device, or nothing, in a folder that exists, where a write through the link would make
    // the file. Answers the target.
    QString LinkToTarget(const QString &path, Target kind)
    {
        QString target;
        switch (kind) {
        case Target::kUsersText:
            target = elsewhere.filePath(QStringLiteral("notes.txt"));
            WriteText(target, "Physics meeting: Thursday.\nCheck the 6 MV output first.\n");
            break;
        case Target::kDevice:
            target = MakeDevice();
            break;
        case Target::kNothing:
            target = elsewhere.filePath(QStringLiteral("moved away.txt"));
            break;
        }
        EXPECT_TRUE(QFile::remove(path));
        EXPECT_TRUE(QFile::link(target, path));
        return target;
    }

    // Every message of the last start and Quit that names `path`.
    QStringList MessagesNaming(const QString &path)
    {
        QStringList said;
        const QString native = QDir::toNativeSeparators(path);
        for (const MessageRequest &message : answers->messages)
            if (message.text.contains(native) || message.explanation.contains(native))
                said << message.text + QStringLiteral(" / ") + message.explanation;
        return said;
    }

    QTemporaryDir elsewhere;
};

TEST_P(OwnFileBehindALink, IsNeverWrittenThroughAndIsNamed)
{
    const Case &c = GetParam();
    // A first start and Quit make every file of Tarsel's.
    StartAndQuit();
    const QString path = PathOf(c.file);
    ASSERT_TRUE(QFileInfo(path).isFile()) << path.toStdString();

    const QString target = LinkToTarget(path, c.target);
    const Entry before = EntryAt(target);

    StartAndQuit();
    EXPECT_TRUE(EntryAt(target) == before) << "the link's target was written";
    EXPECT_EQ(QFileInfo(path).symLinkTarget(), target);
    EXPECT_FALSE(MessagesNaming(path).isEmpty()) << answers->Texts().join(" | ").toStdString();
}

std::vector<Case> AllCases()
{
    std::vector<Case> cases;
    for (const OwnFile &file : kOwnFiles)
        for (const Target target : {Target::kUsersText, Target::kDevice, Target::kNothing})
            cases.push_back({file, target});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(App, OwnFileBehindALink, ::testing::ValuesIn(AllCases()),
                         [](const auto &info) { return CaseName(info.param); });

// The print settings and the window states behind such a link are named once a run: the start
// that refuses the file says what Tarsel does with it, and Quit, which then does not write it,
// says nothing more of it.
class SettingsFileBehindALink : public OwnFileBehindALink
{
};

TEST_P(SettingsFileBehindALink, IsNamedOnceARun)
{
    const Case &c = GetParam();
    StartAndQuit();
    const QString path = PathOf(c.file);
    LinkToTarget(path, c.target);

    StartAndQuit();
    const QStringList said = MessagesNaming(path);
    EXPECT_EQ(said.size(), 1) << said.join(" | ").toStdString();
    for (const MessageRequest &message : answers->messages)
        EXPECT_FALSE(message.text.startsWith(QStringLiteral("Module1")))
            << message.text.toStdString();
}

std::vector<Case> SettingsFileCases()
{
    std::vector<Case> cases;
    for (const OwnFile &file : kOwnFiles)
        if (qstrcmp(file.name, "VekPrint") == 0 || qstrcmp(file.name, "VekWindowsStates") == 0)
            for (const Target target : {Target::kUsersText, Target::kDevice, Target::kNothing})
                cases.push_back({file, target});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(App, SettingsFileBehindALink, ::testing::ValuesIn(SettingsFileCases()),
                         [](const auto &info) { return CaseName(info.param); });

// The control: each of Tarsel's files moved elsewhere and replaced by a link to it keeps working.
// It is read at start and written through the link at Quit, the link is kept, and nothing is
// said about it.
class OwnFileLinkedByTheUser : public OwnFileBehindALink
{
};

TEST_F(OwnFileLinkedByTheUser, KeepsWorkingThroughTheLink)
{
    StartAndQuit();
    for (const OwnFile &file : kOwnFiles) {
        const QString path = PathOf(file);
        const QString moved = elsewhere.filePath(QString::fromLatin1(file.name));
        ASSERT_TRUE(QFile::rename(path, moved)) << path.toStdString();
        ASSERT_TRUE(QFile::link(moved, path));
    }
    Start();
    EXPECT_TRUE(gSQLConnected);
    EXPECT_TRUE(answers->messages.empty()) << answers->Texts().join(" | ").toStdString();
    Quit();
    for (const OwnFile &file : kOwnFiles) {
        SCOPED_TRACE(file.name);
        const QString path = PathOf(file);
        EXPECT_EQ(QFileInfo(path).symLinkTarget(),
                  elsewhere.filePath(QString::fromLatin1(file.name)));
        EXPECT_TRUE(QFileInfo(path).isFile());
        EXPECT_TRUE(MessagesNaming(path).isEmpty()) << answers->Texts().join(" | ").toStdString();
    }
    EXPECT_TRUE(answers->messages.empty()) << answers->Texts().join(" | ").toStdString();
}

} // namespace
