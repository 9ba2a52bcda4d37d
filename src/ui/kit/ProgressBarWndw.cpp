/*
 * Builds the one shared progress window: the constructor fixes its frame and size, then places a
 * message label, a hidden comment label, a bar from 0 to 100 and a hidden Stop button, each kept
 * by name in one form registry. Instance creates the window on first call, and again after the
 * earlier one was deleted; Existing never creates one. The accessors find controls by the names
 * given here, so a renamed control must change in both places.
 */
#include "ui/kit/ProgressBarWndw.h"

#include "platform/AppVersion.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

ProgressBarWndw::ProgressBarWndw()
{
    Layout();
    CreateControls();
}

namespace {

QPointer<ProgressBarWndw> &TheInstance()
{
    // A guarded pointer: it reads null once the window is deleted, so Instance builds a fresh one
    // instead of returning a dangling address.
    static QPointer<ProgressBarWndw> instance;
    return instance;
}

} // namespace

ProgressBarWndw *ProgressBarWndw::Instance()
{
    if (!TheInstance())
        TheInstance() = new ProgressBarWndw;
    return TheInstance();
}

ProgressBarWndw *ProgressBarWndw::Existing()
{
    return TheInstance();
}

void ProgressBarWndw::Layout()
{
    // An ordinary document window without title-bar buttons, not resizable.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    setWindowTitle(kProgramName + QStringLiteral(" Progress"));
    setFixedSize(340, 113);
}

void ProgressBarWndw::CreateControls()
{
    _CreateControls0();
}

void ProgressBarWndw::_CreateControls0()
{
    m_form.Build(
        this, {
                  LabelRow("Message", QRect(20, 14, 300, 20), 12, QString()),
                  LabelRow("Comment", QRect(20, 46, 300, 15), 10, QString(), Qt::AlignLeft, false),
              });
    auto *bar = new QProgressBar(this);
    bar->setObjectName(QStringLiteral("ProgressBar1"));
    bar->setGeometry(70, 73, 200, 20);
    bar->setRange(0, 100);
    bar->setValue(0);
    // The bar and button are not label rows, so they are registered by hand.
    m_form.Add(QStringLiteral("ProgressBar1"), bar);
    auto *stop = new QPushButton(QStringLiteral("Stop"), this);
    stop->setObjectName(QStringLiteral("StopBtn"));
    stop->setGeometry(276, 71, 56, 24);
    stop->hide();
    m_form.Add(QStringLiteral("StopBtn"), stop);
}

QLabel *ProgressBarWndw::Message() const
{
    return m_form.Control<QLabel>(QStringLiteral("Message"));
}

QLabel *ProgressBarWndw::Comment() const
{
    return m_form.Control<QLabel>(QStringLiteral("Comment"));
}

QProgressBar *ProgressBarWndw::ProgressBar1() const
{
    return m_form.Control<QProgressBar>(QStringLiteral("ProgressBar1"));
}

QPushButton *ProgressBarWndw::StopBtn() const
{
    return m_form.Control<QPushButton>(QStringLiteral("StopBtn"));
}
