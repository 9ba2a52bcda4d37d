// Quitting with a patient that still holds values its patient file did not give: the save that
// the unsaved-changes question leads to asks first, and every question answered by its default
// writes nothing and keeps Tarsel open. The second question's answers say what they do to the
// quit: its default cancels the quit and says so, so no answer of it reads like the "Don't
// Save" of the first question, which quits without saving.

#include "AppTestSupport.h"

#include "core/PatientState.h"
#include "document/FieldClass.h"
#include "document/PatientClass.h"

#include <QFile>

namespace {

class LostValuesAtQuit : public AppSandbox
{
protected:
    // A changed patient "Doe Jane" whose first field lost its calculation depth, opened from
    // `path`, which holds `before`.
    void LosePatientsDepth(const QString &path, const QByteArray &before)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(before), before.size());
        file.close();
        PatientClass &patient = *gPatients[0];
        patient.name = QStringLiteral("Doe Jane");
        patient.fileName = path;
        patient.field[0]->lostKeys.Add(QStringLiteral("calcDepth"));
        gPatientFileDirty = true;
        answers->questions.clear();
    }
    static QByteArray Bytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

const QString kLostQuestion =
    QStringLiteral("Save Doe Jane with values its patient file did not give?");

TEST_F(LostValuesAtQuit, TheSaveAsksFirstAndByDefaultWritesNothing)
{
    RunStartup();
    const QString path = BesidePath("Lost.vek");
    const QByteArray before = "the file as it was opened\n";
    LosePatientsDepth(path, before);

    // "Save changes?" answered Save, its default; then the question of the lost values, by its
    // default too.
    CommandRouter::Instance().Dispatch(QStringLiteral("FileQuit"), mainWindow);

    ASSERT_EQ(answers->questions.size(), 2u);
    EXPECT_TRUE(answers->questions[0].text.startsWith(QStringLiteral("Save changes to ")));
    EXPECT_EQ(answers->questions[0].buttons[1], QStringLiteral("Don't Save"));
    const auto &lost = answers->questions[1];
    EXPECT_EQ(lost.text, kLostQuestion);
    // Its answers name what they do to the quit; the default keeps Tarsel and the patient and
    // the question says so.
    EXPECT_EQ(lost.buttons,
              (QStringList{QStringLiteral("Cancel Quit"), QStringLiteral("Save Anyway and Quit")}));
    EXPECT_EQ(lost.defaultButton, 0);
    EXPECT_FALSE(lost.buttons.contains(QStringLiteral("Don't Save")));
    EXPECT_TRUE(lost.explanation.contains(QStringLiteral(
        "Cancel Quit saves nothing and keeps Tarsel open with this patient as it is, its changes "
        "unsaved.")))
        << lost.explanation.toStdString();
    EXPECT_EQ(Bytes(path), before);
    EXPECT_TRUE(gPatientFileDirty);
    EXPECT_FALSE(app->quitting);
    EXPECT_TRUE(mainWindow && mainWindow->isVisible());
}

// The other answer does what it says: the patient is written as it is, and Tarsel quits.
TEST_F(LostValuesAtQuit, SaveAnywayAndQuitWritesThePatientAndQuits)
{
    RunStartup();
    const QString path = BesidePath("Lost.vek");
    LosePatientsDepth(path, "the file as it was opened\n");
    answers->questionAnswers = {0, 1}; // Save, then "Save Anyway and Quit"

    CommandRouter::Instance().Dispatch(QStringLiteral("FileQuit"), mainWindow);

    ASSERT_EQ(answers->questions.size(), 2u);
    EXPECT_EQ(answers->questions[1].text, kLostQuestion);
    EXPECT_TRUE(Bytes(path).startsWith("VekPatient"));
    EXPECT_FALSE(gPatientFileDirty);
    EXPECT_TRUE(app->quitting);
}

} // namespace
