#pragma once
// The one place where a write of a value the boxes show, of a field or of a patient, is noted,
// whoever wrote it: the patient then has unsaved changes, and unless the write is a box's own
// typing of the value it shows (OwnTyping), what the boxes show is a new showing, so no box's
// undo brings back a value typed before another writer replaced it (the block editor's OK, a
// block or MLC file read, Paste, Clear, an import, an identity taken, a menu, an arrow). A new
// writer goes through here and is covered without being named.

class FieldClass;
class PatientClass;

// A value of the field was written. The edit door of the field (MarkFieldEdited,
// MarkFieldReplaced) calls it; a shown value that moves no calculation (the depth-dose depth) is
// written through it alone. What no box shows (the current field, the isodose plane, the print
// and mix ticks) only marks the patient changed.
void MarkFieldWritten(FieldClass &field);

// A value of the patient was written: its identity, gender, staff names or isodose levels.
void MarkPatientEdited(PatientClass &patient);
