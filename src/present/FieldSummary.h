#pragma once

// The four plain-language sentences that describe a field (who is treated on which unit and
// beam; the set-up; the beam modifiers and blocks; the prescription) in a SummaryClass record.
// The main window shows them after every edit; the calculation sheet prints each as a
// paragraph.
//
// The sentences read the modifier and cone positions and factors of `result`, the calculation
// of the set-up's field with its unit and beam, so they describe the same calculation as the
// MU beside them.

#include <memory>

class SetupClass;
class SummaryClass;
struct FieldResult;

// The one entry to the sentences. Does nothing unless the set-up and the summary exist and
// gSummaryDirty is set (a one-shot request the caller sets just before the call). Otherwise it
// clears the request, empties the record, and writes either the sentence for the first
// missing record of the set-up into line1 ("no treatment unit has been assigned", "no beam
// energy has been assigned", "no patient is selected", "no field is selected"), or the photon
// or electron sentences with valid set, or "radiation modality not recognized"; it ends by
// bringing the lengths up to date.
void BuildSummary(const std::shared_ptr<SetupClass> &setup, const FieldResult &result,
                  const std::shared_ptr<SummaryClass> &summary);

// The four sentences of a photon field (cobalt-60 included). Jaw sizes are shown at the
// isocentre (cm), whatever plane the field size is defined in; the set-up sentence names the
// SAD (cm) or the field's SSD (cm). Needs the set-up's patient, beam and field; without any of
// them, or without a summary, nothing happens.
void BuildPhotonSummary(const std::shared_ptr<SetupClass> &setup, const FieldResult &result,
                        const std::shared_ptr<SummaryClass> &summary);

// The four sentences of an electron field: patient and identifier, the set-up with the SSD
// (cm) and the cone with its jaw setting (cm at the isocentre), misc modifier, dose rate,
// block and cutout with their factors, and the prescription. The same preconditions as the
// photon builder.
void BuildElectronSummary(const std::shared_ptr<SetupClass> &setup, const FieldResult &result,
                          const std::shared_ptr<SummaryClass> &summary);
