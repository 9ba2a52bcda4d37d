#pragma once

#include <QString>
#include <cstdint>
#include <vector>

// The enhanced-dynamic-wedge table of the clinic (the 60-degree golden segmented treatment
// table per jaw position and energy) and the wedge's limits and menu angles.
class VarianEDWClass
{
public:
    QString name; // the dynamic wedge's name; empty until a table file gives one
    int32_t numRows = 0;
    // Row 0: energies by column; rows 1..numRows: jaw position (cm) in column 0, table values.
    std::vector<std::vector<double>> GSTT60table =
        std::vector<std::vector<double>>(3, std::vector<double>(3, 0.0));
    int32_t numColumns = 0;
    QString checksum;
    QString type;
    std::vector<QString> beamNames = std::vector<QString>(7); // [0] "MV", [j] beam of column j
    double GSTTangle = 0.0;                                   // degrees
    std::vector<double> CSTTtable = std::vector<double>(3, 0.0);
    std::vector<QString> menuItems = std::vector<QString>(4);
    int32_t numMenuItems = 0;
    // Largest jaw settings (cm, at the isocentre) a field with this wedge may use.
    double maxY1 = 0.0;
    double maxY2 = 0.0;
    double maxX1 = 0.0;
    double maxX2 = 0.0;

    // The defaults that hold until the beam data bring a table.
    void Init();
};
