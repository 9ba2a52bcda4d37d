#pragma once

#include "platform/MessageGateway.h"

#include <deque>
#include <vector>

// A message answerer for tests: records everything the program shows and answers questions
// and file dialogs from queues the test fills. An empty queue answers with the default
// button and an empty path (a cancelled dialog).
class ScriptedAnswerer : public MessageAnswerer
{
public:
    std::vector<MessageRequest> messages;
    std::vector<QuestionRequest> questions;
    std::vector<FileDialogRequest> fileDialogs;
    int beeps = 0;

    std::deque<int> questionAnswers;
    std::deque<QString> fileAnswers;

    void ShowMessage(const MessageRequest &request) override;
    int AskQuestion(const QuestionRequest &request) override;
    void Beep() override;
    QString ChooseOpenFile(const FileDialogRequest &request) override;
    QString ChooseSaveFile(const FileDialogRequest &request) override;
    QString ChooseFolder(const FileDialogRequest &request) override;

    // Every message and question text shown so far, in order.
    QStringList Texts() const;

    // Installs a fresh answerer for the lifetime of the returned guard.
    class Scope
    {
    public:
        Scope();
        ~Scope();
        ScriptedAnswerer &operator*() { return *answerer; }
        ScriptedAnswerer *operator->() { return answerer.get(); }
        std::shared_ptr<ScriptedAnswerer> answerer;
    };

private:
    QString NextFile(const FileDialogRequest &request);
};
