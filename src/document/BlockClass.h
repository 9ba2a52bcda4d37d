#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <cstdint>
#include <vector>

class KeyWordText;
class SectionKeys;

// The block or multileaf shape of one field: a closed polygon outlining the part of the jaw
// field that stays open, the blocking material and thickness, where the shape came from, and
// the values the field geometry derives from it (area, blocked percentage, scatter sums and
// equivalent fields of the prescription point).
//
// Polygon coordinates are cm in the isocentre plane, origin on the central axis: x grows
// toward the X2 jaw (the X1 edge at x = -X1), y grows toward the Y1 jaw (the Y1 edge at
// y = +Y1), the opposite way from the y of dose points. Vertex i is (x[i], y[i]).
class BlockClass
{
public:
    // Number of equivalent-field candidates the record holds.
    static constexpr int32_t kNumEffFields = 8;
    // Largest vertex count accepted from a patient file (an MLC shape has a few hundred).
    static constexpr int32_t kMaxPoints = 10000;

    // Blocking material: "Cerrobend", "Lead", "MLC", "Cerrobend+MLC", "Lead+MLC" or "Air".
    QString name;
    // Always 0 except as read from a file.
    int32_t index = 0;
    std::vector<double> x; // cm, numPoints entries
    std::vector<double> y; // cm, numPoints entries
    int32_t numPoints = 0;
    // mode: what the polygon is.
    static constexpr int32_t kShapeDrawn = 0; // hand-drawn or block file: the material's
                                              // transmission
    static constexpr int32_t kShapeMLC = 1;   // an MLC shape: the beam's MLC transmission
    int32_t mode = kShapeDrawn;
    // Per cent (0 to 100) of the jaw field under the block, from the field raster.
    double pctBlocked = 0.0;
    // Block thickness, cm.
    double thickness = 0.0;
    // Pixel coordinates filled by the calculation sheet when it draws the polygon: element 0
    // unused, then horizontal and vertical pixel of each vertex.
    std::vector<int32_t> poly;
    // Open area enclosed by the polygon, cm² at the isocentre, from the field raster.
    double area = 0.0;
    // The block editor draws the 72 sector radii of the prescription point.
    bool showRadii = false;
    // Full path of the block or MLC file last loaded, "from Pinnacle plan", or empty.
    QString fileName;
    // 0 block shape, 1 MLC shape.
    int32_t blockType = 0;
    // Side of the square field with the same scatter at the prescription point, cm.
    double effectiveField = 0.0;
    // Geometric equivalent square of the blocked field, cm.
    double geometricField = 0.0;
    // Candidate effective fields, cm; entries 0..numEffFields-1 are valid.
    std::vector<double> effFields = std::vector<double>(size_t(kNumEffFields), 0.0);
    int32_t numEffFields = 0;
    // Entry of effFields picked in the block editor.
    int32_t fieldIndex = 0;
    // effFieldMode: how the blocked field's equivalent field is found.
    static constexpr int32_t kEffFieldGeometric = 0; // geometric equivalent square
    static constexpr int32_t kEffFieldScatter = 1;   // scatter by sector integration
    int32_t effFieldMode = kEffFieldGeometric;
    // Irregular-field calculation on: the MU integrate scatter over the shape.
    bool enable = false;
    // Zero-field TAR and sector-averaged SAR at the prescription point's depth plus bolus.
    double TARd0 = 0.0;
    double SARsum = 0.0;
    // X and Y size, cm, of the simple shapes (circle, oval, rectangle) of the block editor.
    double ovalX = 0.0;
    double ovalY = 0.0;
    // Sector-averaged backscatter correction at the prescription point.
    double BSFsum = 0.0;
    // "File Rev " value of the MLC file last read.
    QString fileRev;
    // Leaf count of an MLC shape.
    int32_t numLeaves = 0;
    // Vertex count of the polygon when the field's raster was last drawn (or when the block
    // was read or copied with its enable choice); not stored. The drawing turns enable on only
    // for a polygon of 3 or more vertices that appears where this says there was none.
    int32_t drawnPoints = 0;

    // Defaults of a new block; x, y, blockType, TARd0, SARsum and BSFsum are not touched.
    void Init();
    // Removes the shape and the values derived from it; keeps material, thickness, kind of
    // shape, equivalent-field mode, scatter sums, simple-shape size, fileRev and numLeaves.
    void Clear();
    // The keys of what Clear sets, as the field's section of the patient file names them
    // ("block.numPoints").
    static QStringList ClearedKeys();
    // Takes over the source's values except index, poly, fileRev and numLeaves.
    void Copy(const BlockClass &source);
    // As Copy, with every x coordinate negated: the polygon mirrored about the y axis.
    void Oppose(const BlockClass &source);

    // Writes the block's lines, each key starting with `prefix` (the field's "FieldN.block.").
    void Save(const QString &prefix, QTextStream &out) const;
    // Reads the block's lines in the current read window. False, with `error` naming the key,
    // when a count or index read is out of range (numPoints, the x or y count, numEffFields,
    // fieldIndex); the block may then hold part of the section and must be dropped.
    bool Read(const QString &prefix, const KeyWordText &lines, QString &error);

private:
    void Transfer(const BlockClass &source, double xSign);
    // The vertex count of a block section that lost its line, from the x and y lists it holds
    // when they agree; 0, and the count lost, when they do not or there are none.
    static int32_t PointsHeld(SectionKeys &key, const KeyWordText &lines);
};
