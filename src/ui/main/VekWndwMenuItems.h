#pragma once

// The main window's menu bar items that its code reaches, by the names the bar gives them: one
// accessor `Name()` each, which looks the item up in the bar at each call.
#define VEKWNDW_MENU_ITEMS(X)                                                                      \
    X(FileMenu)                                                                                    \
    X(FileNew)                                                                                     \
    X(FileOpen)                                                                                    \
    X(UntitledMenu3)                                                                               \
    X(FileSave)                                                                                    \
    X(FileSaveAs)                                                                                  \
    X(DeleteOldFiles)                                                                              \
    X(FilePatientID)                                                                               \
    X(UntitledMenu2)                                                                               \
    X(FilePageSetup)                                                                               \
    X(FilePrint)                                                                                   \
    X(FilePrintAllIncludedFields)                                                                  \
    X(FilePrintPDDTable)                                                                           \
    X(FilePrintTMRTable)                                                                           \
    X(FilePrintTARTable)                                                                           \
    X(FilePrintSARTable)                                                                           \
    X(FilePrintXOAR)                                                                               \
    X(FilePrintYOAR)                                                                               \
    X(UntitledMenu1)                                                                               \
    X(FileAbout)                                                                                   \
    X(FilePrefs)                                                                                   \
    X(FileQuit)                                                                                    \
    X(EditMenu)                                                                                    \
    X(EditUndo)                                                                                    \
    X(UntitledMenu0)                                                                               \
    X(EditCut)                                                                                     \
    X(EditCopy)                                                                                    \
    X(EditPaste)                                                                                   \
    X(EditClear)                                                                                   \
    X(UntitledItem)                                                                                \
    X(EditCopyfield)                                                                               \
    X(EditPastefield)                                                                              \
    X(EditOpposefield)                                                                             \
    X(EditClearfield)                                                                              \
    X(CalculatorsMenu)                                                                             \
    X(CalculatorsGap)                                                                              \
    X(UtilitiesMenu)                                                                               \
    X(UtilitiesIsodose)
