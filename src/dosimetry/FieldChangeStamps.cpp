#include "dosimetry/FieldChangeStamps.h"

#include <unordered_map>

namespace {

// Stamps of change. One counter serves every field, so that a stamp, once given, is never
// given again: a field whose stamp is unchanged has not been changed since it was read.
uint64_t gLastStamp = 0;
uint64_t gListGeneration = 0;

std::unordered_map<const FieldClass *, uint64_t> &FieldStamps()
{
    static std::unordered_map<const FieldClass *, uint64_t> stamps;
    return stamps;
}

} // namespace

void NoteFieldChanged(const FieldClass &field)
{
    FieldStamps()[&field] = ++gLastStamp;
}

uint64_t FieldChangeStamp(const FieldClass &field)
{
    const auto &stamps = FieldStamps();
    const auto found = stamps.find(&field);
    return found == stamps.end() ? 0 : found->second;
}

void NoteFieldListInputsChanged()
{
    ++gListGeneration;
}

uint64_t FieldListGeneration()
{
    return gListGeneration;
}
