#pragma once

#include "platform/MessageGateway.h"

#include <deque>
#include <functional>
#include <vector>

// A message answerer for tests: records everything the program shows and answers questions,
// file dialogs and colour pickers from queues the test fills. An empty queue answers with the
// default button, an empty path or an invalid colour (a cancelled dialog).
class ScriptedAnswerer : public MessageAnswerer
{
public:
    std::vector<MessageRequest> messages;
    std::vector<QuestionRequest> questions;
    std::vector<FileDialogRequest> fileDialogs;
    std::vector<ColorDialogRequest> colorDialogs;
    int beeps = 0;

    std::deque<int> questionAnswers;
    std::deque<QString> fileAnswers;
    std::deque<QColor> colorAnswers; // an invalid colour cancels the picker
    // Run as each question is answered: what another user does while the question is open.
    std::function<void(const QuestionRequest &)> whenAsked;

    void ShowMessage(const MessageRequest &request) override;
    int AskQuestion(const QuestionRequest &request) override;
    void Beep() override;
    QString ChooseOpenFile(const FileDialogRequest &request) override;
    QString ChooseSaveFile(const FileDialogRequest &request) override;
    QString ChooseFolder(const FileDialogRequest &request) override;
    QColor ChooseColor(const ColorDialogRequest &request) override;

    // Every message and question text shown so far: the messages, then the questions.
    QStringList Texts() const;
    // Every message and question text in the order in which they were shown.
    QStringList shown;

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
