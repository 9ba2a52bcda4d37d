/*
 * Each getter and setter reaches one of the patient's level arrays through a pointer to member, so
 * one bounds-checked Entry and one Store serve all three arrays; the enable getter checks its own
 * bounds.
 */
#include "ui/isodose/IsodoseLevels.h"

#include "core/Colors.h"
#include "core/PatientState.h"
#include "document/PatientClass.h"
#include "document/SetupClass.h"
#include "document/ValueWrites.h"

namespace {

PatientClass *CurrentPatient()
{
    return gSetup ? gSetup->pPatient.get() : nullptr;
}

// Entry k of one of the patient's level arrays, or null.
template <class T> T *Entry(std::vector<T> PatientClass::*array, int32_t k)
{
    PatientClass *patient = CurrentPatient();
    if (!patient || k < 0 || size_t(k) >= (patient->*array).size())
        return nullptr;
    return &(patient->*array)[size_t(k)];
}

template <class T> void Store(std::vector<T> PatientClass::*array, int32_t k, const T &value)
{
    PatientClass *patient = CurrentPatient();
    if (!patient || k < 0 || size_t(k) >= (patient->*array).size())
        return;
    // auto&& binds both a plain reference and the proxy that std::vector<bool> returns, so this
    // one Store also serves the enable flags.
    auto &&entry = (patient->*array)[size_t(k)];
    // An equal value marks nothing, so storing what is already there leaves the patient unedited.
    if (entry == value)
        return;
    entry = value;
    MarkPatientEdited(*patient);
}

} // namespace

double GetIsodoseValue(int32_t k)
{
    const double *entry = Entry(&PatientClass::isodoseValues, k);
    return entry ? *entry : 0.0;
}

// Entry cannot serve the flags, because std::vector<bool> has no addressable elements to point at.
bool GetIsodoseEnable(int32_t k)
{
    PatientClass *patient = CurrentPatient();
    if (!patient || k < 0 || size_t(k) >= patient->isodoseEnable.size())
        return false;
    return patient->isodoseEnable[size_t(k)];
}

QColor GetIsodoseColor(int32_t k)
{
    const QColor *entry = Entry(&PatientClass::isodoseColors, k);
    return entry ? *entry : gBlackC;
}

void SetIsodoseValue(int32_t k, double value)
{
    Store(&PatientClass::isodoseValues, k, value);
}

void SetIsodoseEnable(int32_t k, bool on)
{
    Store(&PatientClass::isodoseEnable, k, on);
}

void SetIsodoseColor(int32_t k, const QColor &colour)
{
    Store(&PatientClass::isodoseColors, k, colour);
}
