#pragma once

#include "core/BeamClass.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

// The enhanced-dynamic-wedge table of the clinic (the 60-degree golden segmented treatment
// table per jaw position and energy) and the wedge's limits and menu angles, with the
// dynamic-wedge factor computed from it.
class VarianEDWClass
{
public:
    QString name; // the dynamic wedge's name; empty until a table file gives one
    int32_t numRows = 0;
    // Row 0: energies by column; rows 1..numRows: jaw position (cm at the isocentre, rising
    // from row to row) in column 0, then the 60-degree table value per energy column.
    std::vector<std::vector<double>> GSTT60table =
        std::vector<std::vector<double>>(3, std::vector<double>(3, 0.0));
    int32_t numColumns = 0;
    QString checksum;
    QString type;
    std::vector<QString> beamNames = std::vector<QString>(7); // [0] "MV", [j] beam of column j
    double GSTTangle = 0.0;                                   // degrees
    // Composite table of the last CalcEDWFactor call, rows 1..numRows.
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

    // Reads an "edwtable" file (`lines`, read window over the whole file) into a copy of this
    // record and keeps `checkSum`; the copy replaces the record only when the file is whole:
    // "type", "name", "numColumns" and "numRows" given, counts within 1..1000 (menu items
    // 0..1000), every counted line there with all its values (a menu item per "numItems", a
    // beam name and an energy per column, "numRows" rows of a position and a value per column)
    // and jaw positions rising. Otherwise the record stays as it was and a message
    // naming `fileName` is shown; false is returned. A missing "numItems" is reported but the
    // file is still taken, with the menu items unchanged.
    bool Load(const QStringList &lines, const QString &checkSum,
              const QString &fileName = QString());

    // Dynamic-wedge factor for the beam `energyName`, the wedge angle (degrees), the field's
    // wedge orientation (0 X1, 1 X2, 2 Y1, 3 Y2), its Y jaws Y1, Y2 (cm at the isocentre) and the
    // point's Y offset (cm; 0 on the central axis): 1 for no angle, 0 for an angle above the
    // table angle or an orientation along X. The point's factor is the composite table at the
    // point's position + 0.6 cm over the table at the field's moving-jaw position; a position
    // beyond the table's rows reads the nearer row and is recorded as a look-up outside the data
    // of this beam (OutOfData.h). Rebuilds CSTTtable.
    double CalcEDWFactor(const QString &energyName, double angle, int32_t orientation, double Y1,
                         double Y2, double pointOffset);
    // The 60-degree table of `column` at the jaw position (cm), linear between rows; a position
    // before the first row or beyond the last reads that row, recorded as a look-up outside the
    // data (of the beam `beamName` when one is given) unless it lies within the edge tolerance
    // of the row. 0 for a negative column, a position that is not a number, or no rows.
    double InterpolateGSTT(double position, int32_t column,
                           const QString *beamName = nullptr) const;
    // The column whose beam name equals `energyName` (letter case ignored); 1 when none does.
    int32_t GetBeamColumn(const QString &energyName) const;
    // The composite table of the last CalcEDWFactor at the jaw position (cm), read and clamped
    // as InterpolateGSTT.
    double InterpolateCSTT(double position, const QString *beamName = nullptr) const;
    // The angle (degrees) in a menu text or a field's EDWAngle: 0 for no number or a negative
    // one, at most GSTTangle.
    double GetWedgeAngle(const QString &text) const;
    // True when the table has a name and both the beam's EDWName and the field's wedge name
    // equal it (letter case ignored). Any field record with a `wedgeName` will do, so this
    // beam-data record needs no field record below it.
    template <typename Field> bool IsSelected(const Field &field, const BeamClass &beam) const
    {
        return !name.isEmpty() && beam.EDWName.compare(name, Qt::CaseInsensitive) == 0 &&
               field.wedgeName.compare(name, Qt::CaseInsensitive) == 0;
    }

private:
    // Linear interpolation over the jaw positions with values(i) for rows 1..numRows, clamped
    // at the first and last row, a clamp beyond the edge tolerance recorded for `beamName`.
    template <typename Values>
    double InterpolateRows(double position, Values values, const QString *beamName) const;
};
