#pragma once

// The patient details window's controls, in the form's creation order, with their kinds: one
// accessor `Name()` each is derived from this list, and a test checks it against the form file.
#define PATIENTWNDW_CONTROLS(X)                                                                    \
    X(GroupBox, PatientGroupBox1)                                                                  \
    X(TextField, patientName)                                                                      \
    X(TextField, patientID)                                                                        \
    X(RadioButton, MaleBtn)                                                                        \
    X(RadioButton, FemaleBtn)                                                                      \
    X(Label, StaticText1)                                                                          \
    X(Label, StaticText4)                                                                          \
    X(TextField, comment)                                                                          \
    X(Label, StaticText9)                                                                          \
    X(Label, StaticText12)                                                                         \
    X(GroupBox, SummaryGroupBox1)                                                                  \
    X(Label, StaticText6)                                                                          \
    X(Label, StaticText7)                                                                          \
    X(Label, StaticText8)                                                                          \
    X(TextField, doctor)                                                                           \
    X(TextField, resident)                                                                         \
    X(TextField, physicist)                                                                        \
    X(TextField, planner)                                                                          \
    X(Label, StaticText17)                                                                         \
    X(PopupArrow, doctorPopup)                                                                     \
    X(PopupArrow, residentPopup)                                                                   \
    X(PopupArrow, physicistPopup)                                                                  \
    X(PopupArrow, plannerPopup)                                                                    \
    X(PushButton, OKBtn)                                                                           \
    X(PushButton, PinnacleBtn)                                                                     \
    X(ListBox, patientList)                                                                        \
    X(ListBox, planList)                                                                           \
    X(PushButton, OneBeamBtn)                                                                      \
    X(ListBox, trialList)                                                                          \
    X(PushButton, AllBeamsBtn)                                                                     \
    X(ListBox, beamList)                                                                           \
    X(CheckBox, localFilesBtn)                                                                     \
    X(Label, StaticText13)                                                                         \
    X(Label, StaticText14)                                                                         \
    X(Label, StaticText15)                                                                         \
    X(Label, StaticText16)                                                                         \
    X(PushButton, PinnacleToolBtn)                                                                 \
    X(CheckBox, showFTPStatus)                                                                     \
    X(QTimer, InstitutionTimer)                                                                    \
    X(QTimer, PatientTimer)                                                                        \
    X(QTimer, TrialTimer)
