#pragma once

#include <QWidget>
#include <cstdint>
#include <vector>

// A stack of pages of which one is on show, with no tabs of its own: something else (a list of
// panes) chooses the page. Each page is a transparent layer covering the whole panel, so a
// control of a page is placed in the panel's own coordinates. Value counts the pages from 0.
// It delivers no events.
class PagePanel : public QWidget
{
    Q_OBJECT
public:
    explicit PagePanel(QWidget *parent = nullptr);

    void SetPageCount(int count);
    int PageCount() const { return int(m_pages.size()); }
    // The layer of page `index` (0-based), or null.
    QWidget *Page(int index) const;
    int32_t Value() const { return m_value; }
    // Shows page `value`; a value outside the pages is ignored.
    void SetValue(int32_t value);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    std::vector<QWidget *> m_pages;
    int32_t m_value = -1;
};
