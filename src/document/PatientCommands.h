#pragma once

#include <QString>

// The patient file commands on the current patient (gPatients at gPatientIndex, gSetup):
// the unsaved-changes question, New, Open, Save and Save As. They change the document only;
// the main window refreshes itself after them.
//
// Saving writes atomically: the old file survives any failure, which a message names, and the
// patient keeps its file name and its unsaved-changes flag. Opening reads into a new patient
// that replaces the current one only when the whole file was accepted; a refused or cancelled
// open changes nothing.

// The command that a save reached from "Save changes?" is made for. The question about lost
// values names its answers by what they do to it, so that no answer of it reads like the
// "Don't Save" of "Save changes?", which goes on without saving.
enum class PendingCommand {
    None, // a save for its own sake (Save, Save As)
    New,
    Open,
    Quit,
};

// "Save changes to <name>?" (Save / Don't Save / Cancel) while gPatientFileDirty is set, before
// `command`. True when the command may go on: nothing was unsaved, the patient was saved, or
// the user chose not to save. False after Cancel or a save that failed or was cancelled.
bool SettleUnsavedChanges(PendingCommand command = PendingCommand::None);

// Saves in place: to the file the patient was opened from or last saved to, with the message
// "<path> updated."; only a patient without a file asks for a name (as Save As). When that file
// was changed on disk by something else since this program read or wrote it, asks first
// (Replace / Save As... / Cancel). A patient without changes whose file is there and unchanged
// is not written again: the message "<path> is up to date." says so. True when the patient's
// file holds the patient.
//
// Both saves first ask, for a patient with a field whose results read values its patient file
// did not give (LostKeysOfResults), naming each such field and those keys, whether to write them
// as they are. The default answer writes nothing and counts as a cancelled save: "Don't Save"
// for a save of its own; before a `command`, "Cancel <command>", which stops the command too
// and keeps the program and the patient as they are, as the question says. The other answer is
// "Save Anyway" ("Save Anyway and <command>").
bool SaveCurrentPatient(PendingCommand command = PendingCommand::None);
// Asks for a file (starting in the patient folder, suggesting "<name>.vek") and saves there.
// True when the patient was saved; false when cancelled or failed.
bool SaveCurrentPatientAs(PendingCommand command = PendingCommand::None);

// Replaces the current patient by a new one without a file. Nobody has changed it yet, so the
// flag is cleared: its first change sets it. Does not ask; the caller settles unsaved changes
// first.
void NewCurrentPatient();

// Reads the file at `path` and, when it is accepted, makes it the current patient (gPatients,
// gSetup) with the flag cleared. False, with nothing changed, when it was refused.
bool OpenPatientPath(const QString &path);
// Asks for a file in the patient folder and opens it; false when cancelled or refused.
bool OpenPatientWithDialog();
// Opens the file of that name in the patient folder; false when it is missing or refused.
bool OpenPatientByName(const QString &name);
