#pragma once

// Change stamps that let the field list keep a row instead of calculating its field again.
// A field's stamp moves whenever its stored state is changed (an edit, a paste, a block written
// back, a plan imported); the list's generation moves when something every row reads changes
// (the preferences, the beam data). A new field object always starts unseen: the list keys its
// rows by the field object itself, not by its address.

#include <cstdint>

class FieldClass;

void NoteFieldChanged(const FieldClass &field);
uint64_t FieldChangeStamp(const FieldClass &field);
void NoteFieldListInputsChanged();
uint64_t FieldListGeneration();
