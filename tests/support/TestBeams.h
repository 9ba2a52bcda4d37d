#pragma once

// Hand-made beam tables for the physics cases: every value is written in the test beside the
// working that uses it, so the expected MU can be checked by hand.

#include "core/BeamClass.h"

#include <memory>
#include <vector>

namespace testbeams {

using Table = std::vector<std::vector<double>>;

// A beam with the defaults a new beam gets before its file is read (calibssd 100 cm).
inline std::shared_ptr<BeamClass> MakeBeam()
{
    auto beam = std::make_shared<BeamClass>();
    beam->Init();
    return beam;
}

// A depth-dose table: row 0 = 0 then the field sizes, then one row per depth = the depth then
// its values.
inline Table MakeTable(const std::vector<double> &fieldSizes, const std::vector<double> &depths,
                       const std::vector<std::vector<double>> &values)
{
    Table table;
    std::vector<double> heading{0.0};
    heading.insert(heading.end(), fieldSizes.begin(), fieldSizes.end());
    table.push_back(heading);
    for (size_t k = 0; k < depths.size(); ++k) {
        std::vector<double> row{depths[k]};
        row.insert(row.end(), values[k].begin(), values[k].end());
        table.push_back(row);
    }
    return table;
}

// A row over field size: entry 0 unused (0), then the values.
inline std::vector<double> MakeRow(const std::vector<double> &values)
{
    std::vector<double> row{0.0};
    row.insert(row.end(), values.begin(), values.end());
    return row;
}

// The scatter tables of the blocked-field cases, in cm:
//   SAR, radius (cm)     0     2     4     6          TAR, side (cm)   0     4     8    16
//       depth 5          0   0.08  0.13  0.17             depth 5    0.70  0.78  0.84  0.88
//       depth 10         0   0.10  0.16  0.20             depth 10   0.60  0.70  0.76  0.80
// the equivalent-circle radii 0, 2, 4, 6 and the backscatter factor over them 1.00, 1.02,
// 1.03, 1.035.
inline void AddScatterTables(BeamClass &beam)
{
    beam.SAR = MakeTable({0, 2, 4, 6}, {5, 10}, {{0, 0.08, 0.13, 0.17}, {0, 0.10, 0.16, 0.20}});
    beam.TAR =
        MakeTable({0, 4, 8, 16}, {5, 10}, {{0.70, 0.78, 0.84, 0.88}, {0.60, 0.70, 0.76, 0.80}});
    beam.EqCircle = MakeRow({0, 2, 4, 6});
    beam.BSF = MakeRow({1.00, 1.02, 1.03, 1.035});
}

} // namespace testbeams
