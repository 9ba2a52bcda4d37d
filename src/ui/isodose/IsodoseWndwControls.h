#pragma once

// The isodose window's controls, in the form's creation order, with their kinds: one accessor
// `Name()` each is derived from this list, and a test checks every entry against the form file.
#define ISODOSEWNDW_CONTROLS(X)                                                                    \
    X(PushButton, CalcDoseBtn)                                                                     \
    X(Canvas, IsodoseCanvas)                                                                       \
    X(TextField, WedgeThickField)                                                                  \
    X(Label, StaticText1)                                                                          \
    X(CheckBox, MatrixResCheckBox)                                                                 \
    X(RadioButton, XPlaneBtn)                                                                      \
    X(RadioButton, BEVPlaneBtn)                                                                    \
    X(TextField, Isodose0)                                                                         \
    X(CheckBox, IsodoseEnable0)                                                                    \
    X(CheckBox, IsodoseEnable1)                                                                    \
    X(TextField, Isodose1)                                                                         \
    X(TextField, Isodose2)                                                                         \
    X(CheckBox, IsodoseEnable2)                                                                    \
    X(CheckBox, IsodoseEnable3)                                                                    \
    X(TextField, Isodose3)                                                                         \
    X(TextField, Isodose4)                                                                         \
    X(CheckBox, IsodoseEnable4)                                                                    \
    X(CheckBox, IsodoseEnable5)                                                                    \
    X(TextField, Isodose5)                                                                         \
    X(TextField, Isodose6)                                                                         \
    X(CheckBox, IsodoseEnable6)                                                                    \
    X(CheckBox, IsodoseEnable7)                                                                    \
    X(TextField, Isodose7)                                                                         \
    X(TextField, Isodose8)                                                                         \
    X(CheckBox, IsodoseEnable8)                                                                    \
    X(CheckBox, IsodoseEnable9)                                                                    \
    X(TextField, Isodose9)                                                                         \
    X(TextField, Isodose10)                                                                        \
    X(CheckBox, IsodoseEnable10)                                                                   \
    X(CheckBox, IsodoseEnable11)                                                                   \
    X(TextField, Isodose11)                                                                        \
    X(CheckBox, IsodoseEnable12)                                                                   \
    X(TextField, Isodose12)                                                                        \
    X(Canvas, IsodoseColor0)                                                                       \
    X(Canvas, IsodoseColor1)                                                                       \
    X(Canvas, IsodoseColor2)                                                                       \
    X(Canvas, IsodoseColor3)                                                                       \
    X(Canvas, IsodoseColor4)                                                                       \
    X(Canvas, IsodoseColor5)                                                                       \
    X(Canvas, IsodoseColor6)                                                                       \
    X(Canvas, IsodoseColor7)                                                                       \
    X(Canvas, IsodoseColor8)                                                                       \
    X(Canvas, IsodoseColor9)                                                                       \
    X(Canvas, IsodoseColor10)                                                                      \
    X(Canvas, IsodoseColor11)                                                                      \
    X(Canvas, IsodoseColor12)                                                                      \
    X(Label, Dose0)                                                                                \
    X(Label, Dose1)                                                                                \
    X(Label, Dose2)                                                                                \
    X(Label, Dose3)                                                                                \
    X(Label, Dose4)                                                                                \
    X(Label, Dose5)                                                                                \
    X(Label, Dose6)                                                                                \
    X(Label, Dose7)                                                                                \
    X(Label, Dose8)                                                                                \
    X(Label, Dose9)                                                                                \
    X(Label, Dose10)                                                                               \
    X(Label, Dose11)                                                                               \
    X(Label, Dose12)                                                                               \
    X(CheckBox, GridCheckBox)                                                                      \
    X(CheckBox, IntensityCheckBox)                                                                 \
    X(CheckBox, IsodoseCheckBox)                                                                   \
    X(RadioButton, YPlaneBtn)                                                                      \
    X(Label, NoteLine)

// The thirteen level rows, row N showing isodose level N.
#define ISODOSEWNDW_LEVEL_ROWS(X)                                                                  \
    X(0) X(1) X(2) X(3) X(4) X(5) X(6) X(7) X(8) X(9) X(10) X(11) X(12)
