#pragma once

// The planning-file inspector's controls, in the form's creation order, with their kinds: one
// accessor `Name()` each is derived from this list, and a test checks it against the form file.
#define PINNACLEFILEWNDW_CONTROLS(X)                                                               \
    X(TreeList, pinnacleFileList)                                                                  \
    X(PushButton, OpenFileBtn)                                                                     \
    X(PushButton, FTPFileBtn)                                                                      \
    X(Label, StaticText1)                                                                          \
    X(Label, FTPFilePath)                                                                          \
    X(QTimer, FileTimer)                                                                           \
    X(QTimer, CopyDirTimer)
