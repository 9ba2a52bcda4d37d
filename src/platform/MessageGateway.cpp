#include "platform/MessageGateway.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>

namespace {

bool HaveWidgets()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

QMessageBox::Icon ToIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Note:
        return QMessageBox::Information;
    case MessageIcon::Caution:
        return QMessageBox::Warning;
    case MessageIcon::Stop:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

QString JoinFilters(const QStringList &filters)
{
    return filters.join(QStringLiteral(";;"));
}

class DefaultAnswerer : public MessageAnswerer
{
public:
    void ShowMessage(const MessageRequest &request) override
    {
        if (!HaveWidgets()) {
            std::fprintf(stderr, "%s %s\n", qPrintable(request.text),
                         qPrintable(request.explanation));
            return;
        }
        QMessageBox box(ToIcon(request.icon), QCoreApplication::applicationName(), request.text,
                        QMessageBox::Ok);
        box.setInformativeText(request.explanation);
        box.exec();
    }

    int AskQuestion(const QuestionRequest &request) override
    {
        if (!HaveWidgets() || request.buttons.isEmpty()) {
            std::fprintf(stderr, "%s %s\n", qPrintable(request.text),
                         qPrintable(request.explanation));
            return request.defaultButton;
        }
        QMessageBox box(ToIcon(request.icon), QCoreApplication::applicationName(), request.text);
        box.setInformativeText(request.explanation);
        std::vector<QPushButton *> buttons;
        for (const QString &caption : request.buttons)
            buttons.push_back(box.addButton(caption, QMessageBox::ActionRole));
        if (request.defaultButton >= 0 && request.defaultButton < int(buttons.size()))
            box.setDefaultButton(buttons[size_t(request.defaultButton)]);
        if (request.cancelButton >= 0 && request.cancelButton < int(buttons.size()))
            box.setEscapeButton(buttons[size_t(request.cancelButton)]);
        box.exec();
        for (size_t i = 0; i < buttons.size(); ++i) {
            if (box.clickedButton() == buttons[i])
                return int(i);
        }
        return request.cancelButton >= 0 ? request.cancelButton : request.defaultButton;
    }

    void Beep() override
    {
        if (HaveWidgets())
            QApplication::beep();
    }

    QString ChooseOpenFile(const FileDialogRequest &request) override
    {
        if (!HaveWidgets())
            return QString();
        // A suggested name is selected when the folder holds it.
        QString start = request.folder;
        if (!request.fileName.isEmpty())
            start = start.isEmpty() ? request.fileName : start + u'/' + request.fileName;
        return QFileDialog::getOpenFileName(nullptr, request.title, start,
                                            JoinFilters(request.filters));
    }

    QString ChooseSaveFile(const FileDialogRequest &request) override
    {
        if (!HaveWidgets())
            return QString();
        QString start = request.folder;
        if (!request.fileName.isEmpty())
            start = start.isEmpty() ? request.fileName : start + u'/' + request.fileName;
        return QFileDialog::getSaveFileName(nullptr, request.title, start,
                                            JoinFilters(request.filters));
    }

    QString ChooseFolder(const FileDialogRequest &request) override
    {
        if (!HaveWidgets())
            return QString();
        return QFileDialog::getExistingDirectory(nullptr, request.title, request.folder);
    }

    QColor ChooseColor(const ColorDialogRequest &request) override
    {
        if (!HaveWidgets())
            return QColor();
        return QColorDialog::getColor(request.initial, QApplication::activeWindow(),
                                      request.prompt);
    }
};

std::shared_ptr<MessageAnswerer> &Current()
{
    static std::shared_ptr<MessageAnswerer> answerer = std::make_shared<DefaultAnswerer>();
    return answerer;
}

} // namespace

void SetMessageAnswerer(std::shared_ptr<MessageAnswerer> answerer)
{
    Current() = answerer ? std::move(answerer) : std::make_shared<DefaultAnswerer>();
}

MessageAnswerer &Messages()
{
    return *Current();
}

void ShowMessage(const QString &text, const QString &explanation, MessageIcon icon)
{
    Messages().ShowMessage(MessageRequest{text, explanation, icon});
}

int AskQuestion(const QString &text, const QString &explanation, const QStringList &buttons,
                int defaultButton, int cancelButton)
{
    QuestionRequest request;
    request.text = text;
    request.explanation = explanation;
    request.buttons = buttons;
    request.defaultButton = defaultButton;
    request.cancelButton = cancelButton;
    return Messages().AskQuestion(request);
}

void Beep()
{
    Messages().Beep();
}
