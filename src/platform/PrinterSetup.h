#pragma once

#include <QPageLayout>
#include <QString>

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
