#pragma once

#include "platform/MessageGateway.h"

// Answers for a run nobody watches (the screenshot script): every message and question is
// written to standard error, questions take their default button, and file dialogs and colour
// pickers are cancelled. Installed only when TARSEL_SCREENSHOT_DIR is set.
class UnattendedAnswerer : public MessageAnswerer
{
public:
    void ShowMessage(const MessageRequest &request) override;
    int AskQuestion(const QuestionRequest &request) override;
    void Beep() override;
    QString ChooseOpenFile(const FileDialogRequest &request) override;
    QString ChooseSaveFile(const FileDialogRequest &request) override;
    QString ChooseFolder(const FileDialogRequest &request) override;
    QColor ChooseColor(const ColorDialogRequest &request) override;
};
