#pragma once

// The gap calculator's controls, in the form's creation order, with their kinds: one accessor
// `Name()` each is derived from this list, and a test checks every entry against the form file.
#define GAPWNDW_CONTROLS(X)                                                                        \
    X(GroupBox, GroupBox2)                                                                         \
    X(Canvas, GapCanvas)                                                                           \
    X(GroupBox, GroupBox1)                                                                         \
    X(Label, GapField)                                                                             \
    X(PushButton, PrintBtn)                                                                        \
    X(TextField, SSD1Field)                                                                        \
    X(TextField, L1Field)                                                                          \
    X(TextField, dField)                                                                           \
    X(TextField, SSD2Field)                                                                        \
    X(TextField, L2Field)                                                                          \
    X(UpDownArrows, SSD1Arrows)                                                                    \
    X(UpDownArrows, SSD2Arrows)                                                                    \
    X(UpDownArrows, L1Arrows)                                                                      \
    X(UpDownArrows, L2Arrows)                                                                      \
    X(UpDownArrows, dArrows)                                                                       \
    X(Label, StaticText2)                                                                          \
    X(PopupMenu, Field1Menu)                                                                       \
    X(Label, StaticText3)                                                                          \
    X(PopupMenu, Field2Menu)                                                                       \
    X(Label, StaticText4)                                                                          \
    X(Label, StaticText5)                                                                          \
    X(Label, StaticText6)                                                                          \
    X(Slider, ZoomSlider)                                                                          \
    X(Label, StaticText7)                                                                          \
    X(Label, StaticText8)                                                                          \
    X(Label, StaticText9)                                                                          \
    X(Label, StaticText10)                                                                         \
    X(Label, StaticText11)                                                                         \
    X(Label, StaticText12)                                                                         \
    X(Label, StaticText1)                                                                          \
    X(Label, StaticText13)                                                                         \
    X(PopupMenu, Jaw1Menu)                                                                         \
    X(PopupMenu, Jaw2Menu)
