/*
 * Wires the main window's print buttons and File menu print items to the printing commands.
 * PrintButtonBindings returns form bindings that give each named push button its Action and enable
 * it. InstallPrintCommands installs the page-setup dialog, links the preview window to the main
 * window, sets the before-print and after-Print-All hooks, and registers the menu handlers with
 * the command router. Every action holds the window through a QPointer, so a window that has been
 * destroyed reaches the commands as null instead of as a dangling pointer.
 */
#include "ui/print/PrintMenuCommands.h"

#include "core/BeamClass.h"
#include "core/PatientState.h"
#include "document/SetupClass.h"
#include "printing/BeamDataPrintouts.h"
#include "ui/commands/CommandRouter.h"
#include "ui/commands/MainWindowLink.h"
#include "ui/kit/PushButton.h"
#include "ui/print/PreviewWndw.h"
#include "ui/print/PrintCommands.h"

#include <QPointer>

namespace {

void ShowPreview()
{
    PreviewWndw *preview = PreviewWndw::Instance();
    preview->show();
    preview->raise();
    preview->UpdateControls();
}

void PageSetupFromMainWindow(QWidget *parent)
{
    // The result is not checked: a shown preview is adjusted even when the dialog was cancelled.
    DoFilePageSetup(parent);
    // Only a preview that already exists and is visible is adjusted.
    if (PreviewWndw *preview = PreviewWndw::Existing(); preview && preview->isVisible())
        preview->AdjustToPrinter();
}

} // namespace

std::vector<FormBinding> PrintButtonBindings(QWidget *window)
{
    QPointer<QWidget> guard(window);
    const auto bind = [](const char *control, std::function<void()> action) {
        return FormBinding{QLatin1String(control), QStringLiteral("Action"),
                           [action](QObject *object) {
                               // A control that is not a PushButton is left as it is, and its
                               // binding answers false.
                               auto *button = qobject_cast<PushButton *>(object);
                               if (!button)
                                   return false;
                               button->Action = action;
                               button->setEnabled(true);
                               return true;
                           }};
    };
    // Mode 0 always opens the print dialog.
    return {bind("PrintButton", [guard]() { DoPrint(guard, gSetup, 0); }),
            bind("PrintAllBtn", [guard]() { PrintAllIncluded(guard); }),
            bind("PageSetupButton", [guard]() { PageSetupFromMainWindow(guard); }),
            bind("PreviewBtn", []() { ShowPreview(); })};
}

void InstallPrintCommands(QWidget *window)
{
    QPointer<QWidget> guard(window);
    InstallPageSetupDialog();
    PreviewWndw::SetMainWindow(window);
    SetBeforePrintHook([guard]() {
        // A pending jaw value is flushed only while the main window still exists.
        if (guard)
            TheMainWindowLink().flushPendingJaw(guard);
    });
    SetAfterPrintAllHook([]() {
        if (PreviewWndw *preview = PreviewWndw::Existing())
            preview->UpdateWindow();
    });

    CommandRouter &router = CommandRouter::Instance();
    router.RegisterWindowHandler(window, QStringLiteral("FilePrint"), [guard]() {
        DoFilePrint(guard);
        return false;
    });
    router.RegisterWindowHandler(window, QStringLiteral("FilePrintAllIncludedFields"), [guard]() {
        PrintAllIncluded(guard);
        return false;
    });
    router.RegisterWindowHandler(window, QStringLiteral("FilePageSetup"), [guard]() {
        PageSetupFromMainWindow(guard);
        return false;
    });

    // The beam-data printouts of the current beam.
    const std::pair<const char *, BeamTable> tables[] = {
        {"FilePrintPDDTable", BeamTable::PDD},
        {"FilePrintTMRTable", BeamTable::TMR},
        {"FilePrintTARTable", BeamTable::TAR},
        {"FilePrintSARTable", BeamTable::SAR},
    };
    for (const auto &[item, table] : tables) {
        // The init-capture gives each handler its own copy of the table from that loop pass.
        router.RegisterWindowHandler(window, QLatin1String(item), [guard, table = table]() {
            PrintBeamTable(guard, gSetup, table);
            return false;
        });
    }
    router.RegisterWindowHandler(window, QStringLiteral("FilePrintXOAR"), [guard]() {
        // Without a current beam, this item does nothing; a missing OAR is refused by PrintOAR
        // itself.
        if (gSetup && gSetup->pBeam)
            PrintOAR(guard, gSetup, gSetup->pBeam->XOAR);
        return false;
    });
    router.RegisterWindowHandler(window, QStringLiteral("FilePrintYOAR"), [guard]() {
        if (gSetup && gSetup->pBeam)
            PrintOAR(guard, gSetup, gSetup->pBeam->YOAR);
        return false;
    });
}
