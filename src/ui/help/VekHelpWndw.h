#pragma once

#include <QMainWindow>

class QTextEdit;

// The help window: the help text held in gVekHelp in a read-only text area, or the help file's
// name followed by " not found." when it could not be read. It floats above other windows and
// carries MenuBar0. Closing it destroys it; the next use builds a fresh one, filled again from
// gVekHelp without reading the file.
class VekHelpWndw : public QMainWindow
{
    Q_OBJECT
public:
    // The help window, created hidden (and filled) when none exists.
    static VekHelpWndw *Instance();
    // Shows the help window, building it when needed, and brings it to the front.
    static void ShowHelp();

    QTextEdit *HelpField() const { return m_helpField; }

private:
    VekHelpWndw();
    void Layout();
    void CreateControls();
    void Event_Open();

    QTextEdit *m_helpField = nullptr;
};
