/*
 * Fills the shared main-window link with callbacks that take any window, forward to it only when
 * it is a VekWndw, and otherwise do nothing.
 */
#include "ui/main/MainWindowLinkSetup.h"

#include "ui/commands/MainWindowLink.h"
#include "ui/main/VekWndw.h"

void InstallMainWindowLink()
{
    MainWindowLink &link = TheMainWindowLink();
    // The answer rests on type alone, so a null window also gives false.
    link.isMainWindow = [](QWidget *window) { return qobject_cast<VekWndw *>(window) != nullptr; };
    link.flushPendingJaw = [](QWidget *window) {
        if (auto *main = qobject_cast<VekWndw *>(window))
            main->FlushPendingJaw();
    };
    link.refreshFromModel = [](QWidget *window) {
        if (auto *main = qobject_cast<VekWndw *>(window))
            main->RefreshFromModel();
    };
    link.showCurrentField = [](QWidget *window) {
        if (auto *main = qobject_cast<VekWndw *>(window))
            main->ShowCurrentField();
    };
    // For a window that is not the main window this yields null.
    link.modalityTabPanel = [](QWidget *window) -> TabPanel * {
        auto *main = qobject_cast<VekWndw *>(window);
        return main ? main->ModalityTabPanel() : nullptr;
    };
}
