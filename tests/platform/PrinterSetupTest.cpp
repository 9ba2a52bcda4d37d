/*
 * Checks PrinterSetup's text form: SetupString writes a header line and key=value lines, and
 * SetSetupString reads them back into the page layout and printer name. Texts with a missing or
 * different header are refused, and a bad or unknown value spoils only its own part.
 */
#include "platform/PrinterSetup.h"

#include <gtest/gtest.h>

namespace {

TEST(PrinterSetupString, RoundTripsPaperOrientationMarginsAndPrinter)
{
    PrinterSetup setup;
    setup.pageLayout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                   QMarginsF(10, 12, 14, 16), QPageLayout::Millimeter);
    setup.printerName = "Physics Laser";
    const QString text = setup.SetupString();
    // Width and height are A4's 210 by 297 mm though the page is landscape.
    EXPECT_TRUE(text.contains("paper=A4\nwidth=210\nheight=297\n"));

    PrinterSetup restored;
    ASSERT_TRUE(restored.SetSetupString(text));
    EXPECT_EQ(restored.pageLayout.pageSize().id(), QPageSize::A4);
    EXPECT_EQ(restored.pageLayout.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(restored.pageLayout.margins(QPageLayout::Millimeter), QMarginsF(10, 12, 14, 16));
    EXPECT_EQ(restored.printerName, QString("Physics Laser"));
    // Writing the restored setup gives the same text again.
    EXPECT_EQ(restored.SetupString(), text);
}

TEST(PrinterSetupString, ReadsTolerantly)
{
    struct Case
    {
        const char *name;
        QString text;
        bool accepted;
        QPageSize::PageSizeId paper;
        QPageLayout::Orientation orientation;
        QMarginsF margins;
    } cases[] = {
        {"NotASetupString", "paper=A4\n", false, QPageSize::Letter, QPageLayout::Portrait, {}},
        {"OtherForm",
         "OtherSetup 1\npaper=A4\n",
         false,
         QPageSize::Letter,
         QPageLayout::Portrait,
         {}},
        // A later form's unknown keys are skipped; CR LF line ends are taken.
        {"NewerFormUnknownKeys",
         "TarselPageSetup 2\r\ncolour=yes\r\npaper=A5\r\n",
         true,
         QPageSize::A5,
         QPageLayout::Portrait,
         {}},
        {"BadValuesKeepTheirPart",
         "TarselPageSetup 1\npaper=A3\norientation=sideways\nmargins=1,2,x,4\n",
         true,
         QPageSize::A3,
         QPageLayout::Portrait,
         {}},
        {"UnknownPaperUsesItsSize",
         "TarselPageSetup 1\npaper=Nonesuch\nwidth=100\nheight=150\nmargins=5,5,5,5\n", true,
         QPageSize::Custom, QPageLayout::Portrait, QMarginsF(5, 5, 5, 5)},
    };
    // A fresh setup for each case, so every expectation is measured from the same defaults.
    for (const Case &c : cases) {
        PrinterSetup setup;
        EXPECT_EQ(setup.SetSetupString(c.text), c.accepted) << c.name;
        EXPECT_EQ(setup.pageLayout.pageSize().id(), c.paper) << c.name;
        EXPECT_EQ(setup.pageLayout.orientation(), c.orientation) << c.name;
        EXPECT_EQ(setup.pageLayout.margins(QPageLayout::Millimeter), c.margins) << c.name;
    }
    PrinterSetup custom;
    custom.SetSetupString("TarselPageSetup 1\npaper=Nonesuch\nwidth=100\nheight=150\n");
    // A paper name not known takes its size from width and height: 100 by 150 mm.
    EXPECT_EQ(custom.pageLayout.pageSize().size(QPageSize::Millimeter), QSizeF(100, 150));
}

} // namespace
