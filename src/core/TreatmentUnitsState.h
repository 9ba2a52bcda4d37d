#pragma once

// The treatment units read from the beam-data folder, the equivalent-square table, the
// dynamic-wedge table and the checksums, and the beam-data reader's progress and read window. Used
// on the main thread only.

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class MachineClass;
class VarianEDWClass;
class CheckSumClass;

// ---- Treatment units and beam-data tables ----
extern std::vector<std::shared_ptr<MachineClass>> gMachines;
// Equivalent squares (cm): row 0 from column 1 the column field sizes, column 0 from row 1
// the row field sizes, the other cells the equivalent squares. Indices 0..gEqSqrRows by
// 0..gEqSqrColumns once loaded.
extern std::vector<std::vector<double>> gEqSqrTable;
extern int32_t gEqSqrRows;
extern int32_t gEqSqrColumns;
// MD5 digest of the equivalent-square table file's lines; empty until one is read.
extern QString gEqSqrCheckSum;
extern std::shared_ptr<VarianEDWClass> gVarianEDW;
extern std::shared_ptr<CheckSumClass> gCheckSums;
extern int32_t gFileCount; // beam-data files read so far, for the progress display
extern int32_t gNumFiles;  // maximum of the start-up progress display
// Read window of the key/value line reader: lines gBufferOffset..gBufferNumLines inclusive.
extern int32_t gBufferOffset;
extern int32_t gBufferNumLines;
