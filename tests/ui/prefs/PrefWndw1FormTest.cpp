/*
 * Each test opens the preferences window through the PrefsWindowTest fixture and checks the
 * controls it built against the rows read from the window's form resource. Rows are looked up by
 * name in the form (Find) and in the window (FindControl). Rectangles are compared in the
 * coordinates of the window's content widget. Between them the tests cover placement, parentage,
 * kinds and counts, the window's frame flags, which controls show on each pane, and keyboard focus
 * order.
 */
#include "support/FormControls.h"
#include "ui/kit/BevelButton.h"
#include "ui/kit/Canvas.h"
#include "ui/kit/ImageWell.h"
#include "ui/kit/Label.h"
#include "ui/prefs/PrefsTestSupport.h"

#include <QHeaderView>
#include <algorithm>
#include <map>

namespace {

// Maps the widget's top-left corner into Content's coordinates and keeps its size, so a control
// nested in a page is compared in the same frame as the form's rectangles. For example, a widget
// at (16, 14) in a page whose origin sits at (184, 14) of the content gives (200, 28).
QRect WindowRect(PrefWndw1 &window, QWidget *w)
{
    return QRect(w->mapTo(window.Content(), QPoint(0, 0)), w->size());
}

// Parses the form from the Qt resource on every call, using the window's own FormFlags(). Tests
// keep the result as a local const, and pointers into its rows stay valid only while that local
// lives.
FormFile ReadPrefsForm(PrefWndw1 &window)
{
    return ReadForm(QStringLiteral(":/forms/PrefWndw1.form"), window.FormFlags());
}

// The builder puts every control where its row says: kind, window rectangle, parent and page,
// help tag, user-edit flag and font by pixel size.
TEST_F(PrefsWindowTest, EveryControlStandsWhereItsFormFilePutsIt)
{
    PrefWndw1 &w = Open();
    const FormFile form = ReadPrefsForm(w);
    // The window's control count is checked too, so the window can hold no control beyond the
    // form's rows.
    ASSERT_EQ(form.rows.size(), 205u);
    EXPECT_EQ(w.ControlCount(), 205);
    for (const ControlSpec &row : form.rows) {
        SCOPED_TRACE(row.name.toStdString());
        QObject *o = w.FindControl(row.name);
        // Stops this test at the first missing control, because the widget calls below would
        // otherwise dereference null.
        ASSERT_NE(o, nullptr);
        EXPECT_TRUE(HasKind(o, row.kind));
        // qobject_cast gives null for a non-widget, and the result is used unchecked, so every
        // form control must be a QWidget.
        auto *widget = qobject_cast<QWidget *>(o);
        EXPECT_EQ(WindowRect(w, widget), row.rect);
        // An empty parent means the control sits on the content widget. Otherwise form pages count
        // from 1 and Page() from 0, so a row on page 3 belongs to Page(2).
        QWidget *parent = row.parent.isEmpty() ? w.Content() : w.PagePanel1()->Page(row.page - 1);
        EXPECT_EQ(widget->parentWidget(), parent);
        EXPECT_EQ(widget->toolTip(), row.help);
        EXPECT_EQ(UserEditFlagOf(o), row.userEditFlag);
        // A text size of 0 means the default font and is skipped; the -1 that PagePanel1 carries
        // is skipped as well.
        if (row.textSize > 0) {
            EXPECT_EQ(widget->font().pixelSize(), row.textSize);
            EXPECT_EQ(widget->font().bold(), row.bold);
        }
    }
    // Every event the form lists has its handler; the list-pane handlers come with the
    // database subsystem and are not listed yet.
    EXPECT_TRUE(w.UnboundEvents().isEmpty()) << w.UnboundEvents().join(' ').toStdString();
}

// Rows transcribed by hand from the layout tables of the window and its panes: pane (0 for the
// window), kind, rectangle, tab index, text, text size (pixels, 0 the default), bold.
TEST_F(PrefsWindowTest, SampleRowsMatchTheLayoutTables)
{
    // Page 0 marks a window-level control, matching the form's page numbering used in the
    // visibility test.
    struct Row
    {
        const char *name;
        int page;
        ControlKind kind;
        QRect rect;
        int tab;
        const char *text;
        int size;
        bool bold;
    } const rows[] = {
        {"OKBtn", 0, ControlKind::PushButton, {704, 550, 80, 20}, 0, "OK", 0, false},
        {"SavePrefsBtn",
         0,
         ControlKind::PushButton,
         {296, 551, 140, 20},
         2,
         "Save Preferences",
         12,
         false},
        {"InitPrefsBtn", 0, ControlKind::PushButton, {139, 551, 69, 20}, 4, "Init", 12, false},
        {"version", 0, ControlKind::Label, {72, 558, 50, 15}, 7, "1.0", 10, false},
        {"ListBox1",
         0,
         ControlKind::ListBox,
         {20, 14, 140, 500},
         8,
         "Startup\nLocalization\nPrinting\nDoctors\nResidents\nPlanners\nField labels\n"
         "Machine configuration\nDatabase\nIsodose\nPinnacle access",
         10,
         true},
        {"PagePanel1", 0, ControlKind::PagePanel, {184, 14, 600, 500}, 9, "", -1, false},
        {"StaticText63",
         1,
         ControlKind::Label,
         {200, 28, 133, 20},
         10,
         "Startup Settings:",
         12,
         true},
        {"defaultRateMenu", 1, ControlKind::PopupMenu, {334, 156, 210, 20}, 18, "", 12, false},
        {"RxDose", 1, ControlKind::TextField, {334, 284, 60, 22}, 26, "", 12, false},
        {"EditField2", 1, ControlKind::TextField, {334, 316, 60, 22}, 28, "", 0, false},
        {"beamDataFolder", 2, ControlKind::TextArea, {334, 60, 433, 54}, 33, "", 12, false},
        {"updatesTimeout", 2, ControlKind::TextField, {737, 251, 30, 20}, 45, "", 12, false},
        {"autoDeleteDays", 2, ControlKind::TextField, {588, 284, 35, 20}, 1, "60", 12, false},
        {"StaticText67", 2, ControlKind::Label, {635, 284, 46, 20}, 1, "days", 12, false},
        {"StaticText10", 3, ControlKind::Label, {200, 60, 100, 20}, 47, "Margins: (cm)", 12, false},
        {"DoctorDeleteBtn",
         4,
         ControlKind::BevelButton,
         {695, 92, 70, 22},
         59,
         "Delete",
         12,
         false},
        {"StaticText41",
         6,
         ControlKind::Label,
         {200, 28, 205, 20},
         72,
         "Physicists and Dosimetrists:",
         12,
         true},
        {"plannersSQLCheckBox",
         6,
         ControlKind::CheckBox,
         {200, 270, 302, 20},
         78,
         "Store list in the SQL database",
         0,
         false},
        {"FieldLabelsSaveBtn",
         7,
         ControlKind::BevelButton,
         {695, 188, 70, 22},
         86,
         "Save",
         12,
         false},
        {"StaticText66",
         8,
         ControlKind::Label,
         {200, 290, 505, 20},
         109,
         "These default settings are only used if this information is missing from a linac "
         "beam data file.",
         10,
         false},
        {"machineShowAltNames",
         8,
         ControlKind::CheckBox,
         {204, 328, 190, 20},
         192,
         "Show alt names",
         0,
         false},
        {"jawY2name", 8, ControlKind::TextField, {544, 92, 60, 22}, 97, "Y2", 12, false},
        {"Connection", 9, ControlKind::Label, {332, 422, 425, 20}, 135, "", 10, false},
        {"databasePassword", 9, ControlKind::MaskedField, {334, 284, 290, 20}, 125, "", 12, false},
        {"StaticText45",
         10,
         ControlKind::Label,
         {200, 28, 111, 20},
         136,
         "Isodose colors:",
         12,
         true},
        {"path", 11, ControlKind::TextField, {334, 92, 434, 22}, 180, "", 12, false},
        {"StaticText38", 11, ControlKind::Label, {396, 221, 100, 20}, 189, "(secs)", 12, false},
        {"password", 11, ControlKind::MaskedField, {334, 284, 200, 22}, 193, "", 12, false},
    };
    PrefWndw1 &w = Open();
    const FormFile form = ReadPrefsForm(w);
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        const ControlSpec *row = form.Find(QLatin1String(r.name));
        // Find returns null for an absent name, and the row is dereferenced right after.
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->page, r.page);
        EXPECT_EQ(row->kind, r.kind);
        EXPECT_EQ(row->rect, r.rect);
        EXPECT_EQ(row->tabOrder, r.tab);
        EXPECT_EQ(row->text, QLatin1String(r.text));
        EXPECT_EQ(row->textSize, r.size);
        EXPECT_EQ(row->bold, r.bold);
    }
    // The Isodose pane's rule: row i has its box at (200, 62 + 32i), its swatch at
    // (234, 61 + 32i), its field at (274, 60 + 32i), tab indices 137 + 3i to 139 + 3i.
    for (int i = 0; i <= 12; ++i) {
        SCOPED_TRACE(i);
        // Rows 0 to 12 are covered, thirteen in all. For row 12 the rule gives the box at (200,
        // 446) and the tab indices 173 to 175.
        const ControlSpec *box = form.Find(QStringLiteral("IsodoseEnable%1").arg(i));
        const ControlSpec *swatch = form.Find(QStringLiteral("IsodoseColor%1").arg(i));
        const ControlSpec *level = form.Find(QStringLiteral("Isodose%1").arg(i));
        ASSERT_TRUE(box && swatch && level);
        EXPECT_EQ(box->rect, QRect(200, 62 + 32 * i, 20, 20));
        EXPECT_EQ(swatch->rect, QRect(234, 61 + 32 * i, 20, 20));
        EXPECT_EQ(level->rect, QRect(274, 60 + 32 * i, 60, 22));
        EXPECT_EQ(box->tabOrder, 137 + 3 * i);
        EXPECT_EQ(swatch->tabOrder, 138 + 3 * i);
        EXPECT_EQ(level->tabOrder, 139 + 3 * i);
        EXPECT_EQ(box->page, 10);
    }
    // Help text is compared character for character, because the first test requires each
    // control's tooltip to equal its row's help.
    EXPECT_EQ(form.Find(QStringLiteral("OKBtn"))->help,
              QStringLiteral("Exits the window and accepts the current preference settings. In "
                             "general, if you changed any preferences, you will want to save "
                             "those changes to disk by clicking 'save preferences' before "
                             "clicking this button."));
    EXPECT_EQ(form.Find(QStringLiteral("InitPrefsBtn"))->help,
              QStringLiteral("Clears and reinitialzes all preferences"));
    EXPECT_EQ(form.Find(QStringLiteral("databaseHost"))->help,
              QStringLiteral("Enter the IP address of the computer on which the dtabase resides."));
    EXPECT_EQ(form.Find(QStringLiteral("doctorsList"))->items,
              (QStringList{"Name", "Email", "Schedule", "Address"}));
}

// The form holds the Parts' count of each kind, in creation order from OKBtn to StaticText68.
TEST_F(PrefsWindowTest, FormHoldsEachKindInItsCount)
{
    PrefWndw1 &w = Open();
    const FormFile form = ReadPrefsForm(w);
    // operator[] starts an unseen kind at 0, so a kind missing from the form reads as 0 here
    // instead of failing the lookup.
    std::map<ControlKind, int> counts;
    for (const ControlSpec &row : form.rows)
        ++counts[row.kind];
    EXPECT_EQ(counts[ControlKind::Label], 68);
    // Masked fields are counted apart from plain ones, so 59 in total with 2 masked leaves 57
    // plain text fields.
    EXPECT_EQ(counts[ControlKind::TextField] + counts[ControlKind::MaskedField], 59);
    EXPECT_EQ(counts[ControlKind::MaskedField], 2);
    EXPECT_EQ(counts[ControlKind::CheckBox], 20);
    EXPECT_EQ(counts[ControlKind::BevelButton], 17);
    EXPECT_EQ(counts[ControlKind::PushButton], 13);
    EXPECT_EQ(counts[ControlKind::Canvas], 13);
    EXPECT_EQ(counts[ControlKind::ListBox], 5);
    EXPECT_EQ(counts[ControlKind::PopupMenu], 5);
    EXPECT_EQ(counts[ControlKind::TextArea], 3);
    EXPECT_EQ(counts[ControlKind::ImageWell], 1);
    EXPECT_EQ(counts[ControlKind::PagePanel], 1);
    EXPECT_EQ(form.rows.front().name, QStringLiteral("OKBtn"));
    // Rows keep creation order, so index 9 is the tenth control created.
    EXPECT_EQ(form.rows[9].name, QStringLiteral("PagePanel1"));
    EXPECT_EQ(form.rows[72].name, QStringLiteral("fieldLabelsList")); // 73rd created
    EXPECT_EQ(form.rows.back().name, QStringLiteral("StaticText68"));
}

TEST_F(PrefsWindowTest, WindowIsAFixedModalDialogWithoutFrameControls)
{
    PrefWndw1 &w = Open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tarsel Preferences"));
    EXPECT_EQ(w.size(), QSize(800, 600));
    // Equal minimum and maximum sizes keep the 800 by 600 window from being resized.
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    EXPECT_EQ(w.windowModality(), Qt::ApplicationModal);
    // A set bit would show that frame button, so each of the four hints must be clear.
    for (Qt::WindowType hint : {Qt::WindowCloseButtonHint, Qt::WindowMaximizeButtonHint,
                                Qt::WindowMinimizeButtonHint, Qt::WindowFullscreenButtonHint})
        EXPECT_FALSE(w.windowFlags() & hint) << hint;
    // Being the default button lets Return trigger OK.
    EXPECT_TRUE(w.OKBtn()->isDefault());
    // The pane list: eleven bold rows of 20 pixels, one column without a heading.
    ListBox *panes = w.ListBox1();
    // Asserted rather than expected, because item(10, 0) below would fail on a shorter list.
    ASSERT_EQ(panes->rowCount(), 11);
    EXPECT_EQ(panes->item(0, 0)->text(), QStringLiteral("Startup"));
    EXPECT_EQ(panes->item(7, 0)->text(), QStringLiteral("Machine configuration"));
    EXPECT_EQ(panes->item(10, 0)->text(), QStringLiteral("Pinnacle access"));
    EXPECT_EQ(panes->rowHeight(0), 20);
    EXPECT_FALSE(panes->horizontalHeader()->isVisible());
    EXPECT_EQ(w.PagePanel1()->PageCount(), 11);
    // The staff lists: the four columns of the Parts, the Email column a check box.
    for (ListBox *staff : {w.doctorsList(), w.residentsList(), w.plannersList()}) {
        // The three staff lists share one column layout, checked list by list.
        EXPECT_EQ(staff->columnCount(), 4);
        EXPECT_EQ(staff->columnWidth(0), 100);
        EXPECT_EQ(staff->columnWidth(1), 40);
        EXPECT_EQ(staff->columnWidth(2), 60);
        EXPECT_EQ(staff->columnWidth(3), 265);
        EXPECT_EQ(staff->GetColumnType(1), ListBox::ColumnType::CheckBox);
    }
    EXPECT_EQ(w.fieldLabelsList()->columnCount(), 1);
    EXPECT_FALSE(w.fieldLabelsList()->horizontalHeader()->isVisible());
}

// A pane's controls show only while its page is shown; the window-level ones always.
TEST_F(PrefsWindowTest, EachPaneShowsOnlyItsOwnControls)
{
    PrefWndw1 &w = Open();
    const FormFile form = ReadPrefsForm(w);
    // SetValue(pane) selects a page counted from 0, which holds the form rows whose page is pane +
    // 1.
    for (int pane = 0; pane < PrefWndw1::kPaneCount; ++pane) {
        SCOPED_TRACE(pane);
        w.PagePanel1()->SetValue(pane);
        for (const ControlSpec &row : form.rows) {
            auto *widget = qobject_cast<QWidget *>(w.FindControl(row.name));
            // Page 0 controls must stay visible on every pane; any other control shows only on its
            // own page.
            EXPECT_EQ(widget->isVisible(), row.page == 0 || row.page == pane + 1)
                << row.name.toStdString();
        }
    }
}

// Within each page the keyboard focus follows the tab indices; swatches, bevel buttons and the
// logo well never take it.
TEST_F(PrefsWindowTest, FocusFollowsTabIndicesWithinEachPage)
{
    PrefWndw1 &w = Open();
    const FormFile form = ReadPrefsForm(w);
    // Holds pointers into form.rows, which stay valid for as long as form lives in this test.
    std::map<QString, const ControlSpec *> byName;
    for (const ControlSpec &row : form.rows)
        byName[row.name] = &row;
    std::map<int, std::vector<int>> tabsByPage;
    // Walks the focus ring from the content widget until it comes back round. The guard stops a
    // chain that never returns after 10000 steps.
    QWidget *start = w.Content();
    QWidget *next = start->nextInFocusChain();
    for (int guard = 0; next != start && guard < 10000; ++guard) {
        const auto it = byName.find(next->objectName());
        // Only named form controls that accept Tab focus are recorded, grouped by form page, so
        // the window-level controls form group 0.
        if (it != byName.end() && (next->focusPolicy() & Qt::TabFocus))
            tabsByPage[it->second->page].push_back(it->second->tabOrder);
        next = next->nextInFocusChain();
    }
    // Twelve groups are the window level plus the eleven pages, so every page needs at least one
    // control that Tab can reach.
    ASSERT_EQ(tabsByPage.size(), 12u);
    for (const auto &[page, tabs] : tabsByPage) {
        SCOPED_TRACE(page);
        // Tab indices must not decrease along the chain within a page; is_sorted lets equal
        // indices stand side by side.
        EXPECT_TRUE(std::is_sorted(tabs.begin(), tabs.end()));
    }
    // The swatch, with tab index 138, sits between the box and the level but takes no focus, so
    // the chain steps from box 137 straight to level 139.
    EXPECT_EQ(w.IsodoseEnable0()->nextInFocusChain(), w.Isodose0());
    EXPECT_EQ(w.IsodoseColor0()->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(w.DoctorsAddBtn()->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(w.ImageWell1()->focusPolicy(), Qt::NoFocus);
}

} // namespace
