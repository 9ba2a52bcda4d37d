// Save writes to the patient's own file without asking; a new patient is not a change; a file
// that something else changed on disk since it was read is not overwritten without asking.

#include "core/PatientState.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "core/TreatmentUnitsState.h"
#include "document/PatientClass.h"
#include "document/PatientCommands.h"
#include "document/PatientCreation.h"
#include "document/PatientFile.h"
#include "platform/AtomicFile.h"
#include "platform/ScriptedAnswerer.h"
#include "support/TestWorld.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SaveInPlace : public NewPatientTest
{
protected:
    PatientClass &Patient() { return *gPatients[0]; }

    static QByteArray Bytes(const QString &path)
    {
        QByteArray bytes;
        ReadWholeFile(path, bytes);
        return bytes;
    }

    // A patient named `name` saved at `path` by Save As, then opened, as a user leaves it.
    void SaveAndOpen(const QString &name, const QString &path)
    {
        Patient().name = name;
        gPatientFileDirty = true;
        answers->fileAnswers = {path};
        ASSERT_TRUE(SaveCurrentPatientAs());
        ASSERT_TRUE(OpenPatientPath(path));
        answers->fileDialogs.clear();
        answers->messages.clear();
    }

    ScriptedAnswerer::Scope answers;
};

// The program's own names ("Doe.vek", with no "_vek" in them) are saved in place: Save after
// Open writes the same file without a dialog and says so.
TEST_F(SaveInPlace, SaveWritesTheOpenedFileWithoutADialog)
{
    const QString path = dir.filePath("Doe.vek");
    SaveAndOpen(QStringLiteral("Doe"), path);
    Patient().id = QStringLiteral("MR-1");
    gPatientFileDirty = true;

    ASSERT_TRUE(SaveCurrentPatient());

    EXPECT_TRUE(answers->fileDialogs.empty());
    EXPECT_TRUE(answers->questions.empty());
    EXPECT_EQ(answers->Texts(), QStringList{path + " updated."});
    EXPECT_FALSE(gPatientFileDirty);
    const auto back = ReadPatientFile(path, 0);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->id, QStringLiteral("MR-1"));
    EXPECT_EQ(Patient().fileName, path);
}

// Without a change since the file was read, Save neither writes nor asks; it says that the file
// is up to date.
TEST_F(SaveInPlace, SaveWithoutAChangeWritesNothing)
{
    const QString path = dir.filePath("Doe.vek");
    SaveAndOpen(QStringLiteral("Doe"), path);
    // An old time on the file shows whether anything rewrote it.
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addDays(-3),
                                     QFileDevice::FileModificationTime));
    }
    ASSERT_TRUE(OpenPatientPath(path));
    const QDateTime before = QFileInfo(path).lastModified();

    EXPECT_TRUE(SaveCurrentPatient());

    EXPECT_EQ(QFileInfo(path).lastModified(), before);
    EXPECT_TRUE(answers->fileDialogs.empty());
    EXPECT_TRUE(answers->questions.empty());
    EXPECT_EQ(answers->Texts(), QStringList{path + " is up to date."});
}

// A patient without a file is the one asked for a name; New makes such a patient, unchanged.
TEST_F(SaveInPlace, ANewPatientIsNotAChangeAndAsksForANameWhenSaved)
{
    gPatientFileDirty = true;
    NewCurrentPatient();
    EXPECT_FALSE(gPatientFileDirty);
    EXPECT_TRUE(SettleUnsavedChanges());
    EXPECT_TRUE(answers->questions.empty());

    const QString path = dir.filePath("unknown.vek");
    answers->fileAnswers = {path};
    ASSERT_TRUE(SaveCurrentPatient());
    ASSERT_EQ(answers->fileDialogs.size(), 1u);
    EXPECT_TRUE(QFileInfo(path).isFile());
    EXPECT_EQ(Patient().fileName, path);
}

// Another program (another user's Tarsel, an editor, a copy) changed the file after it was
// read: Save asks before it overwrites, Cancel keeps both the file and the unsaved flag,
// Save As keeps the file, and Replace writes the patient as the user sees it.
TEST_F(SaveInPlace, AFileChangedOnDiskIsNotOverwrittenWithoutAsking)
{
    struct Case
    {
        const char *answer;
        int button; // Replace 0, Save As... 1, Cancel 2
        bool saved;
        bool fileKeptOthersChange;
    } const cases[] = {
        {"cancel", 2, false, true},
        {"save as", 1, true, true},
        {"replace", 0, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        const QString path = dir.filePath(QString::fromLatin1(c.answer) + ".vek");
        const QString other = dir.filePath(QString::fromLatin1(c.answer) + "-other.vek");
        SaveAndOpen(QStringLiteral("Doe"), path);
        // The other program's version: the same patient with another ID, written in place.
        PatientClass theirs = Patient();
        theirs.id = QStringLiteral("THEIRS");
        ASSERT_TRUE(SavePatientFile(theirs, path));
        const QByteArray theirBytes = Bytes(path);
        Patient().id = QStringLiteral("MINE");
        gPatientFileDirty = true;
        answers->questionAnswers = {c.button};
        answers->fileAnswers = {other};

        EXPECT_EQ(SaveCurrentPatient(), c.saved);

        ASSERT_EQ(answers->questions.size(), 1u);
        EXPECT_TRUE(answers->questions[0].text.contains(path))
            << answers->questions[0].text.toStdString();
        EXPECT_EQ(answers->questions[0].buttons, (QStringList{"Replace", "Save As...", "Cancel"}));
        EXPECT_EQ(Bytes(path) == theirBytes, c.fileKeptOthersChange);
        EXPECT_EQ(gPatientFileDirty, !c.saved);
        if (c.button == 1) {
            EXPECT_EQ(ReadPatientFile(other, 0)->id, QStringLiteral("MINE"));
            EXPECT_EQ(Patient().fileName, other);
        }
        if (c.button == 0) {
            EXPECT_EQ(ReadPatientFile(path, 0)->id, QStringLiteral("MINE"));
        }
        answers->questions.clear();
    }
}

// A Save right after a Save in place does not take the program's own write for another's.
TEST_F(SaveInPlace, OwnSavesAreNotTakenForAnotherProgramsChange)
{
    const QString path = dir.filePath("Doe.vek");
    SaveAndOpen(QStringLiteral("Doe"), path);
    for (const char *id : {"A", "BB", "CCC"}) {
        Patient().id = QLatin1String(id);
        gPatientFileDirty = true;
        ASSERT_TRUE(SaveCurrentPatient());
    }
    EXPECT_TRUE(answers->questions.empty());
    EXPECT_EQ(ReadPatientFile(path, 0)->id, QStringLiteral("CCC"));
}

} // namespace
