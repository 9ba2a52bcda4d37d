#pragma once

// Drawing helpers of the calculation sheet, in the painter's points: text placed by its first
// baseline and wrapped to a width, outlines drawn inside their rectangle with a square pen, and
// the lower half of the sheet (the field diagram and what stands around it).

#include <QFontMetrics>
#include <QString>
#include <memory>

class JobPictures;
class QColor;
class QPainter;
class QRect;
class SetupClass;
struct SheetGeometry;

// Metrics of the painter's current font. The sheet's fonts are sized in pixels of the painter
// (points), so the metrics are the same on every device.
QFontMetrics SheetFontMetrics(const QPainter &g);
// Advance of `text` in the painter's font (points), as QFontMetrics::horizontalAdvance gives it.
// A sheet measures the same texts (the header's parts, the jaw names) on every page; a text
// measured before in the same font is not shaped again.
int TextAdvance(const QPainter &g, const QString &text);
// Height of `text` wrapped to `width` (at least 1) in the painter's font; at least one line,
// also for an empty text.
int WrappedTextHeight(const QPainter &g, const QString &text, int width);
// Draws `text` with its first baseline at (x, baseline), wrapped to `width` (at least 1) in the
// painter's pen colour; returns its height.
int DrawWrappedText(QPainter &g, int x, int baseline, int width, const QString &text);
// Whether DrawWrappedText draws `text` from the lines it measured, laid out once; else the
// painter lays the text out again (a word wider than `width`, which the painter clips, or lines
// set right to left). Either way the drawing is the painter's own wrapped text, except that the
// kept lines never end with a number's leading point (".97" is not split after its point).
bool DrawsFromKeptLines(const QPainter &g, int x, int baseline, int width, const QString &text);
// The rectangle `text` covers when DrawWrappedText draws it at (x, baseline) wrapped to
// `width`: as wide as its longest line, as high as its lines.
QRect WrappedTextRect(const QPainter &g, int x, int baseline, int width, const QString &text);
// A line from (x1, y1) to (x2, y2), both ends included, as a painter's hairline pen (width 0)
// in `colour` draws it without antialiasing. On a picture a line along x or y is filled as the
// rectangle of the same pixels, at a fraction of the cost of stroking it; elsewhere it is drawn
// with the pen. Leaves the painter's pen set to the hairline.
void DrawHairline(QPainter &g, const QColor &colour, int x1, int y1, int x2, int y2);
// The outline of `rect` with a pen of `pen` x `pen` points drawn inside the rectangle.
void FrameRect(QPainter &g, const QRect &rect, const QColor &colour, int pen);

// The field diagram centred between geometry.diagramTop and geometry.footerTop, the modifier
// pictures, jaw names, edge labels, the wedge's side view and the set-up picture of the sheet's
// own field at the room's top left, none over another (each is added to geometry.blocks). zoom 0
// takes the field's printZoom. `pictures` (optional): the print job's pictures.
void DrawDiagramAndSurroundings(const std::shared_ptr<SetupClass> &setup, QPainter &g,
                                SheetGeometry &geometry, double zoom,
                                JobPictures *pictures = nullptr);
// How small the first page's diagram may become. A sheet that goes on to further pages keeps a
// diagram that reads well; a sheet whose text fits on one page beside a smaller diagram is
// printed on that one page, its diagram shrunk down to the least side that still shows the field.
enum class DiagramSize { kReadable, kSmallest };
// The least height the diagram's room needs below the text (points): a diagram of that size
// with its edge labels, and the wedge's side view when the field has a wedge.
int DiagramLeastRoom(const std::shared_ptr<SetupClass> &setup, int lineHeight,
                     DiagramSize size = DiagramSize::kReadable);
