// Quitting with a patient that still holds values its patient file did not give: the save that
// the unsaved-changes question leads to asks first, and every question answered by its default
// writes nothing and keeps Tarsel open.

#include "AppTestSupport.h"

#include "core/PatientState.h"
#include "document/FieldClass.h"
#include "document/PatientClass.h"

#include <QFile>

using LostValuesAtQuit = AppSandbox;

TEST_F(LostValuesAtQuit, TheSaveAsksFirstAndByDefaultWritesNothing)
{
    RunStartup();
    const QString path = BesidePath("Lost.vek");
    const QByteArray before = "the file as it was opened\n";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(before), before.size());
    }
    PatientClass &patient = *gPatients[0];
    patient.name = QStringLiteral("Doe Jane");
    patient.fileName = path;
    patient.field[0]->lostKeys.Add(QStringLiteral("calcDepth"));
    gPatientFileDirty = true;
    answers->questions.clear();

    // "Save changes?" answered Save, its default; then the question of the lost values.
    CommandRouter::Instance().Dispatch(QStringLiteral("FileQuit"), mainWindow);

    QStringList asked;
    for (const auto &question : answers->questions)
        asked << question.text;
    EXPECT_TRUE(
        asked.contains(QStringLiteral("Save Doe Jane with values its patient file did not give?")))
        << asked.join(QLatin1Char('\n')).toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_TRUE(gPatientFileDirty);
    EXPECT_FALSE(app->quitting);
    EXPECT_TRUE(mainWindow && mainWindow->isVisible());
}
