/*
 * Connects the main window's print buttons and File menu commands to the printing functions, and
 * sets hooks that run before a print and after a Print All. Each action holds a QPointer to the
 * window, so an action that outlives the window finds it null instead of dangling.
 */
#include "printing/PrintMenuCommands.h"

#include "app/CommandRouter.h"
#include "core/Globals.h"
#include "printing/PreviewWndw.h"
#include "printing/PrintCommands.h"
#include "ui/kit/PushButton.h"
#include "ui/main/VekWndw.h"

#include <QPointer>

namespace {

void ShowPreview()
{
    PreviewWndw *preview = PreviewWndw::Instance();
    preview->show();
    preview->raise();
    preview->UpdateControls();
}

// After the page set-up dialog, a preview that is already open and showing is refitted to the
// printer; no preview is created for it.
void PageSetupFromMainWindow(QWidget *parent)
{
    DoFilePageSetup(parent);
    if (PreviewWndw *preview = PreviewWndw::Existing(); preview && preview->isVisible())
        preview->AdjustToPrinter();
}

} // namespace

void InstallPrintCommands(VekWndw *window)
{
    QPointer<VekWndw> guard(window);
    InstallPageSetupDialog();
    PreviewWndw::SetMainWindow(window);
    // The before-print hook commits the jaw value still pending in the window, and does nothing
    // once the window is gone.
    SetBeforePrintHook([guard]() {
        if (guard)
            guard->FlushPendingJaw();
    });
    SetAfterPrintAllHook([]() {
        if (PreviewWndw *preview = PreviewWndw::Existing())
            preview->UpdateWindow();
    });

    // Each entry pairs a window button with the action it runs; the preview entry needs no window.
    const std::pair<PushButton *, std::function<void()>> buttons[] = {
        {window->PrintButton(), [guard]() { DoPrint(guard, gSetup, 0); }},
        {window->PrintAllBtn(), [guard]() { PrintAllIncluded(guard); }},
        {window->PageSetupButton(), [guard]() { PageSetupFromMainWindow(guard); }},
        {window->PreviewBtn(), []() { ShowPreview(); }},
    };
    // A button the window does not have (null) is skipped, so its action is never set and it is
    // not enabled.
    for (const auto &[button, action] : buttons) {
        if (!button)
            continue;
        button->Action = action;
        button->setEnabled(true);
    }

    CommandRouter &router = CommandRouter::Instance();
    // Each menu item name is routed to its handler only for this window.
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
}
