#pragma once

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

} // namespace testbeams
