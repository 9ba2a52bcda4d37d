#pragma once

#include <functional>

class QWidget;
class TabPanel;

// How the windows the main window opens (the block editor, the isodose window, the print
// preview and the print commands) call back into it without knowing its class: the main window
// fills these in when it is built. Each call takes the widget the caller holds as the main
// window (its parent, or the window it was handed) and does nothing, or answers null, when that
// widget is not the main window. Until the main window is built every call does nothing.
struct MainWindowLink
{
    // Whether `window` is the main window.
    std::function<bool(QWidget *window)> isMainWindow = [](QWidget *) { return false; };
    // Validates a jaw typed into the main window and not yet taken, for the field it was typed
    // for, before another window reads or changes that field.
    std::function<void(QWidget *window)> flushPendingJaw = [](QWidget *) {};
    // The main window's one refresh: every control filled again from the model.
    std::function<void(QWidget *window)> refreshFromModel = [](QWidget *) {};
    // Every field control shows the current field anew (its modality page is not switched).
    std::function<void(QWidget *window)> showCurrentField = [](QWidget *) {};
    // The photon / electron tab panel, whose page is the current field's modality.
    std::function<TabPanel *(QWidget *window)> modalityTabPanel = [](QWidget *) -> TabPanel * {
        return nullptr;
    };
};

// The one link of the program.
MainWindowLink &TheMainWindowLink();
