#pragma once

#include <QStringList>
#include <cstdint>
#include <memory>

class BeamClass;
class CountedBlockReader;
class ModifierClass;

// Reads the photon keywords of a linac beam file into `beam` (after the common keywords), in
// this order: the scalar keywords, trays, miscellaneous modifiers and dose rates; the physical
// wedges; the depth-dose tables and field-size rows, deriving the tables the file does not give
// and extrapolating a missing zero-field column; the off-axis profiles. Every counted block is
// read through `file`, which notes where the file holds less than its counts ask for. A null
// beam does nothing.
void AddNewPhotonBeam(const std::shared_ptr<BeamClass> &beam, CountedBlockReader &file);

// The stages the photon and cobalt-60 readers share.

// "HVL" (stored in cm as a tenth of the file's value), "hasMLC", "MLCTrans" and the table and
// profile counts ("refSp", "numColumns", "numRows", "beamDataType", "numXOARProfiles",
// "numYOARprofiles").
void ReadPhotonScalars(const std::shared_ptr<BeamClass> &beam, const QStringList &lines);
// Trays (type 3) then miscellaneous modifiers (type 2), with their counts: each has its line with
// a name and a factor (its picture may be left out).
void ReadTraysAndMisc(const std::shared_ptr<BeamClass> &beam, CountedBlockReader &file);
// The physical wedge number n's factors (its line `wedgeLine` from field 4, over the field sizes
// of `fieldSizeLine`, `factorColumns` of them) and its maximum field and angle ("wedgeWL<n>"
// fields 3 to 5, which the count numWedges requires). Returns the "wedgeWL<n>" line, -1 when
// missing (noted by `file`).
int32_t ReadWedgeFactorsAndField(ModifierClass &wedge, int32_t n, CountedBlockReader &file,
                                 int32_t wedgeLine, int32_t fieldSizeLine, int32_t factorColumns,
                                 int32_t numWedges);
// Sizes PDD, TMR, TAR and SAR to rows 0..numRows by columns 0..numColumns, all 0, and gives
// each field-size row its single entry 0. A negative count is taken as 0.
void PrepareBeamTables(const std::shared_ptr<BeamClass> &beam);
// Fills the field-size rows ("fieldSize", "relSpSc", "relSp" and "Dmax", a value for each of
// numColumns columns from field 3) and the table the file gives (rows 1..numRows, the depth in
// field 2 and a value for each column), extrapolates its zero-field column when
// `extrapolateZeroField` (photon beams) and the first field size is 0, derives the other two
// tables and builds SAR. Missing lines and values are noted by `file`.
void ReadBeamTables(const std::shared_ptr<BeamClass> &beam, CountedBlockReader &file,
                    bool extrapolateZeroField);
