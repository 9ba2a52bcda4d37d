/*
 * Sends every message, question, beep, file dialog and colour picker to one answerer for the whole
 * process, held in a function-local static and replaced through SetMessageAnswerer. The free
 * shorthands build a request and hand it to whichever answerer is current. The default answerer
 * shows Qt dialogs only while the application object is a QApplication. Otherwise messages and
 * questions go to standard error, a question answers its default button, and the dialogs answer an
 * empty path or an invalid colour.
 */
#include "platform/MessageGateway.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Runs a file dialog and answers the chosen path, empty when cancelled. A prompt stands in a
// line of its own above the dialog's controls; the platform's own dialog has no place for one,
// so a dialog with a prompt is Qt's.
QString RunFileDialog(const FileDialogRequest &request, const QString &start,
                      QFileDialog::AcceptMode accept, QFileDialog::FileMode mode,
                      const QString &filters)
{
    // Parented to the active window, so the dialog opens over the window in front; with no active
    // window it has no parent.
    QFileDialog dialog(QApplication::activeWindow(), request.title, start, filters);
    dialog.setAcceptMode(accept);
    dialog.setFileMode(mode);
    if (mode == QFileDialog::Directory)
        dialog.setOption(QFileDialog::ShowDirsOnly);
    if (!request.prompt.isEmpty()) {
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        // The non-native dialog's layout is edited in place; when it is not a grid, the dialog
        // runs without the prompt.
        if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout())) {
            auto *prompt = new QLabel(request.prompt, &dialog);
            prompt->setObjectName(QStringLiteral("filePrompt"));
            // Every control moves down one row to make room for the prompt at the top.
            struct Placed
            {
                QLayoutItem *item;
                int row, column, rows, columns;
            };
            std::vector<Placed> placed;
            const int columns = std::max(1, grid->columnCount());
            // Each item's position is read at index 0 just before takeAt(0) removes it, since
            // taking an item renumbers those after it.
            while (grid->count() > 0) {
                Placed p{};
                grid->getItemPosition(0, &p.row, &p.column, &p.rows, &p.columns);
                p.item = grid->takeAt(0);
                placed.push_back(p);
            }
            // The column count was read before the grid was emptied; it is at least 1, so the
            // prompt gets a span even in an empty grid.
            grid->addWidget(prompt, 0, 0, 1, columns);
            for (const Placed &p : placed)
                grid->addItem(p.item, p.row + 1, p.column, p.rows, p.columns);
        }
    }
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

bool HaveWidgets()
{
    // False for a program with only a QCoreApplication and for one with no application object at
    // all.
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
    // Reached only by a value outside the three enumerators.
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
        // A question with no buttons cannot be shown as a box, so it is answered as if there were
        // no widgets.
        if (!HaveWidgets() || request.buttons.isEmpty()) {
            std::fprintf(stderr, "%s %s\n", qPrintable(request.text),
                         qPrintable(request.explanation));
            return request.defaultButton;
        }
        QMessageBox box(ToIcon(request.icon), QCoreApplication::applicationName(), request.text);
        box.setInformativeText(request.explanation);
        std::vector<QPushButton *> buttons;
        // Every caption gets the same role, so index i of `buttons` stands for the i-th caption.
        for (const QString &caption : request.buttons)
            buttons.push_back(box.addButton(caption, QMessageBox::ActionRole));
        // An index outside the list is ignored, and the box then has no default or escape button
        // of the caller's choosing.
        if (request.defaultButton >= 0 && request.defaultButton < int(buttons.size()))
            box.setDefaultButton(buttons[size_t(request.defaultButton)]);
        if (request.cancelButton >= 0 && request.cancelButton < int(buttons.size()))
            box.setEscapeButton(buttons[size_t(request.cancelButton)]);
        box.exec();
        for (size_t i = 0; i < buttons.size(); ++i) {
            if (box.clickedButton() == buttons[i])
                return int(i);
        }
        // No listed button was clicked: the cancel index answers when there is one, otherwise the
        // default, so cancelButton -1 with defaultButton 2 gives 2.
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
        // Folder "/data" with name "a.vek" starts at "/data/a.vek"; with no folder the bare name
        // is used.
        if (!request.fileName.isEmpty())
            start = start.isEmpty() ? request.fileName : start + u'/' + request.fileName;
        return RunFileDialog(request, start, QFileDialog::AcceptOpen, QFileDialog::ExistingFile,
                             JoinFilters(request.filters));
    }

    QString ChooseSaveFile(const FileDialogRequest &request) override
    {
        if (!HaveWidgets())
            return QString();
        QString start = request.folder;
        if (!request.fileName.isEmpty())
            start = start.isEmpty() ? request.fileName : start + u'/' + request.fileName;
        return RunFileDialog(request, start, QFileDialog::AcceptSave, QFileDialog::AnyFile,
                             JoinFilters(request.filters));
    }

    QString ChooseFolder(const FileDialogRequest &request) override
    {
        if (!HaveWidgets())
            return QString();
        // A folder dialog uses neither the suggested name nor filters.
        return RunFileDialog(request, request.folder, QFileDialog::AcceptOpen,
                             QFileDialog::Directory, QString());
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
    // Made on first use, so a program that replaces it before any message never shows a default
    // dialog.
    static std::shared_ptr<MessageAnswerer> answerer = std::make_shared<DefaultAnswerer>();
    return answerer;
}

} // namespace

void SetMessageAnswerer(std::shared_ptr<MessageAnswerer> answerer)
{
    // Null gives a fresh default rather than an empty pointer, so Messages() can always
    // dereference.
    Current() = answerer ? std::move(answerer) : std::make_shared<DefaultAnswerer>();
}

MessageAnswerer &Messages()
{
    // The reference stays good only until the answerer is next replaced.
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
    // The question keeps QuestionRequest's Caution icon, since the shorthand takes none.
    return Messages().AskQuestion(request);
}

void Beep()
{
    Messages().Beep();
}
