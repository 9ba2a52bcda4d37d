/*
 * Records a graph as drawing operations and replays them on a painter, and measures text in the
 * same font the replay draws with. Each GraphFrame method appends one GraphOp to `ops`, and
 * PaintGraphFrame walks the list in that same order, so a later operation covers an earlier one.
 * SystemTextMeasure and the replay both get their font from SystemFont, so the text sizes used for
 * layout match the drawn text. TruncPixel turns real coordinates into whole pixels for the
 * recording side.
 */
#include "present/GraphFrame.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// The size is set in pixels, not points, and held at 1 or more, so a zero or negative size still
// gives a usable font; the sans-serif hint guides the font match when "System" is not installed.
QFont SystemFont(int points, bool bold)
{
    QFont font(QStringLiteral("System"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(std::max(1, points));
    font.setBold(bold);
    font.setItalic(false);
    return font;
}

} // namespace

int SystemTextMeasure::Height(int points, bool bold) const
{
    return QFontMetrics(SystemFont(points, bold)).height();
}

int SystemTextMeasure::Ascent(int points, bool bold) const
{
    return QFontMetrics(SystemFont(points, bold)).ascent();
}

int SystemTextMeasure::Width(const QString &text, int points, bool bold) const
{
    return QFontMetrics(SystemFont(points, bold)).horizontalAdvance(text);
}

void GraphFrame::Fill(const QRect &rect, const QColor &colour)
{
    GraphOp op;
    op.kind = GraphOp::Kind::Fill;
    op.rect = rect;
    op.colour = colour;
    ops.push_back(op);
}

void GraphFrame::Line(int x1, int y1, int x2, int y2, const QColor &colour)
{
    GraphOp op;
    op.kind = GraphOp::Kind::Line;
    op.from = QPoint(x1, y1);
    op.to = QPoint(x2, y2);
    op.colour = colour;
    ops.push_back(op);
}

void GraphFrame::Oval(const QRect &rect, const QColor &colour)
{
    GraphOp op;
    op.kind = GraphOp::Kind::Oval;
    op.rect = rect;
    op.colour = colour;
    ops.push_back(op);
}

void GraphFrame::Text(const QString &text, int x, int baseline, const QColor &colour, int points,
                      bool bold)
{
    GraphOp op;
    op.kind = GraphOp::Kind::Text;
    op.from = QPoint(x, baseline);
    op.text = text;
    op.colour = colour;
    op.points = points;
    op.bold = bold;
    ops.push_back(op);
}

void PaintGraphFrame(QPainter &painter, const GraphFrame &frame)
{
    // Saving and restoring keeps the pen, brush, font and render hint changes from reaching the
    // caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const GraphOp &op : frame.ops) {
        switch (op.kind) {
        case GraphOp::Kind::Fill:
            painter.fillRect(op.rect, op.colour);
            break;
        case GraphOp::Kind::Line:
            painter.setPen(op.colour);
            painter.drawLine(op.from, op.to);
            break;
        case GraphOp::Kind::Oval:
            painter.setPen(op.colour);
            painter.setBrush(Qt::NoBrush);
            // The oval inscribed in the rectangle's pixels.
            painter.drawEllipse(op.rect.adjusted(0, 0, -1, -1));
            break;
        case GraphOp::Kind::Text:
            painter.setPen(op.colour);
            painter.setFont(SystemFont(op.points, op.bold));
            // The point is the left end of the baseline, as the Text method records it.
            painter.drawText(op.from, op.text);
            break;
        }
    }
    painter.restore();
}

int32_t TruncPixel(double value)
{
    // A NaN becomes -1e7, off any surface, and values beyond 1e7 either way are held at that
    // bound; any other value truncates toward zero, e.g. -3.7 gives -3 and 12.9 gives 12.
    constexpr double kFar = 1.0e7;
    if (std::isnan(value))
        return int32_t(-kFar);
    if (value > kFar)
        return int32_t(kFar);
    if (value < -kFar)
        return int32_t(-kFar);
    return int32_t(value);
}
