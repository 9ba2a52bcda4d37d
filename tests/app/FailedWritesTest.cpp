// A write that fails is said, with the old file kept, and the program goes on: a Save past the
// file-size limit (`ulimit -f`, as a full disk refuses a write) must not end the program with the
// signal the kernel sends at the limit, losing the unsaved changes without a word.

#include "AppTestSupport.h"

#include "core/PatientState.h"
#include "document/PatientClass.h"
#include "support/FileSizeLimit.h"

#include <QFile>
#include <csignal>

using FailedWrites = AppSandbox;

TEST_F(FailedWrites, ASaveOverTheFileSizeLimitIsSaidAndTheProgramGoesOn)
{
    // As the program starts from a shell: the signal at the limit would end it.
    std::signal(SIGXFSZ, SIG_DFL);
    RunStartup();
    ASSERT_TRUE(mainWindow);
    ASSERT_TRUE(gPatientIndex >= 0 && size_t(gPatientIndex) < gPatients.size());
    PatientClass &patient = *gPatients[size_t(gPatientIndex)];
    const QString path = BesidePath(QStringLiteral("Jane.vek"));
    const QByteArray before = "the patient file as it was last saved\n";
    WriteText(path, before);
    patient.name = QStringLiteral("Doe^Jane");
    patient.fileName = path;
    gPatientFileDirty = true;
    answers->questions.clear();
    answers->messages.clear();
    answers->questionAnswers = {0}; // "Save changes?": Save

    {
        // Far below what a patient file takes: the temporary file's write passes the limit.
        FileSizeLimit limit(1024, FileSizeLimit::Signal::AsTheProgramLeftIt);
        ASSERT_TRUE(limit.Set());
        CommandRouter::Instance().Dispatch("FileQuit", mainWindow);
    }

    QStringList said;
    for (const auto &message : answers->messages)
        said << message.text;
    EXPECT_TRUE(said.contains(QStringLiteral("The patient file could not be saved.")))
        << said.join(QLatin1Char('\n')).toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_EQ(QDir(folders.BesideFolder()).entryList({QStringLiteral("Jane.vek*")}, QDir::Files),
              QStringList{QStringLiteral("Jane.vek")});
    // The changes are still there to save elsewhere: the program stays, the patient unsaved.
    EXPECT_TRUE(gPatientFileDirty);
    EXPECT_FALSE(app->quitting);
    EXPECT_TRUE(mainWindow->isVisible());
}
