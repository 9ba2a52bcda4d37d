#pragma once

// The beam-data printouts of the selected beam, one page each, without margins or footer: the
// PDD, TMR, TAR and SAR tables as shaded grids (depths down, field sizes across) and the X or Y
// off-axis profiles as a graph with one curve per depth. Pages are drawn in points (1/72 inch)
// from the top left of the printable page. A table larger than the page even at the smallest
// text size prints the part that fits and says "truncated" on the page, naming what was left
// out; nothing is dropped silently.

#include <QRect>
#include <QString>
#include <functional>
#include <memory>

class BeamClass;
class OARClass;
class QPainter;

enum class BeamTable { PDD, TMR, TAR, SAR };

// The table's title as printed ("PDD Table" ...).
QString BeamTableTitle(BeamTable table);

// The text size (points) at which a table of numColumns field-size columns plus the depth
// column fits the printable width W (points): 10 when it fits, else one point smaller at a time
// down to 5. cellWidth(size) is the width of one cell at that size (points). `tableWidth`
// receives the table's width at that size, or W when it does not fit even at 5 points.
int FitTableTextSize(double W, int numColumns, const std::function<double(int)> &cellWidth,
                     double &tableWidth);

// Where a table page put its parts, for the tests.
struct TablePageGeometry
{
    int textSize = 0;         // points
    double cellWidth = 0.0;   // points
    int headingsBaseline = 0; // the "Depth" / "Field Size" row
    int rowHeight = 0;
    int columnsShown = 0; // field-size columns printed (of numColumns)
    int rowsShown = 0;    // depth rows printed (of numRows)
    bool truncated = false;
};

// Draws the table page of the beam into the printable page `page` (points).
void DrawBeamTablePage(QPainter &g, const QRect &page, const BeamClass &beam, BeamTable table,
                       TablePageGeometry *geometry = nullptr);
// Draws the off-axis profiles `oar` of the beam as a graph: 0 to 26 cm across, ratio 0 to 1.2
// up, each profile in its colour with its depth named on its own line above the graph.
void DrawOARPage(QPainter &g, const QRect &page, const BeamClass &beam, const OARClass &oar);
