#pragma once
// The effective field of an irregular field: the side of the square field whose TAR at a depth
// equals a given TAR, found in the beam's TAR table.

#include <cstdint>
#include <memory>
#include <vector>

class BeamClass;

// Most candidates kept: the block's and dose point's lists hold 8.
constexpr int32_t kMaxEffFields = 8;

// Square field sizes (cm at the depth) where the beam's TAR curve at `depth` (cm, linear
// between the bracketing depth rows, clamped to the first and last row) crosses `targetTAR`,
// written into effFields from index 0 in column order, at most 8 (and never past the list's
// end); `count` receives how many. Returns the only candidate, the one nearest refSize (cm;
// of equally near ones the later), or refSize when there is none. Returns 1 and leaves the
// list and count alone when the beam has no TAR table. `nearest`, when given, receives the
// index of the candidate returned (-1 when there is none or no TAR table).
double GetEffFieldSizeTAR(const std::shared_ptr<BeamClass> &beam, double depth, double refSize,
                          double targetTAR, std::vector<double> &effFields, int32_t &count,
                          int32_t *nearest = nullptr);

// The candidate the prescription point's effective field is: the user's earlier pick
// (`oldIndex` among `oldCandidates`, `oldCount` of them) while the new candidates come out the
// same (same count, each within 1e-6 cm), otherwise `nearest`, the one nearest the geometric
// field. -1 when there is no candidate.
int32_t ChooseEffectiveFieldIndex(const std::vector<double> &oldCandidates, int32_t oldCount,
                                  int32_t oldIndex, const std::vector<double> &candidates,
                                  int32_t count, int32_t nearest);
