/*
 * Keeps a stack of page widgets, each covering the whole panel, and shows only the one chosen by
 * SetValue.
 */
#include "ui/kit/PagePanel.h"

PagePanel::PagePanel(QWidget *parent) : QWidget(parent) {}

void PagePanel::SetPageCount(int count)
{
    // The count only grows: a smaller count keeps every page.
    while (PageCount() < count) {
        auto *page = new QWidget(this);
        page->setGeometry(rect());
        page->setVisible(false);
        m_pages.push_back(page);
    }
    // Once pages exist, the first one is shown if none has been chosen yet.
    if (m_value < 0 && count > 0)
        SetValue(0);
}

QWidget *PagePanel::Page(int index) const
{
    return index >= 0 && index < PageCount() ? m_pages[size_t(index)] : nullptr;
}

void PagePanel::SetValue(int32_t value)
{
    if (value < 0 || value >= PageCount())
        return;
    m_value = value;
    for (int i = 0; i < PageCount(); ++i)
        m_pages[size_t(i)]->setVisible(i == value);
}

void PagePanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    for (QWidget *page : m_pages)
        page->setGeometry(rect());
}
