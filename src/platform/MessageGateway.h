#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <memory>

// Every message box, question, beep, file dialog and colour picker of Tarsel goes through this
// gateway, so
// that computation and loaders stay free of widgets and tests can script the user's answers.

enum class MessageIcon { Note, Caution, Stop };

struct MessageRequest
{
    QString text;        // the main message, as the user reads it
    QString explanation; // the smaller text below it; may be empty
    MessageIcon icon = MessageIcon::Note;
};

struct QuestionRequest
{
    QString text;
    QString explanation;
    QStringList buttons;   // button captions, left to right; at least one
    int defaultButton = 0; // index into buttons
    int cancelButton = -1; // index answered by Escape or closing, -1 for none
    MessageIcon icon = MessageIcon::Caution;
};

struct FileDialogRequest
{
    QString title;
    QString prompt;      // what the user is asked for, shown above the file list; may be empty
    QString folder;      // the folder the dialog opens in
    QString fileName;    // suggested name (save dialogs; an open dialog selects it)
    QStringList filters; // e.g. "Patient files (*.vek)"
};

struct ColorDialogRequest
{
    QString prompt;
    QColor initial; // the colour the picker offers first
};

class MessageAnswerer
{
public:
    virtual ~MessageAnswerer() = default;
    virtual void ShowMessage(const MessageRequest &request) = 0;
    // The index of the button pressed.
    virtual int AskQuestion(const QuestionRequest &request) = 0;
    virtual void Beep() = 0;
    // The chosen path, or empty when the user cancelled.
    virtual QString ChooseOpenFile(const FileDialogRequest &request) = 0;
    virtual QString ChooseSaveFile(const FileDialogRequest &request) = 0;
    virtual QString ChooseFolder(const FileDialogRequest &request) = 0;
    // The chosen colour, or an invalid colour when the user cancelled.
    virtual QColor ChooseColor(const ColorDialogRequest &request) = 0;
};

// Replaces the answerer; null restores the default, which shows real dialogs while a
// QApplication exists and otherwise writes messages to standard error and answers with the
// default button, an empty path and no colour.
void SetMessageAnswerer(std::shared_ptr<MessageAnswerer> answerer);
MessageAnswerer &Messages();

// Shorthands.
void ShowMessage(const QString &text, const QString &explanation = QString(),
                 MessageIcon icon = MessageIcon::Note);
int AskQuestion(const QString &text, const QString &explanation, const QStringList &buttons,
                int defaultButton = 0, int cancelButton = -1);
void Beep();
