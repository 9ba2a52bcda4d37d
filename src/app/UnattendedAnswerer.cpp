/*
 * Answers every gateway request without a person: messages and questions are printed to standard
 * error, each question returns its default button index, the beep does nothing, and file dialogs
 * and colour pickers return an empty string or an invalid colour.
 */
#include "app/UnattendedAnswerer.h"

#include <cstdio>

void UnattendedAnswerer::ShowMessage(const MessageRequest &request)
{
    std::fprintf(stderr, "message: %s\n", qPrintable(request.text));
}

int UnattendedAnswerer::AskQuestion(const QuestionRequest &request)
{
    // QList::value gives an empty text when defaultButton lies outside the buttons, so the line
    // still prints.
    std::fprintf(stderr, "question: %s -> %s\n", qPrintable(request.text),
                 qPrintable(request.buttons.value(request.defaultButton)));
    return request.defaultButton;
}

void UnattendedAnswerer::Beep() {}

QString UnattendedAnswerer::ChooseOpenFile(const FileDialogRequest &)
{
    return QString();
}

QString UnattendedAnswerer::ChooseSaveFile(const FileDialogRequest &)
{
    return QString();
}

QString UnattendedAnswerer::ChooseFolder(const FileDialogRequest &)
{
    return QString();
}

QColor UnattendedAnswerer::ChooseColor(const ColorDialogRequest &)
{
    return QColor();
}
