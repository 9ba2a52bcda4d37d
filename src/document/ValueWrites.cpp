/*
 * Both functions set the shared gPatientFileDirty flag, then start a new showing of the written
 * field or patient unless a box's own typing wrote it.
 */
#include "document/ValueWrites.h"

#include "core/PatientState.h"
#include "document/FieldClass.h"
#include "document/PatientClass.h"
#include "document/Showing.h"

void MarkFieldWritten(FieldClass &field)
{
    gPatientFileDirty = true;
    if (!OwnTyping::Active())
        field.NewShowing();
}

void MarkPatientEdited(PatientClass &patient)
{
    gPatientFileDirty = true;
    if (!OwnTyping::Active())
        patient.NewShowing();
}
