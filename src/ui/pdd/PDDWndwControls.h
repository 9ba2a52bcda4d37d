#pragma once

// The depth-dose window's controls, in the form's creation order, with their kinds: one
// accessor `Name()` each is derived from this list, and a test checks every entry against the
// form file.
#define PDDWNDW_CONTROLS(X)                                                                        \
    X(RadioButton, CAXBtn)                                                                         \
    X(RadioButton, FSBtn)                                                                          \
    X(PushButton, PrintBtn)                                                                        \
    X(Label, PDDDepthLabel1)                                                                       \
    X(TextField, PDDDepth)                                                                         \
    X(UpDownArrows, PDDDepthArrows)                                                                \
    X(Label, PDDDepthLabel2)                                                                       \
    X(Canvas, PDDCanvas)                                                                           \
    X(PushButton, PolyFitBtn)                                                                      \
    X(GroupBox, PlotGroupBox)                                                                      \
    X(RadioButton, PDDRadioButton)                                                                 \
    X(RadioButton, TMRRadioButton)                                                                 \
    X(Canvas, PlotLine)
