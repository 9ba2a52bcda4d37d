#pragma once

#include <QStringList>
#include <QTabBar>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

// A panel of pages with a row of tabs along its top.
//
// Each page is a transparent layer covering the whole panel, so a control of a page is placed
// in the panel's own coordinates; only the page on show is visible. Value counts the pages
// from 0. Events: MouseDown (x, y on the tabs; true takes over the click) and Change (the page
// on show changed, by the user or by code). A tab chosen by mouse, keyboard or wheel sets the
// user-edit flag just before Change runs. With choosesShownValue, a click on the tab of the page
// on show does the same: the user chooses the value shown, as on a selected radio button.
class TabPanel : public QWidget
{
    Q_OBJECT
public:
    explicit TabPanel(QWidget *parent = nullptr);

    void SetPages(const QStringList &captions);
    int PageCount() const { return int(m_pages.size()); }
    // The layer of page `index` (0-based), or null.
    QWidget *Page(int index) const;
    int32_t Value() const;
    void SetValue(int32_t value);
    QTabBar *Tabs() const;

    bool *userEditFlag = nullptr;
    bool choosesShownValue = false;
    std::function<bool(int32_t, int32_t)> MouseDown;
    std::function<void()> Change;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    class Bar;
    void ShowPage(int index);
    // Gives keyboard focus to the first control of page `index` in the tab order, if any.
    void FocusFirstControl(int index);

    Bar *m_tabs;
    std::vector<QWidget *> m_pages;
    bool m_userGesture = false;
};
