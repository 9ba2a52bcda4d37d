/*
 * The commands meet through the one clipboard field: DoCopy writes it with CopyField, DoPaste and
 * DoOppose read it into the given field, and every command but DoCopy ends with MarkFieldReplaced,
 * null field or not.
 */
#include "dosimetry/FieldEditCommands.h"

#include "core/PatientState.h"
#include "document/FieldClass.h"
#include "document/FieldClipboard.h"
#include "dosimetry/FieldRules.h"

void DoCopy(const std::shared_ptr<FieldClass> &field)
{
    if (field)
        CopyField(*field, *ClipboardField());
    gCopyValid = true;
}

void DoPaste(const std::shared_ptr<FieldClass> &field)
{
    if (field)
        PasteField(*ClipboardField(), *field);
    MarkFieldReplaced(field);
}

void DoOppose(const std::shared_ptr<FieldClass> &field)
{
    if (field)
        OpposeField(*ClipboardField(), *field);
    MarkFieldReplaced(field);
}

void DoClear(const std::shared_ptr<FieldClass> &field)
{
    if (field)
        field->Clear();
    MarkFieldReplaced(field);
}
