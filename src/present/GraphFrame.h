#pragma once

// A graph as a list of drawing operations, computed from the model without a surface: the
// depth-dose graphs are worked out once per change of the model, the size or the view, and a
// paint only replays the list. Text sizes come from the surface the graph will be drawn on,
// through GraphTextMeasure, so the layout on paper follows the printer's fonts.

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>
#include <cstdint>
#include <vector>

class QPainter;

// Text sizes in pixels of the font "System" at a size in points, as a surface measures them.
class GraphTextMeasure
{
public:
    virtual ~GraphTextMeasure() = default;
    virtual int Height(int points, bool bold) const = 0;
    virtual int Ascent(int points, bool bold) const = 0;
    virtual int Width(const QString &text, int points, bool bold) const = 0;
};

// The sizes of the font PaintGraphFrame draws with. Fonts are sized in pixels equal to the
// points asked for, so a graph has the same layout on screen and on a page drawn in points.
class SystemTextMeasure : public GraphTextMeasure
{
public:
    int Height(int points, bool bold) const override;
    int Ascent(int points, bool bold) const override;
    int Width(const QString &text, int points, bool bold) const override;
};

struct GraphOp
{
    enum class Kind { Fill, Line, Oval, Text };
    Kind kind = Kind::Line;
    QColor colour;
    QRect rect;      // Fill, Oval (the oval inscribed in it)
    QPoint from, to; // Line; Text: `from` is the left end of the baseline
    QString text;
    int points = 10;
    bool bold = false;
};

// The five results of an axis graph that the depth-dose window keeps for dragging the marker.
struct GraphResults
{
    int32_t markerX = 0; // centre of the dose-at marker, pixels
    int32_t markerY = 0;
    int32_t skinX = 0; // x of depth 0 below the skin
    double pxPerCm = 0.0;
    double maxDepth = 0.0; // cm of depth the plot spans
};

struct GraphFrame
{
    std::vector<GraphOp> ops;
    // True when the graph was drawn whole: only then are `results` meant for the window.
    bool resultsWritten = false;
    GraphResults results;
    // What the graph shows, for its readers: samples taken, the largest dose and its depth,
    // the title and the marker text (empty when not drawn).
    int32_t sampleCount = 0;
    double doseMax = 0.0;
    double depthOfMax = 0.0;
    QString title;
    QString markerText;
    // What the note line says about what the curve rests on (an invalid MU, a curve in water,
    // an electron cone's tabulated Dmax), one note per line of this text, each as written
    // before the graph set it on lines of its width; empty when there is nothing to say.
    QString note;

    void Fill(const QRect &rect, const QColor &colour);
    void Line(int x1, int y1, int x2, int y2, const QColor &colour);
    void Oval(const QRect &rect, const QColor &colour);
    void Text(const QString &text, int x, int baseline, const QColor &colour, int points = 10,
              bool bold = false);
};

// Replays the frame's operations with a one-pixel pen, no antialiasing, the font "System".
void PaintGraphFrame(QPainter &painter, const GraphFrame &frame);

// The pixel of a real coordinate: truncated toward zero, wild or undefined values held far
// outside any surface so that no conversion overflows.
int32_t TruncPixel(double value);
