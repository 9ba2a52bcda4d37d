#pragma once

#include <QPageLayout>
#include <QString>
#include <optional>

// The printer set-up every printout uses: the page layout and the printer chosen in the
// page-setup dialog.
class PrinterSetup
{
public:
    QPageLayout pageLayout{QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()};
    // Empty selects the system's default printer.
    QString printerName;

    // The set-up as one text that the print-settings file keeps: a first line naming the form
    // and its version, then one "key=value" line each for the paper, its width and height in
    // mm, the orientation, the margins in mm (left, top, right, bottom) and the printer.
    QString SetupString() const;
    // Restores a set-up from such a text, tolerantly: unknown keys and unusable values are
    // skipped and leave that part of the set-up as it was. False, with nothing changed, when
    // the text is not a set-up string at all.
    bool SetSetupString(const QString &text);
};

// The least width and height, points (1/72 inch), that the margins must leave of the paper: the
// calculation sheet draws a photon field's diagram at least 100 points wide with 50 points for
// its jaw names and edge labels on each side, inside the sheet's 4-point frame: 208 points,
// 7.34 cm. Narrower, the diagram runs past the margins and the text wraps to a word a line.
inline constexpr double kLeastPrintedSidePoints = 208.0;

// Margins of a printed page, cm, as the preferences keep them.
struct PageMarginsCm
{
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
};

// Whether `margins` leave a usable page on the paper of `page` (its size and orientation; its
// own margins play no part): nothing when they leave at least kLeastPrintedSidePoints across
// and down; else the sentence that names the margins, the page and the room the sheet needs
// ("The left and right margins (15.0 cm each) leave no room on the page (21.0 cm wide): ...").
// Every road by which margins come into use (Page Setup, the Preferences, the settings files
// read at the start) asks this, so a slip such as 15 cm for 1.5 never prints a crushed sheet.
std::optional<QString> MarginsLeaveNoRoom(const PageMarginsCm &margins, const QPageLayout &page);

// The same sentence as the cause after a file's name ("VekPrefs: the left and right margins ...").
QString AsCause(const QString &sentence);
