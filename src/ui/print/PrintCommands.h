#pragma once

// The printing commands: the sheet of one field (Print), one sheet per included field (Print
// All), the page set-up, and the caption of the File > Print items. Every sheet is calculated
// for its own field right before it is drawn (CalculateSheet), and drawn by DrawPage in points
// scaled to the printer, so paper, PDF and preview show the same page.
//
// A print goes to the printer chosen in Qt's print dialog (which always offers "Print to PDF
// file"), or, once SetPrintToPdfFile names a file, to that PDF file without any dialog (tests,
// and scripts through the environment variable TARSEL_PRINT_PDF).

#include "printing/BeamDataPrintouts.h"

#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class OARClass;
class PrinterSetup;
class QPainter;
class QRect;
class QPagedPaintDevice;
class QWidget;
class SetupClass;

// Every print after this call is written to the PDF file `path` (replaced) without a dialog;
// an empty path returns to the print dialog.
void SetPrintToPdfFile(const QString &path);
QString PrintToPdfFile();

// Runs before every print from the main window or the preview: a typed value not yet taken
// (a jaw) is validated for its own field first.
void SetBeforePrintHook(std::function<void()> hook);
// Runs after Print All has restored the current field (repaints of the preview).
void SetAfterPrintAllHook(std::function<void()> hook);

// The whole page of the printer set-up gPS, points, with its origin at the paper's top left: the
// rectangle every printout is drawn into (Letter when there is no set-up). The margins come from
// one source, the preferences (cm): every printout keeps inside them itself, and the page-setup
// dialog shows them and, confirmed, writes its margins back into the preferences.
QRectF PrintablePagePoints();

// `layout` with the preferences' margins (cm, shown in mm); unchanged without preferences.
QPageLayout LayoutWithPreferenceMargins(QPageLayout layout);
// The margins of a confirmed page set-up become the preferences' margins (cm), kept in the
// preference file at once (SavePreferenceMargins), so the next start prints and shows them.
// Margins that leave no usable page on the layout's paper (MarginsLeaveNoRoom) are refused with
// that sentence, and the margins in use stay as they were: false.
bool TakeMarginsIntoPreferences(const QPageLayout &layout);
// What OK of the page-setup dialog applies to `setup`: the margins chosen (as
// TakeMarginsIntoPreferences takes them) and the paper, orientation and printer chosen. False,
// with `setup` and the margins as they were, when the margins were refused.
bool ApplyPageSetup(PrinterSetup &setup, const QPageLayout &chosen, const QString &printerName);
// What OK of File > Page Setup does with the dialog's layout: ApplyPageSetup on the set-up in use,
// then the print settings file is written at once, as the margins are: the paper and orientation
// the margins were judged with are the ones the next start judges them with, even when the
// program never reaches its quit. False when the margins were refused (nothing changed).
bool ConfirmPageSetup(const QPageLayout &chosen, const QString &printerName);

// Scales `g` (open on `device`) so that one unit is one point (1/72 inch).
void ScaleToPoints(QPainter &g, const QPagedPaintDevice &device);

// Prints the sheet of the set-up on one page when it has a patient, unit, beam and field;
// otherwise nothing happens. mode 0 shows the print dialog (parent: `parent`), mode > 0 prints
// with gPS without a dialog. After the dialog, confirmed or not, gPrintSettings is the set-up's
// string.
void DoPrint(QWidget *parent, const std::shared_ptr<SetupClass> &setup, int mode);
// One page of another printout (depth-dose graph, gap): the print dialog (or the PDF file of
// SetPrintToPdfFile), then `draw` with the painter in points and the printable page. False
// when cancelled or nothing could be printed.
bool PrintPage(QWidget *parent, const std::function<void(QPainter &, const QRect &)> &draw);
// File > Print: the sheet of the current set-up gSetup.
void DoFilePrint(QWidget *parent);
// One sheet per included field of the current patient that has a unit and a beam, after the
// question "Print <n> fields?"; the current field is the current one again afterwards, and
// nothing stored changes. While the sheets are made, the progress window shows how far the job
// is and no other window takes input; its Stop button cancels the whole job.
void PrintAllIncluded(QWidget *parent);
// The page set-up dialog on gPS; a confirmed dialog stores the set-up string in gPrintSettings.
// Answers whether the user confirmed.
bool DoFilePageSetup(QWidget *parent);
// Both File > Print items read "Print Field #<fieldIndex + 1>...".
void UpdateFilePrintMenu(int fieldIndex);

// The page-setup dialog behind ValidatePrinter and DoFilePageSetup (Qt's QPageSetupDialog),
// installed once at start-up.
void InstallPageSetupDialog();

// The sheets of several set-ups as the pages of one PDF file (the printer set-up's page),
// each calculated for its own field right before it is drawn. False when the file cannot be
// written. For scripts and tests.
bool WriteSheetsToPdf(const std::vector<std::shared_ptr<SetupClass>> &setups, const QString &path);

// The File menu's beam-data printouts: the table (profiles) of the set-up's beam after the print
// dialog (or into the PDF file of SetPrintToPdfFile). Nothing without a beam (or profiles); a
// cancelled dialog prints nothing.
void PrintBeamTable(QWidget *parent, const std::shared_ptr<SetupClass> &setup, BeamTable table);
void PrintOAR(QWidget *parent, const std::shared_ptr<SetupClass> &setup,
              const std::shared_ptr<OARClass> &oar);
