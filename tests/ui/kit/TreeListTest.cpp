#include "ui/kit/TreeList.h"
#include "ui/kit/FormBuilder.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const char *const kHeader = "name\tkind\tparent\tpage\tleft\ttop\twidth\theight\ttab\tsize\tbold\t"
                            "text\titems\tselected\thelp\tvisible\tbackground\talign\tfilter\t"
                            "flag\tevents\n";

// A window whose folders each hold two rows, one of them a folder again: "A" opens to "A.1"
// (a folder) and "A.2", "A.1" to "A.1.1" and "A.1.2", and so on.
struct FolderWindow
{
    int expansions = 0;
    void Tree_ExpandRow(TreeList *tree, QTreeWidgetItem *row)
    {
        ++expansions;
        const QString name = row->text(0);
        tree->AddRow(row, {name + ".1", QStringLiteral("folder")}, true);
        tree->AddRow(row, {name + ".2", QStringLiteral("plain")}, false);
    }
};

class TreeListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        content = std::make_unique<QWidget>();
        content->resize(420, 300);
        const QString form =
            QString::fromLatin1(kHeader) +
            "Tree\tTreeList\twindow\t0\t10\t10\t400\t280\t1\t10\t0\tA\\nB\tName|Value\t-1\t\t1\t\t"
            "left\t\t\tExpandRow\n";
        FormBuilder builder(content.get(), registry);
        builder.BuildForm(
            ParseForm(QStringLiteral("tree.form"), form, {}),
            {BindHandler(
                &window, QStringLiteral("Tree"), QStringLiteral("ExpandRow"),
                &FolderWindow::Tree_ExpandRow, [](auto *c) -> auto & { return c->ExpandRow; })});
        tree = qobject_cast<TreeList *>(registry.value(QStringLiteral("Tree")));
        ASSERT_TRUE(tree);
        content->show();
        QApplication::processEvents();
    }

    // A folder "A" and a plain row "B" at the top level.
    void Fill()
    {
        tree->DeleteAllRows();
        tree->AddRow(nullptr, {QStringLiteral("A")}, true);
        tree->AddRow(nullptr, {QStringLiteral("B")}, false);
        QApplication::processEvents();
    }

    QStringList Shown() const
    {
        QStringList names;
        for (QTreeWidgetItem *row : tree->RowsShown())
            names << row->text(0);
        return names;
    }

    // A double-click on a row, as the window system delivers it: a click, then the second
    // press as a double-click.
    void DoubleClick(QTreeWidgetItem *row)
    {
        const QPoint at = tree->visualItemRect(row).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        QMouseEvent second(QEvent::MouseButtonDblClick, at, tree->viewport()->mapToGlobal(at),
                           Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &second);
        QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, at);
    }

    std::unique_ptr<QWidget> content;
    QHash<QString, QObject *> registry;
    FolderWindow window;
    TreeList *tree = nullptr;
};

TEST_F(TreeListTest, FormGivesHeadingsAndPlainFirstRows)
{
    EXPECT_EQ(tree->Headings(), (QStringList{QStringLiteral("Name"), QStringLiteral("Value")}));
    EXPECT_FALSE(tree->isHeaderHidden());
    EXPECT_EQ(tree->font().pixelSize(), 10);
    EXPECT_EQ(Shown(), (QStringList{"A", "B"}));
    EXPECT_EQ(tree->topLevelItem(0)->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);
    EXPECT_FALSE(tree->isSortingEnabled());
}

// A folder's rows exist only while it is open; closing a folder drops its open sub-folders'
// rows too, and reopening builds the rows afresh.
TEST_F(TreeListTest, FolderRowsAreBuiltOnOpeningAndDroppedOnClosing)
{
    Fill();
    QTreeWidgetItem *a = tree->topLevelItem(0);
    a->setExpanded(true);
    EXPECT_EQ(Shown(), (QStringList{"A", "A.1", "A.2", "B"}));
    a->child(0)->setExpanded(true);
    EXPECT_EQ(Shown(), (QStringList{"A", "A.1", "A.1.1", "A.1.2", "A.2", "B"}));
    EXPECT_EQ(window.expansions, 2);

    a->setExpanded(false);
    EXPECT_EQ(Shown(), (QStringList{"A", "B"}));
    EXPECT_EQ(a->childCount(), 0);
    a->setExpanded(true);
    EXPECT_EQ(Shown(), (QStringList{"A", "A.1", "A.2", "B"}));
    EXPECT_FALSE(a->child(0)->isExpanded()); // a rebuilt folder starts closed
    EXPECT_EQ(window.expansions, 3);
}

// A double-click opens and closes a folder; on a plain row it changes nothing.
TEST_F(TreeListTest, DoubleClickTogglesAFolderOnly)
{
    Fill();
    DoubleClick(tree->topLevelItem(0));
    EXPECT_EQ(Shown(), (QStringList{"A", "A.1", "A.2", "B"}));
    DoubleClick(tree->topLevelItem(1));
    EXPECT_EQ(Shown(), (QStringList{"A", "A.1", "A.2", "B"}));
    DoubleClick(tree->topLevelItem(0)->child(1)); // A.2, plain
    EXPECT_EQ(window.expansions, 1);
    DoubleClick(tree->topLevelItem(0));
    EXPECT_EQ(Shown(), (QStringList{"A", "B"}));
}

// Column shares follow the list's width until the user sets a width; shades go to the palette.
TEST_F(TreeListTest, SharesFollowTheWidthAndShadesAlternate)
{
    tree->SetColumnShares(QStringLiteral("60,40"));
    EXPECT_EQ(tree->columnWidth(0), tree->viewport()->width() * 60 / 100);
    tree->resize(300, 200);
    QApplication::processEvents();
    EXPECT_EQ(tree->columnWidth(0), tree->viewport()->width() * 60 / 100);

    tree->SetRowShades(QColor(255, 255, 255), QColor(248, 248, 248));
    EXPECT_TRUE(tree->alternatingRowColors());
    EXPECT_EQ(tree->palette().color(QPalette::Base), QColor(255, 255, 255));
    EXPECT_EQ(tree->palette().color(QPalette::AlternateBase), QColor(248, 248, 248));
}

} // namespace
