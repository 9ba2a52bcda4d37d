#include "ui/kit/FormBuilder.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/GroupBox.h"
#include "ui/kit/ImageWell.h"
#include "ui/kit/Label.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/PagePanel.h"
#include "ui/kit/TabPanel.h"
#include "ui/kit/TextArea.h"
#include "ui/kit/TextField.h"
#include "ui/kit/UpDownArrows.h"

#include <QApplication>
#include <QHeaderView>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

const char *const kHeader = "name\tkind\tparent\tpage\tleft\ttop\twidth\theight\ttab\tsize\tbold\t"
                            "text\titems\tselected\thelp\tvisible\tbackground\talign\tfilter\t"
                            "flag\tevents\n";

// A small form: a group box with a bold caption, a tab panel inside it with two pages, a
// signed text field on page 2 with a flag and a background, a label with the default font, a
// check box, arrows and a timer.
QString SmallForm()
{
    return QString::fromLatin1(kHeader) +
           "# a comment line\n"
           "Box\tGroupBox\twindow\t0\t10\t20\t300\t200\t1\t12\t1\tSet-up\t\t-1\t\t1\t\tleft\t\t\t\n"
           "Tabs\tTabPanel\tBox\t0\t20\t40\t260\t150\t3\t12\t0\t\tPhoton|Electron\t0\t\t1\t\t"
           "left\t\t\t\n"
           "Jaw\tTextField\tTabs\t2\t30\t80\t40\t22\t5\t11\t0\t10.0\t\t-1\tThe X jaw\t1\t#ffeeee\t"
           "right\tsigned\tgFlag\tTextChange\n"
           "Caption\tLabel\tBox\t0\t30\t60\t80\t20\t9\tdef\t0\tA\\tB\t\t-1\t\t0\t\tcenter\t\t\t\n"
           "Lock\tCheckBox\tBox\t0\t200\t60\t60\t20\t4\t12\t0\tLock\t\t-1\t\t1\t\tleft\t\tgLock\t"
           "Action\n"
           "Arrows\tUpDownArrows\tBox\t0\t120\t60\t13\t23\t2\t-\t0\t\t\t-1\t\t1\t\tleft\t\t\tUp,"
           "Down\n"
           "Tick\tTimer\twindow\t0\t0\t0\t0\t0\t0\t-\t0\t\t\t-1\t\t1\t\tleft\t\t\tAction\n";
}

bool gFlag = false, gLock = false;
const QHash<QString, bool *> kFlags = {{QStringLiteral("gFlag"), &gFlag},
                                       {QStringLiteral("gLock"), &gLock}};

// A window with handlers for the small form.
struct SmallWindow
{
    int jawChanges = 0, ups = 0;
    void Jaw_TextChange(TextField *) { ++jawChanges; }
    void Arrows_Up(UpDownArrows *) { ++ups; }
    void Lock_Action(CheckBox *) {}
    std::vector<FormBinding> Bindings()
    {
        return {TARSEL_ON(SmallWindow, Jaw, TextChange), TARSEL_ON(SmallWindow, Arrows, Up)};
    }
};

TEST(FormFile, ReadsEveryColumn)
{
    const FormFile form = ParseForm(QStringLiteral("small.form"), SmallForm(), kFlags);
    ASSERT_EQ(form.rows.size(), 7u);
    const ControlSpec &jaw = *form.Find(QStringLiteral("Jaw"));
    EXPECT_EQ(jaw.kind, ControlKind::TextField);
    EXPECT_EQ(jaw.parent, QStringLiteral("Tabs"));
    EXPECT_EQ(jaw.page, 2);
    EXPECT_EQ(jaw.rect, QRect(30, 80, 40, 22));
    EXPECT_EQ(jaw.tabOrder, 5);
    EXPECT_EQ(jaw.textSize, 11);
    EXPECT_EQ(jaw.text, QStringLiteral("10.0"));
    EXPECT_EQ(jaw.help, QStringLiteral("The X jaw"));
    EXPECT_EQ(jaw.background, QColor(255, 238, 238));
    EXPECT_EQ(jaw.alignment, Qt::AlignRight);
    EXPECT_EQ(jaw.keyFilter, TextField::KeyFilter::Signed);
    EXPECT_EQ(jaw.userEditFlag, &gFlag);
    EXPECT_EQ(jaw.events, QStringList{QStringLiteral("TextChange")});
    EXPECT_EQ(jaw.line, 5);

    const ControlSpec &caption = *form.Find(QStringLiteral("Caption"));
    EXPECT_EQ(caption.textSize, 0);
    EXPECT_EQ(caption.text, QStringLiteral("A\tB"));
    EXPECT_FALSE(caption.visible);
    EXPECT_EQ(form.Find(QStringLiteral("Arrows"))->textSize, -1);
    EXPECT_EQ(form.Find(QStringLiteral("Tabs"))->items,
              (QStringList{QStringLiteral("Photon"), QStringLiteral("Electron")}));
    EXPECT_TRUE(form.Find(QStringLiteral("Box"))->bold);
}

// Every malformed file is refused with its file name, the line and the reason.
TEST(FormFile, RefusesMalformedFilesNamingFileLineAndReason)
{
    const QString good =
        QStringLiteral("Box\tGroupBox\twindow\t0\t10\t20\t300\t200\t1\t12\t1\tSet-up\t\t-1\t\t1\t\t"
                       "left\t\t\t\n");
    const QString row = QStringLiteral("\t0\t30\t60\t80\t20\t9\t12\t0\tA\t\t-1\t\t1\t\tleft\t\t");
    struct Case
    {
        const char *what;
        QString body; // lines after the header
        const char *reason;
    } const cases[] = {
        {"unknown kind", good + "X\tDial\tBox" + row + "\t\n", "small.form:3: X: unknown kind"},
        {"unknown parent", good + "X\tLabel\tNoBox" + row + "\t\n",
         "small.form:3: X: unknown parent NoBox"},
        {"parent that is no container",
         good + "L\tLabel\tBox" + row + "\t\nX\tLabel\tL" + row + "\t\n",
         "small.form:4: X: unknown parent L"},
        {"page the group lacks",
         good + "X\tLabel\tBox\t1\t30\t60\t80\t20\t9\t12\t0\tA\t\t-1\t\t1\t\tleft\t\t\t\n",
         "small.form:3: X: parent Box has no page 1"},
        {"unknown flag", good + "X\tLabel\tBox" + row + "gNothing\t\n",
         "small.form:3: X: unknown user-edit flag gNothing"},
        {"duplicate name", good + good, "small.form:3: duplicate control name Box"},
        {"bad number",
         good + "X\tLabel\tBox\t0\t30\tsixty\t80\t20\t9\t12\t0\tA\t\t-1\t\t1\t\tleft\t\t\t\n",
         "small.form:3: top \"sixty\" is not a whole number"},
        {"missing column", QStringLiteral("Box\tGroupBox\twindow\t0\t10\n"),
         "small.form:2: 5 columns, expected 21"},
        {"bad colour",
         good + "X\tLabel\tBox\t0\t30\t60\t80\t20\t9\t12\t0\tA\t\t-1\t\t1\tred\tleft\t\t\t\n",
         "small.form:3: X: background \"red\" is not #rrggbb"},
        {"filter on a label",
         good + "X\tLabel\tBox\t0\t30\t60\t80\t20\t9\t12\t0\tA\t\t-1\t\t1\t\tleft\tsigned\t\t\n",
         "small.form:3: X: only a text field has a key filter"},
        {"selected item that does not exist",
         good + "X\tLabel\tBox\t0\t30\t60\t80\t20\t9\t12\t0\tA\ta|b\t2\t\t1\t\tleft\t\t\t\n",
         "small.form:3: X: selected item 2 does not exist"},
        // left + width = 2147483649 and 2147483648 do not fit an int, even where the right
        // pixel (2147483647) would.
        {"rectangle past the pixel range",
         good + "X\tLabel\tBox\t0\t2147483647\t60\t2\t20\t9\t12\t0\tA\t\t-1\t\t1\t\tleft\t\t\t\n",
         "small.form:3: X: rectangle 2147483647, 60, 2 x 20 reaches past the pixel range"},
        {"rectangle whose sum passes the pixel range",
         good + "X\tLabel\tBox\t0\t2147483647\t60\t1\t20\t9\t12\t0\tA\t\t-1\t\t1\t\tleft\t\t\t\n",
         "small.form:3: X: rectangle 2147483647, 60, 1 x 20 reaches past the pixel range"},
        {"rectangle before the pixel range",
         good + "X\tLabel\tBox\t0\t30\t-2147483648\t80\t0\t9\t12\t0\tA\t\t-1\t\t1\t\tleft\t\t\t\n",
         "small.form:3: X: rectangle 30, -2147483648, 80 x 0 reaches past the pixel range"},
        {"event named twice", good + "X\tLabel\tBox" + row + "\tAction,Open,Action\n",
         "small.form:3: X: bad event list"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        try {
            ParseForm(QStringLiteral("small.form"), QString::fromLatin1(kHeader) + c.body, kFlags);
            ADD_FAILURE() << "accepted";
        } catch (const FormError &e) {
            EXPECT_TRUE(QString::fromStdString(e.what()).startsWith(QLatin1String(c.reason)))
                << e.what();
        }
    }
    EXPECT_THROW(ParseForm(QStringLiteral("small.form"), good, kFlags), FormError); // no header
    EXPECT_THROW(ReadForm(QStringLiteral("/nonexistent/x.form"), kFlags), FormError);
}

// The rectangles at the ends of the pixel range are still read: left + width up to the int
// maximum (2147483645 + 2 = 2147483647, right pixel 2147483646), and a bottom pixel on the int
// minimum (-2147483648 + 1 - 1).
TEST(FormFile, ReadsRectanglesAtTheEndsOfThePixelRange)
{
    const FormFile form = ParseForm(
        QStringLiteral("edge.form"),
        QString::fromLatin1(kHeader) +
            "X\tLabel\twindow\t0\t2147483645\t-2147483648\t2\t1\t9\t12\t0\tA\t\t-1\t\t1\t\t"
            "left\t\t\t\n",
        kFlags);
    ASSERT_EQ(form.rows.size(), 1u);
    EXPECT_EQ(form.rows[0].rect.right(), 2147483646);
    EXPECT_EQ(form.rows[0].rect.bottom(), -2147483648);
}

// Many rows and a long event list are read whole; the names and events seen are looked up, not
// searched, so these read at once (and a name repeated at the end is still found).
TEST(FormFile, ReadsManyRowsAndEventsAndStillFindsADuplicateAtTheEnd)
{
    const int rows = 20000, events = 20000;
    QString text = QString::fromLatin1(kHeader);
    text += QStringLiteral(
        "Box\tGroupBox\twindow\t0\t0\t0\t10\t10\t1\t12\t0\t\t\t-1\t\t1\t\tleft\t\t\t\n");
    for (int i = 0; i < rows; ++i)
        text +=
            QStringLiteral("L%1\tLabel\tBox\t0\t0\t0\t1\t1\t1\t12\t0\t\t\t-1\t\t1\t\tleft\t\t\t\n")
                .arg(i);
    QStringList names;
    for (int i = 0; i < events; ++i)
        names << QStringLiteral("E%1").arg(i);
    text += QStringLiteral("Many\tLabel\tBox\t0\t0\t0\t1\t1\t1\t12\t0\t\t\t-1\t\t1\t\tleft\t\t\t") +
            names.join(QLatin1Char(',')) + QLatin1Char('\n');
    const FormFile form = ParseForm(QStringLiteral("big.form"), text, kFlags);
    ASSERT_EQ(form.rows.size(), size_t(rows + 2));
    EXPECT_EQ(form.rows.back().events.size(), events);
    EXPECT_EQ(form.rows.back().line, rows + 3);

    const QString repeated =
        text +
        QStringLiteral("L7\tLabel\tBox\t0\t0\t0\t1\t1\t1\t12\t0\t\t\t-1\t\t1\t\tleft\t\t\t\n");
    try {
        ParseForm(QStringLiteral("big.form"), repeated, kFlags);
        ADD_FAILURE() << "accepted";
    } catch (const FormError &e) {
        EXPECT_EQ(QString::fromStdString(e.what()),
                  QStringLiteral("big.form:%1: duplicate control name L7").arg(rows + 4));
    }
}

class FormBuilderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        content = std::make_unique<QWidget>();
        content->resize(400, 300);
    }
    std::unique_ptr<QWidget> content;
    QHash<QString, QObject *> registry;
};

TEST_F(FormBuilderTest, BuildsKindsParentsPagesFontsAndFlags)
{
    SmallWindow window;
    FormBuilder builder(content.get(), registry);
    const FormFile form = ParseForm(QStringLiteral("small.form"), SmallForm(), kFlags);
    const QStringList unbound = builder.BuildForm(form, window.Bindings());

    // Events the form lists and nobody bound are answered, in form order.
    EXPECT_EQ(unbound, (QStringList{QStringLiteral("Lock.Action"), QStringLiteral("Arrows.Down"),
                                    QStringLiteral("Tick.Action")}));

    auto *jaw = qobject_cast<TextField *>(registry.value(QStringLiteral("Jaw")));
    auto *tabs = qobject_cast<TabPanel *>(registry.value(QStringLiteral("Tabs")));
    auto *box = qobject_cast<GroupBox *>(registry.value(QStringLiteral("Box")));
    auto *caption = qobject_cast<Label *>(registry.value(QStringLiteral("Caption")));
    ASSERT_TRUE(jaw && tabs && box && caption);
    EXPECT_TRUE(qobject_cast<QTimer *>(registry.value(QStringLiteral("Tick"))));

    // Window rectangles become parent-local once; a page's control lies on its page.
    EXPECT_EQ(jaw->parentWidget(), tabs->Page(1));
    EXPECT_EQ(QRect(jaw->mapTo(content.get(), QPoint(0, 0)), jaw->size()), QRect(30, 80, 40, 22));
    EXPECT_EQ(tabs->parentWidget(), box);
    EXPECT_EQ(tabs->geometry().topLeft(), QPoint(10, 20));

    // Fonts by pixel size; a child never inherits its group box's bold caption.
    EXPECT_EQ(box->font().pixelSize(), 12);
    EXPECT_TRUE(box->font().bold());
    EXPECT_EQ(jaw->font().pixelSize(), 11);
    EXPECT_FALSE(jaw->font().bold());
    EXPECT_FALSE(caption->font().bold());
    EXPECT_TRUE(caption->isHidden());

    EXPECT_EQ(jaw->userEditFlag, &gFlag);
    EXPECT_EQ(jaw->GetKeyFilter(), TextField::KeyFilter::Signed);
    EXPECT_EQ(jaw->palette().color(QPalette::Base), QColor(255, 238, 238));

    // The bound handlers receive their control's events.
    jaw->setText(QStringLiteral("12"));
    EXPECT_EQ(window.jawChanges, 1);
    auto *arrows = qobject_cast<UpDownArrows *>(registry.value(QStringLiteral("Arrows")));
    ASSERT_TRUE(arrows && arrows->Up);
    arrows->Up();
    EXPECT_EQ(window.ups, 1);
    EXPECT_FALSE(arrows->Down);
}

TEST_F(FormBuilderTest, TabOrderFollowsTabNumbersWithinEachParent)
{
    FormBuilder builder(content.get(), registry);
    builder.BuildForm(ParseForm(QStringLiteral("small.form"), SmallForm(), kFlags), {});
    // In the group box: tabs (3, its bar then its pages' controls), lock (4); the caption (9)
    // and the arrows take no focus.
    auto *tabs = qobject_cast<TabPanel *>(registry.value(QStringLiteral("Tabs")));
    auto *jaw = qobject_cast<QWidget *>(registry.value(QStringLiteral("Jaw")));
    auto *lock = qobject_cast<QWidget *>(registry.value(QStringLiteral("Lock")));
    EXPECT_EQ(tabs->Tabs()->nextInFocusChain(), jaw);
    EXPECT_EQ(jaw->nextInFocusChain(), lock);
}

// A binding that does not fit the form is refused before any control is built.
TEST_F(FormBuilderTest, RefusesBindingsThatDoNotFitTheForm)
{
    struct Window
    {
        void Ghost_TextChange(TextField *) {}
        void Jaw_GotFocus(TextField *) {}
        void Lock_Action(TextField *) {} // a check box bound as a text field
        void Jaw_TextChange(TextField *) {}
    } window;
    const FormFile form = ParseForm(QStringLiteral("small.form"), SmallForm(), kFlags);
    struct Case
    {
        const char *what;
        FormBinding binding;
        const char *reason;
    };
    auto *w = &window;
    const Case cases[] = {
        {"control the form lacks",
         BindHandler(
             w, QStringLiteral("Ghost"), QStringLiteral("TextChange"), &Window::Ghost_TextChange,
             [](auto *c) -> auto & { return c->TextChange; }),
         "small.form: a handler is bound to Ghost, which the form lacks"},
        {"event the row does not list",
         BindHandler(
             w, QStringLiteral("Jaw"), QStringLiteral("GotFocus"), &Window::Jaw_GotFocus,
             [](auto *c) -> auto & { return c->GotFocus; }),
         "small.form:5: Jaw.GotFocus is bound but the form lists no such event"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QHash<QString, QObject *> fresh;
        FormBuilder builder(content.get(), fresh);
        try {
            builder.BuildForm(form, {c.binding});
            ADD_FAILURE() << "accepted";
        } catch (const FormError &e) {
            EXPECT_EQ(QString::fromStdString(e.what()), QLatin1String(c.reason));
        }
        EXPECT_TRUE(fresh.isEmpty());
    }
    // A handler that takes another kind of control than the form builds.
    QHash<QString, QObject *> fresh;
    FormBuilder builder(content.get(), fresh);
    EXPECT_THROW(builder.BuildForm(form, {BindHandler(
                                             w, QStringLiteral("Lock"), QStringLiteral("Action"),
                                             &Window::Lock_Action,
                                             [](auto *c) -> auto & { return c->TextChange; })}),
                 FormError);
    // The same event bound twice.
    QHash<QString, QObject *> twice;
    FormBuilder again(content.get(), twice);
    const FormBinding jaw = BindHandler(
        w, QStringLiteral("Jaw"), QStringLiteral("TextChange"), &Window::Jaw_TextChange,
        [](auto *c) -> auto & { return c->TextChange; });
    EXPECT_THROW(again.BuildForm(form, {jaw, jaw}), FormError);
}

// A form of the kinds a paned dialog needs: a page panel whose pages hold a text area, a masked
// field and a list without headings whose rows come from its text, beside a picture well and a
// list with headings.
QString PanedForm()
{
    return QString::fromLatin1(kHeader) +
           "Panes\tListBox\twindow\t0\t10\t10\t100\t200\t1\t10\t1\tFirst\\nSecond\t\t-1\t\t1"
           "\t\tleft\t\t\t\n"
           "Pages\tPagePanel\twindow\t0\t120\t10\t260\t200\t2\t-\t0\t\tFirst|Second\t0\t\t1\t\t"
           "left\t\t\t\n"
           "Folder\tTextArea\tPages\t1\t130\t20\t200\t54\t3\t12\t0\t/tmp\t\t-1\t\t1\t\tleft\t\t"
           "gFlag\t\n"
           "Secret\tMaskedField\tPages\t2\t130\t20\t100\t20\t4\t12\t0\tpw\t\t-1\t\t1\t\tleft\t"
           "\tgLock\t\n"
           "Staff\tListBox\tPages\t2\t130\t50\t200\t100\t5\t10\t0\t\tName|Email\t-1\t\t1\t\t"
           "left\t\t\t\n"
           "Logo\tImageWell\twindow\t0\t10\t220\t48\t48\t6\t-\t0\t\t\t-1\t\t1\t\tleft\t\t\t"
           "MouseDown\n";
}

TEST_F(FormBuilderTest, BuildsPagePanelsAreasWellsMaskedFieldsAndListsWithoutHeadings)
{
    FormBuilder builder(content.get(), registry);
    builder.BuildForm(ParseForm(QStringLiteral("paned.form"), PanedForm(), kFlags), {});
    content->show();
    auto *pages = qobject_cast<PagePanel *>(registry.value(QStringLiteral("Pages")));
    auto *folder = qobject_cast<TextArea *>(registry.value(QStringLiteral("Folder")));
    auto *secret = qobject_cast<TextField *>(registry.value(QStringLiteral("Secret")));
    auto *panes = qobject_cast<ListBox *>(registry.value(QStringLiteral("Panes")));
    auto *staff = qobject_cast<ListBox *>(registry.value(QStringLiteral("Staff")));
    ASSERT_TRUE(pages && folder && secret && panes && staff);
    EXPECT_TRUE(qobject_cast<ImageWell *>(registry.value(QStringLiteral("Logo"))));

    // Two pages; a page's control is placed in window coordinates and shows with its page only.
    EXPECT_EQ(pages->PageCount(), 2);
    EXPECT_EQ(pages->Value(), 0);
    EXPECT_EQ(secret->parentWidget(), pages->Page(1));
    EXPECT_EQ(QRect(secret->mapTo(content.get(), QPoint(0, 0)), secret->size()),
              QRect(130, 20, 100, 20));
    EXPECT_TRUE(folder->isVisible());
    EXPECT_FALSE(secret->isVisible());
    pages->SetValue(1);
    EXPECT_FALSE(folder->isVisible());
    EXPECT_TRUE(secret->isVisible());
    pages->SetValue(2); // no such page: nothing changes
    EXPECT_EQ(pages->Value(), 1);

    EXPECT_EQ(folder->Text(), QStringLiteral("/tmp"));
    EXPECT_EQ(folder->userEditFlag, &gFlag);
    EXPECT_EQ(folder->font().pixelSize(), 12);
    EXPECT_EQ(secret->echoMode(), QLineEdit::Password);
    EXPECT_EQ(secret->text(), QStringLiteral("pw"));
    EXPECT_EQ(secret->userEditFlag, &gLock);

    // A list without headings: one column, no heading row, its rows from its text.
    EXPECT_EQ(panes->columnCount(), 1);
    EXPECT_FALSE(panes->horizontalHeader()->isVisible());
    ASSERT_EQ(panes->rowCount(), 2);
    EXPECT_EQ(panes->item(1, 0)->text(), QStringLiteral("Second"));
    EXPECT_EQ(staff->Headings(), (QStringList{QStringLiteral("Name"), QStringLiteral("Email")}));
    EXPECT_EQ(staff->rowCount(), 0);
    EXPECT_TRUE(staff->horizontalHeader()->isVisible());

    // A child naming a page its page panel lacks is refused.
    const QString bad = PanedForm() +
                        "Ghost\tLabel\tPages\t3\t130\t20\t10\t10\t7\t12\t0\tA\t\t-1\t\t1\t\t"
                        "left\t\t\t\n";
    try {
        ParseForm(QStringLiteral("paned.form"), bad, kFlags);
        ADD_FAILURE() << "accepted";
    } catch (const FormError &e) {
        EXPECT_TRUE(QString::fromStdString(e.what()).startsWith(
            QLatin1String("paned.form:8: Ghost: parent Pages has no page 3")))
            << e.what();
    }
}

} // namespace
