/*
 * Checks the message functions against a scripted answerer and against the real file dialogs.
 * While a ScriptedAnswerer::Scope is held, questions and file choices take their answers from its
 * queues in order, and the texts shown and beeps are recorded.
 */
#include "platform/MessageGateway.h"
#include "platform/ScriptedAnswerer.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(MessageGateway, ScriptedAnswererRecordsAndAnswers)
{
    ScriptedAnswerer::Scope scope;
    scope->questionAnswers.push_back(2);
    scope->fileAnswers.push_back(QStringLiteral("/tmp/a.vek"));

    ShowMessage(QStringLiteral("App Open: failed to find beam data"));
    Beep();
    // The script's 2 picks the third button, "Cancel".
    int answer = AskQuestion(
        QStringLiteral("Save changes to Doe?"), QString(),
        {QStringLiteral("Save"), QStringLiteral("Don't Save"), QStringLiteral("Cancel")});
    QString path = Messages().ChooseOpenFile(FileDialogRequest{});
    // The one file answer was taken by the open dialog, so the save dialog finds none and gives an
    // empty path, as a cancel would.
    QString cancelled = Messages().ChooseSaveFile(FileDialogRequest{});

    EXPECT_EQ(answer, 2);
    EXPECT_EQ(path, QStringLiteral("/tmp/a.vek"));
    EXPECT_TRUE(cancelled.isEmpty());
    EXPECT_EQ(scope->beeps, 1);
    EXPECT_EQ(scope->Texts(), (QStringList{QStringLiteral("App Open: failed to find beam data"),
                                           QStringLiteral("Save changes to Doe?")}));
}

TEST(MessageGateway, EmptyScriptAnswersTheDefaultButton)
{
    ScriptedAnswerer::Scope scope;
    // With nothing scripted, the default button's index, 1, is the answer.
    EXPECT_EQ(AskQuestion(QStringLiteral("Quit?"), QString(),
                          {QStringLiteral("Quit"), QStringLiteral("Don't quit")}, 1),
              1);
}

// The real dialogs show the request's prompt above their controls, and keep the title.
TEST(MessageGateway, FileDialogsShowTheirPrompt)
{
    // No answerer is set, so the real file dialogs come up.
    SetMessageAnswerer(nullptr);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    struct Case
    {
        const char *what;
        QString (MessageAnswerer::*choose)(const FileDialogRequest &);
        const char *title;
        const char *prompt;
    } const cases[] = {
        {"save", &MessageAnswerer::ChooseSaveFile, "Save as...", "Save patient as..."},
        {"open", &MessageAnswerer::ChooseOpenFile, "Select an Vek patient file",
         "Open a patient file..."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FileDialogRequest request;
        request.title = QString::fromLatin1(c.title);
        request.prompt = QString::fromLatin1(c.prompt);
        request.folder = folder.path();
        QString shownTitle;
        QStringList labels;
        // Looks at the dialog once it is up, then cancels it as a user would.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            shownTitle = dialog->windowTitle();
            for (const QLabel *label : dialog->findChildren<QLabel *>())
                if (label->isVisible())
                    labels << label->text();
            dialog->reject();
        });
        // Calls the case's member, save or open, on the gateway's answerer.
        const QString chosen = (Messages().*c.choose)(request);
        EXPECT_TRUE(chosen.isEmpty());
        EXPECT_EQ(shownTitle, request.title);
        // On failure the visible labels are printed, joined by '|'.
        EXPECT_TRUE(labels.contains(request.prompt)) << labels.join(u'|').toStdString();
    }
}

} // namespace
