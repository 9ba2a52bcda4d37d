/*
 * A test answerer that records each request in its own vector, and also adds message and question
 * texts to `shown` in call order. It answers by popping the front of the matching queue and, when
 * the queue is empty, falls back to the default button, an empty path or an invalid colour. Scope
 * installs a fresh instance with SetMessageAnswerer for its lifetime.
 */
#include "platform/ScriptedAnswerer.h"

void ScriptedAnswerer::ShowMessage(const MessageRequest &request)
{
    messages.push_back(request);
    shown << request.text;
}

int ScriptedAnswerer::AskQuestion(const QuestionRequest &request)
{
    questions.push_back(request);
    shown << request.text;
    // whenAsked runs before the queue is read, so an answer it queues is the one this very
    // question returns.
    if (whenAsked)
        whenAsked(request);
    if (questionAnswers.empty())
        return request.defaultButton;
    int answer = questionAnswers.front();
    questionAnswers.pop_front();
    return answer;
}

void ScriptedAnswerer::Beep()
{
    ++beeps;
}

// The open, save and folder dialogs share one request vector and one answer queue, so answers are
// taken in call order whatever the kind of dialog.
QString ScriptedAnswerer::NextFile(const FileDialogRequest &request)
{
    fileDialogs.push_back(request);
    if (fileAnswers.empty())
        return QString();
    QString answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

QString ScriptedAnswerer::ChooseOpenFile(const FileDialogRequest &request)
{
    return NextFile(request);
}

QString ScriptedAnswerer::ChooseSaveFile(const FileDialogRequest &request)
{
    return NextFile(request);
}

QString ScriptedAnswerer::ChooseFolder(const FileDialogRequest &request)
{
    return NextFile(request);
}

QColor ScriptedAnswerer::ChooseColor(const ColorDialogRequest &request)
{
    colorDialogs.push_back(request);
    if (colorAnswers.empty())
        return QColor();
    const QColor answer = colorAnswers.front();
    colorAnswers.pop_front();
    return answer;
}

QStringList ScriptedAnswerer::Texts() const
{
    // Grouped by kind, not by time; `shown` keeps the order of showing.
    QStringList texts;
    for (const auto &m : messages)
        texts << m.text;
    for (const auto &q : questions)
        texts << q.text;
    return texts;
}

ScriptedAnswerer::Scope::Scope() : answerer(std::make_shared<ScriptedAnswerer>())
{
    SetMessageAnswerer(answerer);
}

ScriptedAnswerer::Scope::~Scope()
{
    // Leaves no answerer installed, whatever was installed before this scope.
    SetMessageAnswerer(nullptr);
}
