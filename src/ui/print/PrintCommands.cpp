#include "ui/print/PrintCommands.h"

#include "beamdata/BeamDataLookups.h"
#include "core/BeamClass.h"
#include "core/OARClass.h"
#include "core/PatientState.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "document/CurrentSelection.h"
#include "document/FieldClass.h"
#include "document/PatientClass.h"
#include "document/SetupClass.h"
#include "dosimetry/FieldInputChecks.h"
#include "dosimetry/FieldRaster.h"
#include "platform/AtomicFile.h"
#include "platform/MessageGateway.h"
#include "platform/NumberFormat.h"
#include "platform/PrinterSetup.h"
#include "platform/QuotedInput.h"
#include "printing/CalcSheet.h"
#include "printing/SheetPictures.h"
#include "settings/PreferenceFile.h"
#include "settings/PrintSettingsFile.h"
#include "ui/commands/MenuBars.h"
#include "ui/kit/WorkProgress.h"

#include <QBuffer>
#include <QDir>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>

namespace {

// The rows of the main window's field menu: the fields Print All walks through.
constexpr int kFieldMenuRows = 16;
// Resolution of a PDF written without a dialog, dots per inch; the sheet is drawn in points
// scaled to it.
constexpr int kPdfResolution = 1200;

QString &PdfFile()
{
    static QString path = qEnvironmentVariable("TARSEL_PRINT_PDF");
    return path;
}

std::function<void()> &BeforePrint()
{
    static std::function<void()> hook;
    return hook;
}

std::function<void()> &AfterPrintAll()
{
    static std::function<void()> hook;
    return hook;
}

// The layout a drawing device is given: the same paper, no margins of its own, so that the
// painter's origin is the paper's corner.
QPageLayout FullPageLayout(QPageLayout layout)
{
    layout.setMode(QPageLayout::FullPageMode);
    layout.setMargins(QMarginsF());
    return layout;
}

bool Complete(const SetupClass &setup)
{
    return setup.pPatient && setup.pMachine && setup.pBeam && setup.pField;
}

// Why a field's set-up cannot be printed: the unit or the beam it names is missing or none was
// chosen. Empty when it can.
QString NotPrintableCause(const SetupClass &setup)
{
    if (Complete(setup))
        return QString();
    const FieldClass *field = setup.pField.get();
    if (!setup.pPatient || !field)
        return QStringLiteral("There is no field.");
    // A modality that names none finds no beam of the unit: the unit is there, the modality is
    // the cause.
    if (field->modality != FieldClass::kModalityPhoton &&
        field->modality != FieldClass::kModalityElectron)
        return UnknownModalityWarning(field->modality);
    if (!setup.pMachine)
        return IsNoneName(field->machineName)
                   ? QStringLiteral("No treatment unit selected.")
                   : QStringLiteral("The unit \"%1\" is not in the beam data.")
                         .arg(QuoteInput(field->machineName));
    const int32_t m = field->modality;
    const QString beam =
        m >= 0 && size_t(m) < field->beamName.size() ? field->beamName[size_t(m)] : QString();
    if (IsNoneName(beam))
        return QStringLiteral("No beam energy selected.");
    return QStringLiteral("The beam \"%1\" is not in the beam data of the unit \"%2\".")
        .arg(QuoteInput(beam), QuoteInput(field->machineName));
}

// The set-up of field k of the current patient, read without changing the field: a beam name
// the selection would replace by the unit's first beam is put back.
std::shared_ptr<SetupClass> SetupOfField(int k)
{
    auto setup = std::make_shared<SetupClass>();
    std::shared_ptr<FieldClass> field;
    if (gPatientIndex >= 0 && size_t(gPatientIndex) < gPatients.size() &&
        gPatients[size_t(gPatientIndex)] && k >= 0 &&
        size_t(k) < gPatients[size_t(gPatientIndex)]->field.size())
        field = gPatients[size_t(gPatientIndex)]->field[size_t(k)];
    const std::vector<QString> names = field ? field->beamName : std::vector<QString>();
    GetCurrentSetup(gPatientIndex, k, *setup);
    if (field)
        field->beamName = names;
    return setup;
}

// One print job: a printer from the dialog, or the named PDF file.
class PrintJob
{
public:
    // Opens the job; false when the dialog was cancelled or nothing could be opened.
    // copySettings: the printer chosen in the dialog becomes gPS's (Print; not Print All).
    bool Open(QWidget *parent, bool dialog, bool copySettings)
    {
        const QString pdf = PrintToPdfFile();
        if (!pdf.isEmpty()) {
            OpenPdf(pdf, gPS->pageLayout);
        } else {
            m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            m_printer->setPageLayout(gPS->pageLayout);
            // The drawing keeps inside the preferences' margins itself: the painter starts at
            // the paper's corner.
            m_printer->setFullPage(true);
            if (!gPS->printerName.isEmpty())
                m_printer->setPrinterName(gPS->printerName);
            if (dialog) {
                QPrintDialog printDialog(m_printer.get(), parent);
                const bool confirmed = printDialog.exec() == QDialog::Accepted;
                // The print dialog can choose another paper or orientation: the margins are
                // judged on it as Page Setup judges them, so no sheet is printed crushed and no
                // such page becomes the one kept for the next start.
                if (const auto noRoom =
                        gPrefs ? PreferenceMarginsLeaveNoRoom(*gPrefs, m_printer->pageLayout())
                               : std::nullopt) {
                    if (confirmed)
                        ShowMessage(*noRoom,
                                    QStringLiteral("Nothing was printed, and the page set-up in "
                                                   "use stays as it was. Choose a paper or an "
                                                   "orientation that leaves the sheet its room, "
                                                   "or smaller margins in Page Setup."),
                                    MessageIcon::Caution);
                    return false;
                }
                if (copySettings) {
                    gPS->pageLayout = LayoutWithPreferenceMargins(m_printer->pageLayout());
                    gPS->printerName = m_printer->printerName();
                    gPrintSettings = gPS->SetupString();
                }
                if (!confirmed)
                    return false;
                // "Print to File (PDF)": written as the named PDF file is, whole or not at all,
                // so that a full disk is said instead of leaving a broken file behind a job
                // that seemed to print.
                if (m_printer->outputFormat() == QPrinter::PdfFormat &&
                    !m_printer->outputFileName().isEmpty()) {
                    const QString path = m_printer->outputFileName();
                    const QPageLayout layout = m_printer->pageLayout();
                    m_printer.reset();
                    OpenPdf(path, layout);
                    return true;
                }
            }
            m_device = m_printer.get();
        }
        return true;
    }

    // Draws one sheet: its first page and its continuation pages, each on a new page after the
    // job's first.
    bool Sheet(const std::shared_ptr<SetupClass> &setup, const SheetValues &values)
    {
        const QRect page = PrintablePagePoints().toRect();
        // The sheet's lines are formatted and measured once for all its pages.
        SheetPlan plan;
        int pages = 1;
        for (int k = 0; k < pages; ++k) {
            if (!NextPage())
                return false;
            m_painter.save();
            ScaleToPoints(m_painter, *m_device);
            SheetGeometry geometry;
            DrawPage(setup, m_painter, page, values, &geometry, k, &m_pictures, &plan);
            pages = geometry.pageCount;
            m_painter.restore();
            ++m_pages;
        }
        return true;
    }

    // Draws one page of another printout, on a new page after the first: `draw` gets the
    // painter in points and the printable page.
    bool Page(const std::function<void(QPainter &, const QRect &)> &draw)
    {
        if (!NextPage())
            return false;
        m_painter.save();
        ScaleToPoints(m_painter, *m_device);
        draw(m_painter, PrintablePagePoints().toRect());
        m_painter.restore();
        ++m_pages;
        return true;
    }

    // Ends the job; a PDF is written whole, or not at all (reported, naming the file).
    bool Close()
    {
        if (m_painter.isActive())
            m_painter.end();
        if (m_path.isEmpty())
            return true;
        m_pdf.reset();
        QString error;
        if (!WriteFileAtomically(m_path, m_buffer.data(), &error)) {
            ShowMessage(QStringLiteral("The PDF file could not be written."),
                        QDir::toNativeSeparators(m_path) + QStringLiteral(": ") + error,
                        MessageIcon::Stop);
            return false;
        }
        return true;
    }

    // Ends the job without printing: the printer's job is cancelled, a PDF is not written.
    void Abort()
    {
        if (m_printer && m_painter.isActive())
            m_printer->abort();
        if (m_painter.isActive())
            m_painter.end();
    }

    int Pages() const { return m_pages; }

private:
    // The job draws into a PDF in memory, written to `path` by Close.
    void OpenPdf(const QString &path, const QPageLayout &layout)
    {
        m_buffer.open(QIODevice::WriteOnly);
        m_pdf = std::make_unique<QPdfWriter>(&m_buffer);
        m_pdf->setResolution(kPdfResolution);
        m_pdf->setPageLayout(FullPageLayout(layout));
        m_pdf->setCreator(QStringLiteral("Tarsel"));
        m_path = path;
        m_device = m_pdf.get();
    }

    // The painter on the job's first page, or on a new page after it.
    bool NextPage()
    {
        if (!m_painter.isActive())
            return m_painter.begin(m_device);
        return m_device->newPage();
    }

    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QPdfWriter> m_pdf;
    QBuffer m_buffer;
    QString m_path;
    QPagedPaintDevice *m_device = nullptr;
    QPainter m_painter;
    int m_pages = 0;
    // The pictures the job's sheets share, each made (and written into a PDF) once.
    JobPictures m_pictures;
};

// Print All's progress in the shared progress window, modal to the whole program while the
// sheets are calculated and drawn, so that no window can change a field meanwhile; its Stop
// button cancels the job (stopping changes nothing stored).
class PrintAllProgress
{
public:
    explicit PrintAllProgress(int sheets)
        : m_progress(QStringLiteral("Printing the included fields"), true, true),
          m_sheets(std::max(sheets, 1))
    {
    }
    // Reports that `done` sheets are printed and the next is field `fieldNumber` (from 1; 0 when
    // all are done); answers false once Stop was clicked.
    bool Step(int done, int fieldNumber)
    {
        const QString sheet = QStringLiteral("Field #%1 (sheet %2 of %3)");
        return m_progress.Report(
            std::min(done, m_sheets), m_sheets,
            fieldNumber > 0 ? sheet.arg(fieldNumber).arg(done + 1).arg(m_sheets) : QString());
    }

private:
    WorkProgress m_progress;
    int m_sheets;
};

// Puts the current selection back after the sheets of other fields were made; the sheets kept
// their results and summaries to themselves.
void RestoreCurrentField()
{
    if (!gSetup)
        gSetup = std::make_shared<SetupClass>();
    GetCurrentSetup(gPatientIndex, -1, *gSetup);
}

} // namespace

void SetPrintToPdfFile(const QString &path)
{
    PdfFile() = path;
}

QString PrintToPdfFile()
{
    return PdfFile();
}

void SetBeforePrintHook(std::function<void()> hook)
{
    BeforePrint() = std::move(hook);
}

void SetAfterPrintAllHook(std::function<void()> hook)
{
    AfterPrintAll() = std::move(hook);
}

QRectF PrintablePagePoints()
{
    const QPageLayout layout =
        gPS ? gPS->pageLayout
            : QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF());
    return QRectF(QPointF(0, 0), layout.fullRectPoints().size());
}

QPageLayout LayoutWithPreferenceMargins(QPageLayout layout)
{
    if (!gPrefs)
        return layout;
    // Preferences keep centimetres; the dialog shows millimetres.
    layout.setMode(QPageLayout::FullPageMode);
    layout.setUnits(QPageLayout::Millimeter);
    layout.setMargins(QMarginsF(gPrefs->leftMargin * 10.0, gPrefs->topMargin * 10.0,
                                gPrefs->rightMargin * 10.0, gPrefs->bottomMargin * 10.0));
    return layout;
}

bool TakeMarginsIntoPreferences(const QPageLayout &layout)
{
    if (!gPrefs)
        return true;
    const QMarginsF mm = layout.margins(QPageLayout::Millimeter);
    const PageMarginsCm chosen{mm.left() / 10.0, mm.top() / 10.0, mm.right() / 10.0,
                               mm.bottom() / 10.0};
    if (const auto noRoom = MarginsLeaveNoRoom(chosen, layout)) {
        const auto cm = [](double value) {
            return FormatNumber(value, QStringLiteral("#0.0#")) + QStringLiteral(" cm");
        };
        ShowMessage(*noRoom,
                    QStringLiteral("The margins in use stay as they were: left ") +
                        cm(gPrefs->leftMargin) + QStringLiteral(", top ") + cm(gPrefs->topMargin) +
                        QStringLiteral(", right ") + cm(gPrefs->rightMargin) +
                        QStringLiteral(", bottom ") + cm(gPrefs->bottomMargin) +
                        QStringLiteral("."),
                    MessageIcon::Caution);
        return false;
    }
    gPrefs->leftMargin = chosen.left;
    gPrefs->topMargin = chosen.top;
    gPrefs->rightMargin = chosen.right;
    gPrefs->bottomMargin = chosen.bottom;
    // The print settings file keeps the page set-up, but the margins the printouts keep to are
    // the preferences': kept there, they are printed and shown with at the next start too.
    SavePreferenceMargins();
    return true;
}

bool ApplyPageSetup(PrinterSetup &setup, const QPageLayout &chosen, const QString &printerName)
{
    // Refused margins leave the whole set-up as it was: a paper chosen with them was chosen
    // for them.
    if (!TakeMarginsIntoPreferences(chosen))
        return false;
    setup.pageLayout = LayoutWithPreferenceMargins(chosen);
    setup.printerName = printerName;
    return true;
}

void ScaleToPoints(QPainter &g, const QPagedPaintDevice &device)
{
    g.scale(device.logicalDpiX() / 72.0, device.logicalDpiY() / 72.0);
}

void DoPrint(QWidget *parent, const std::shared_ptr<SetupClass> &setup, int mode)
{
    if (!setup)
        return;
    if (!Complete(*setup)) {
        // Printing nothing without a word would leave the user looking for a sheet.
        if (setup->pPatient && setup->pField)
            ShowMessage(QStringLiteral("The calculation sheet cannot be printed."),
                        NotPrintableCause(*setup));
        return;
    }
    if (BeforePrint())
        BeforePrint()();
    ValidatePrinter();
    if (!gPS)
        return;
    PrintJob job;
    if (!job.Open(parent, mode <= 0, true))
        return;
    const SheetValues values = CalculateSheet(setup);
    job.Sheet(setup, values);
    job.Close();
}

bool PrintPage(QWidget *parent, const std::function<void(QPainter &, const QRect &)> &draw)
{
    ValidatePrinter();
    if (!gPS)
        return false;
    PrintJob job;
    if (!job.Open(parent, true, true))
        return false;
    const bool drawn = job.Page(draw);
    return job.Close() && drawn;
}

void DoFilePrint(QWidget *parent)
{
    DoPrint(parent, gSetup, 0);
}

void PrintAllIncluded(QWidget *parent)
{
    if (BeforePrint())
        BeforePrint()();
    ValidatePrinter();
    if (!gPS)
        return;
    if (gPatientIndex < 0 || size_t(gPatientIndex) >= gPatients.size() ||
        !gPatients[size_t(gPatientIndex)])
        return;
    const PatientClass &patient = *gPatients[size_t(gPatientIndex)];
    const int rows = int(std::min<size_t>(kFieldMenuRows, patient.field.size()));
    // Only fields that can be calculated are counted, so the question names the pages printed;
    // a marked field that cannot be printed is named with its cause, so that no sheet goes
    // missing unnoticed.
    std::vector<int> printable;
    QStringList notPrintable;
    for (int k = 0; k < rows; ++k) {
        if (!patient.field[size_t(k)] || !patient.field[size_t(k)]->enable)
            continue;
        const QString cause = NotPrintableCause(*SetupOfField(k));
        if (cause.isEmpty())
            printable.push_back(k);
        else
            notPrintable << QStringLiteral("Field #%1 cannot be printed: %2").arg(k + 1).arg(cause);
    }
    const QString skipped = notPrintable.join(QLatin1Char('\n'));
    if (printable.empty()) {
        if (notPrintable.isEmpty())
            ShowMessage(QStringLiteral("There are no fields marked as included."));
        else
            ShowMessage(QStringLiteral("None of the fields marked as included can be printed."),
                        skipped);
        return;
    }
    const int answer =
        AskQuestion(QStringLiteral("Print ") + QString::number(qsizetype(printable.size())) +
                        QStringLiteral(" fields?"),
                    skipped, {QStringLiteral("Print"), QStringLiteral("Cancel")}, 0, 1);
    if (answer != 0)
        return;
    PrintJob job;
    if (job.Open(parent, true, false)) {
        PrintAllProgress progress(int(printable.size()));
        bool stopped = false;
        for (size_t n = 0; n < printable.size(); ++n) {
            const int k = printable[n];
            if (!progress.Step(int(n), k + 1)) {
                stopped = true;
                break;
            }
            const auto setup = SetupOfField(k);
            if (!Complete(*setup))
                continue;
            const SheetValues values = CalculateSheet(setup);
            const bool printed = job.Sheet(setup, values);
            // The sheet reads no raster (its diagram is drawn from the field's outline); a field
            // whose raster its calculation had to draw gives it up again unless it is current.
            ReleaseFieldRaster(setup->pField);
            if (!printed)
                break;
        }
        if (stopped || !progress.Step(int(printable.size()), 0))
            job.Abort();
        else
            job.Close();
    }
    RestoreCurrentField();
    if (AfterPrintAll())
        AfterPrintAll()();
}

bool DoFilePageSetup(QWidget *parent)
{
    if (!gPS)
        gPS = std::make_shared<PrinterSetup>();
    QPrinter printer(QPrinter::HighResolution);
    if (!gPS->printerName.isEmpty())
        printer.setPrinterName(gPS->printerName);
    printer.setPageLayout(LayoutWithPreferenceMargins(gPS->pageLayout));
    QPageSetupDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return ConfirmPageSetup(printer.pageLayout(), gPS->printerName);
}

bool ConfirmPageSetup(const QPageLayout &chosen, const QString &printerName)
{
    if (!gPS)
        gPS = std::make_shared<PrinterSetup>();
    if (!ApplyPageSetup(*gPS, chosen, printerName))
        return false;
    gPrintSettings = gPS->SetupString();
    // A failed write is said by the writer; the set-up stays in use for this run and the quit
    // tries again.
    SavePrintSettings(false);
    return true;
}

void UpdateFilePrintMenu(int fieldIndex)
{
    SetFilePrintCaptions(fieldIndex);
}

void InstallPageSetupDialog()
{
    SetPageSetupDialogRunner([](PrinterSetup &setup) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageLayout(LayoutWithPreferenceMargins(setup.pageLayout));
        QPageSetupDialog dialog(&printer, nullptr);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        return ApplyPageSetup(setup, printer.pageLayout(), setup.printerName);
    });
}

bool WriteSheetsToPdf(const std::vector<std::shared_ptr<SetupClass>> &setups, const QString &path)
{
    if (!gPS)
        gPS = std::make_shared<PrinterSetup>();
    const QString previous = PrintToPdfFile();
    SetPrintToPdfFile(path);
    PrintJob job;
    bool ok = job.Open(nullptr, false, false);
    for (const auto &setup : setups) {
        if (!ok)
            break;
        ok = job.Sheet(setup, CalculateSheet(setup));
    }
    ok = job.Close() && ok;
    SetPrintToPdfFile(previous);
    return ok;
}

void PrintBeamTable(QWidget *parent, const std::shared_ptr<SetupClass> &setup, BeamTable table)
{
    if (!setup || !setup->pBeam)
        return;
    const std::shared_ptr<BeamClass> beam = setup->pBeam;
    PrintPage(parent, [&](QPainter &g, const QRect &page) {
        DrawBeamTablePage(g, PageInsideMargins(page), *beam, table);
    });
}

void PrintOAR(QWidget *parent, const std::shared_ptr<SetupClass> &setup,
              const std::shared_ptr<OARClass> &oar)
{
    if (!setup || !setup->pBeam || !oar)
        return;
    const std::shared_ptr<BeamClass> beam = setup->pBeam;
    PrintPage(parent, [&](QPainter &g, const QRect &page) {
        DrawOARPage(g, PageInsideMargins(page), *beam, *oar);
    });
}
