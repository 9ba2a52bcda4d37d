#include "ui/kit/TabPanel.h"

#include "ui/kit/UserEdit.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionTabWidgetFrame>

class TabPanel::Bar : public QTabBar
{
public:
    Bar(TabPanel *panel) : QTabBar(panel), m_panel(panel) {}

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        const QPoint p = mapTo(m_panel, event->position().toPoint());
        if (m_panel->MouseDown && m_panel->MouseDown(p.x(), p.y()))
            return;
        UserGestureScope gesture(m_panel->m_userGesture);
        QTabBar::mousePressEvent(event);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        UserGestureScope gesture(m_panel->m_userGesture);
        QTabBar::keyPressEvent(event);
    }
    void wheelEvent(QWheelEvent *event) override
    {
        UserGestureScope gesture(m_panel->m_userGesture);
        QTabBar::wheelEvent(event);
    }

private:
    TabPanel *m_panel;
};

TabPanel::TabPanel(QWidget *parent) : QWidget(parent), m_tabs(new Bar(this))
{
    m_tabs->setDrawBase(false);
    m_tabs->setExpanding(false);
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        // Keyboard focus inside a page about to be hidden would move on to the next control of
        // the window, typically a text field of another panel, with its text selected for
        // overwriting. It goes to the tab bar first; a switch the user made then moves it on to
        // the first control of the page shown.
        QWidget *focus = QApplication::focusWidget();
        for (int i = 0; focus && i < PageCount(); ++i)
            if (i != index && m_pages[size_t(i)]->isAncestorOf(focus))
                m_tabs->setFocus(Qt::OtherFocusReason);
        ShowPage(index);
        if (m_userGesture)
            FocusFirstControl(index);
        if (m_userGesture)
            MarkUserEdit(userEditFlag);
        if (Change)
            Change();
    });
    // A click on the tab of the page already shown switches nothing, yet chooses that page.
    connect(m_tabs, &QTabBar::tabBarClicked, this, [this](int index) {
        if (!choosesShownValue || !m_userGesture || index < 0 || index != m_tabs->currentIndex())
            return;
        MarkUserEdit(userEditFlag);
        if (Change)
            Change();
    });
}

void TabPanel::SetPages(const QStringList &captions)
{
    const QSignalBlocker blocker(m_tabs);
    for (const QString &caption : captions) {
        m_tabs->addTab(caption);
        auto *page = new QWidget(this);
        page->setGeometry(rect());
        m_pages.push_back(page);
    }
    m_tabs->setCurrentIndex(captions.isEmpty() ? -1 : 0);
    m_tabs->raise();
    ShowPage(m_tabs->currentIndex());
}

QWidget *TabPanel::Page(int index) const
{
    return index >= 0 && index < PageCount() ? m_pages[size_t(index)] : nullptr;
}

int32_t TabPanel::Value() const
{
    return m_tabs->currentIndex();
}

void TabPanel::SetValue(int32_t value)
{
    m_tabs->setCurrentIndex(value);
}

void TabPanel::FocusFirstControl(int index)
{
    QWidget *page = Page(index);
    if (!page)
        return;
    // The first control of the page in the window's tab order; a reason other than Tab, so a
    // text field does not select its text.
    for (QWidget *w = m_tabs->nextInFocusChain(); w && w != m_tabs; w = w->nextInFocusChain()) {
        if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
            w->isVisibleTo(window())) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void TabPanel::ShowPage(int index)
{
    for (int i = 0; i < PageCount(); ++i)
        m_pages[size_t(i)]->setVisible(i == index);
}

void TabPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QSize hint = m_tabs->sizeHint();
    m_tabs->setGeometry((width() - hint.width()) / 2, 0, hint.width(), hint.height());
    for (QWidget *page : m_pages)
        page->setGeometry(rect());
}

void TabPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
    const int top = qMax(0, m_tabs->height() - overlap);
    frame.rect = QRect(0, top, width(), height() - top);
    frame.tabBarSize = m_tabs->size();
    frame.tabBarRect = m_tabs->geometry();
    frame.shape = QTabBar::RoundedNorth;
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, this);
}

QTabBar *TabPanel::Tabs() const
{
    return m_tabs;
}
