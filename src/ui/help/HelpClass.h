#pragma once

#include <QString>

// The help text: the whole content of the help file beside the application, read once at
// start-up and shown by the help window.
class HelpClass
{
public:
    QString text;       // the file's content as read; empty until a load succeeds
    bool valid = false; // the file was opened and read
    QString fileName;   // the name most recently given to Load, set even when the load fails

    // Reads the file `name` in the folder beside the application, whole, as UTF-8, with its line
    // endings kept. A missing folder, a missing file or one that cannot be read leaves text and
    // valid as they were; nothing is reported.
    void Load(const QString &name);
    // valid false, text and fileName empty.
    void Init();
};
