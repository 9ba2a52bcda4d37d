#pragma once

#include <memory>

class FieldClass;

// The Edit menu's commands on a field of the current patient (may be null). DoCopy fills the
// clipboard and sets gCopyValid; it changes no patient. DoPaste, DoOppose and DoClear replace
// the field (nothing when it is null) and pass it through the door for a whole-field replace
// (MarkFieldReplaced): the patient is marked changed, what was derived from the field's old
// shape is out of date and the field's rules hold; the caller refreshes the window. DoPaste and
// DoOppose use the clipboard's start-up field while nothing was copied.
void DoCopy(const std::shared_ptr<FieldClass> &field);
void DoPaste(const std::shared_ptr<FieldClass> &field);
void DoOppose(const std::shared_ptr<FieldClass> &field);
void DoClear(const std::shared_ptr<FieldClass> &field);
