#include "platform/MessageGateway.h"
#include "platform/ScriptedAnswerer.h"

#include <gtest/gtest.h>

namespace {

TEST(MessageGateway, ScriptedAnswererRecordsAndAnswers)
{
    ScriptedAnswerer::Scope scope;
    scope->questionAnswers.push_back(2);
    scope->fileAnswers.push_back(QStringLiteral("/tmp/a.vek"));

    ShowMessage(QStringLiteral("App Open: failed to find beam data"));
    Beep();
    int answer = AskQuestion(
        QStringLiteral("Save changes to Doe?"), QString(),
        {QStringLiteral("Save"), QStringLiteral("Don't Save"), QStringLiteral("Cancel")});
    QString path = Messages().ChooseOpenFile(FileDialogRequest{});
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
    EXPECT_EQ(AskQuestion(QStringLiteral("Quit?"), QString(),
                          {QStringLiteral("Quit"), QStringLiteral("Don't quit")}, 1),
              1);
}

} // namespace
