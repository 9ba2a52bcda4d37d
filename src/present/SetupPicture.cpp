#include "present/SetupPicture.h"

#include "beamdata/BeamAccessors.h"
#include "beamdata/BeamDataLookups.h"
#include "beamdata/VarianEDWClass.h"
#include "core/BeamClass.h"
#include "core/Colors.h"
#include "core/ConstantTables.h"
#include "core/DrawingState.h"
#include "core/EditFlags.h"
#include "core/ModifierClass.h"
#include "core/TreatmentUnitsState.h"
#include "document/FieldClass.h"
#include "document/FieldClipboard.h"
#include "document/SetupClass.h"
#include "dosimetry/WedgeFactors.h"
#include "platform/NumberFormat.h"
#include "platform/NumberParse.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>

namespace {

// Farthest a drawn coordinate may lie from the picture, pixels: a wedge angle near 180 degrees
// sends its corners towards infinity, which no integer holds.
constexpr double kFarthestPixel = 1.0e6;
// Text size of the wedge's label and angle, pixels (points on paper).
constexpr int kLabelPixels = 12;

// A real pixel position made whole by dropping the fraction; beyond the picture's reach held
// at the bound, not a number at 0.
int Int(double value)
{
    if (!std::isfinite(value))
        return 0;
    return int(std::clamp(value, -kFarthestPixel, kFarthestPixel));
}

// The frame's origin and the turn of the unit: sine and cosine of the drawing angle.
struct Frame
{
    double cx = 0.0, cy = 0.0; // pixels
    double s = 0.0, c = 1.0;

    Frame(int32_t convention, int64_t gantryAngle, int width, int height)
        : cx(width * 0.5), cy(height * 0.5)
    {
        const double theta = double(SetupPictureAngle(convention, gantryAngle)) * gD2R;
        s = std::sin(theta);
        c = std::cos(theta);
    }

    // The pixel of a frame point, turned with the gantry.
    QPoint Turned(double x, double y) const
    {
        Point2D p;
        SetPoint2D(p, x, y);
        RotatePoint2D(p, s, c);
        return QPoint(Int(cx + p.x), Int(cy - p.y));
    }

    QPolygon Turned(std::initializer_list<std::pair<double, double>> corners) const
    {
        QPolygon polygon;
        for (const auto &[x, y] : corners)
            polygon << Turned(x, y);
        return polygon;
    }
};

QFont PictureFont(bool bold)
{
    QFont font(QStringLiteral("System"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(kLabelPixels);
    font.setBold(bold);
    font.setItalic(false);
    return font;
}

// Fills the closed polygon, then outlines it one pixel wide.
void FillAndFrame(QPainter &g, const QPolygon &polygon, const QColor &fill, const QColor &outline)
{
    g.setPen(Qt::NoPen);
    g.setBrush(fill);
    g.drawPolygon(polygon);
    g.setPen(QPen(outline, 0));
    g.setBrush(Qt::NoBrush);
    g.drawPolygon(polygon);
}

// Fills the rectangle (left, top, width, height in whole pixels), then outlines it inside its
// edges.
void FillAndFrame(QPainter &g, const QRect &rect, const QColor &fill, const QColor &outline)
{
    g.fillRect(rect, fill);
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    g.setPen(QPen(outline, 0));
    g.setBrush(Qt::NoBrush);
    g.drawRect(rect.adjusted(0, 0, -1, -1));
}

// The wedge's label: bold, centred on the picture's centre with its baseline on the centre line,
// never turned, in black (the colour every wedge outline leaves).
// The wedge's orientation name along the picture's bottom edge, on a white plate, so it is
// never written over the unit's drawing.
void DrawWedgeLabel(QPainter &g, const QString &label, double cx, int height)
{
    g.setFont(PictureFont(true));
    const QFontMetrics metrics(g.font());
    const int w = metrics.horizontalAdvance(label);
    if (!label.isEmpty()) {
        const int left = Int(cx - 0.5 * w);
        const int top = height - metrics.height();
        g.fillRect(QRect(left - 1, top, w + 2, metrics.height()), gWhiteC);
        g.setPen(gBlackC);
        g.drawText(left, top + metrics.ascent(), label);
    }
    g.setFont(PictureFont(false));
}

} // namespace

void SetPoint2D(Point2D &p, double x, double y)
{
    p.x = x;
    p.y = y;
}

void RotatePoint2D(Point2D &p, double s, double c)
{
    const double x = p.x, y = p.y;
    p.x = c * x + s * y;
    p.y = c * y - s * x;
}

int64_t SetupPictureAngle(int32_t gantryConvention, int64_t gantryAngle)
{
    if (gantryConvention == 1)
        return gantryAngle;
    return LimitAngle(180 - gantryAngle);
}

void DrawLinacGantry(const std::shared_ptr<BeamClass> &beam, int32_t gantryConvention,
                     int64_t gantryAngle, QPainter &g, int width, int height)
{
    if (!beam)
        return;
    const QColor unit = beam->unitColor;
    const double W = width, H = height;
    const double cx = 0.5 * W, cy = 0.5 * H;
    const double standHeight = 0.7 * H;
    const double standWidth = 0.45 * standHeight;
    const double L = 0.9 * standHeight; // arm length
    const double A = 0.4 * L;           // arm width
    const double headDepth = 0.25 * L;
    const double tipDepth = 0.1 * L;
    const double couchWidth = 0.8 * A;
    const double couchHeight = 0.35 * standHeight;
    // The head's shoulder and bevel, whole pixels, so the tip stays symmetric.
    const double step = std::round((A - 0.8 * A) * 0.5);
    const double bevel = std::round(step * 1.02);

    // The stand does not turn.
    FillAndFrame(g,
                 QRect(Int(cx - 0.5 * standWidth), Int(cy - 0.5 * standHeight), Int(standWidth + 1),
                       Int(standHeight + 1)),
                 unit, gMediumGrayC);

    const Frame f(gantryConvention, gantryAngle, width, height);
    const double a = A / 2, l = L / 2;
    FillAndFrame(g, f.Turned({{-a, l}, {-a, -l}, {a, -l}, {a, l}, {-a, l}}), unit, gMediumGrayC);
    const double shoulder = l - headDepth, tip = l - headDepth - tipDepth;
    FillAndFrame(g,
                 f.Turned({{-a, l},
                           {-a, shoulder},
                           {-a + step, shoulder},
                           {-a + step + bevel, tip},
                           {a - step - bevel, tip},
                           {a - step, shoulder},
                           {a, shoulder},
                           {a, l},
                           {-a, l}}),
                 unit, gMediumGrayC);

    // The couch does not turn and covers whatever of the arm lies behind it.
    FillAndFrame(g,
                 QRect(Int(cx - 0.5 * couchWidth), Int(cy + 0.5 * standHeight - couchHeight),
                       Int(couchWidth + 1), Int(couchHeight + 1)),
                 gCouchC, gDarkGrayC);
    g.setPen(gDarkGrayC);
}

void AddWedgeToPicture(const FieldClass &field, const std::shared_ptr<BeamClass> &beam,
                       int32_t gantryConvention, int64_t gantryAngle, const ModifierClass &wedge,
                       QPainter &g, int width, int height, QString *labelOut)
{
    if (!beam)
        return;
    const Frame f(gantryConvention, gantryAngle, width, height);
    // Half the picture's width long whatever the wedge's size (the scale W / maxFieldWidth
    // cancels, and a wedge without a size still shows); the thin end's angle is half the
    // wedge's angle.
    const double a = width / 4.0;
    const double b = a * std::tan(0.5 * wedge.wedgeAngle * gD2R);
    QString label;
    QPolygon corners;
    QColor fill = gPaleBrassC;
    switch (field.wedgeOrientation) {
    case FieldClass::kWedgeHeelX1:
        label = GetWedgeX1name(beam);
        corners = f.Turned({{-a, -b}, {-a, b}, {a, b}});
        break;
    case FieldClass::kWedgeHeelX2:
        label = GetWedgeX2name(beam);
        corners = f.Turned({{a, -b}, {a, b}, {-a, b}});
        break;
    case FieldClass::kWedgeHeelY1:
        label = GetWedgeY1name(beam);
        corners = f.Turned({{-a, -b}, {-a, b}, {a, b}, {a, -b}});
        fill = gBrassC.size() > 31 ? gBrassC[31] : gPaleBrassC;
        break;
    case FieldClass::kWedgeHeelY2:
        label = GetWedgeY2name(beam);
        corners = f.Turned({{-a, -b}, {-a, b}, {a, b}, {a, -b}});
        break;
    default:
        break;
    }
    if (!corners.isEmpty() && std::isfinite(b))
        FillAndFrame(g, corners, fill, gBlackC);
    if (labelOut)
        *labelOut = label;
    else
        DrawWedgeLabel(g, label, f.cx, height);
}

void AddVarianEDWToPicture(const FieldClass &field, const std::shared_ptr<BeamClass> &beam,
                           int32_t gantryConvention, int64_t gantryAngle, double wedgeAngle,
                           QPainter &g, int width, int height, QString *labelOut)
{
    if (!beam)
        return;
    const Frame f(gantryConvention, gantryAngle, width, height);
    const double w = width / 4.0;
    const double h = w * std::tan(wedgeAngle * gD2R * 0.5);
    QString label;
    QPolygon corners;
    if (field.wedgeOrientation == FieldClass::kWedgeHeelY1) {
        label = GetWedgeY1name(beam);
        corners = f.Turned({{-w, -h}, {-w, h}, {w, h}});
    } else if (field.wedgeOrientation == FieldClass::kWedgeHeelY2) {
        label = GetWedgeY2name(beam);
        corners = f.Turned({{w, -h}, {w, h}, {-w, h}});
    }
    if (!corners.isEmpty() && std::isfinite(h))
        FillAndFrame(g, corners, gPaleBrassC, gBlackC);
    if (labelOut)
        *labelOut = label;
    else
        DrawWedgeLabel(g, label, f.cx, height);
}

void DrawSetupPicture(QImage &picture, const std::shared_ptr<BeamClass> &beam,
                      const std::shared_ptr<FieldClass> &field, int32_t modality,
                      QString *wedgeLabel)
{
    if (wedgeLabel)
        wedgeLabel->clear();
    if (picture.isNull())
        return;
    picture.fill(gWhiteC);
    QPainter g(&picture);
    g.setRenderHint(QPainter::Antialiasing, false);
    const int width = picture.width(), height = picture.height();
    QString angleText;
    if (beam && field &&
        (modality == FieldClass::kModalityPhoton || modality == FieldClass::kModalityElectron)) {
        const int32_t convention = GetBeamGantryConfig(beam);
        const int64_t gantry = field->gantryAngle;
        DrawLinacGantry(beam, convention, gantry, g, width, height);
        const QString &wedgeName = field->wedgeName;
        const QString edwName = gVarianEDW ? gVarianEDW->name : QString();
        const bool wedged = modality == FieldClass::kModalityPhoton && !IsNoneName(wedgeName);
        if (!wedged) {
            // Electrons, or no wedge: the unit alone.
        } else if (wedgeName.compare(edwName, Qt::CaseInsensitive) == 0) {
            // The dynamic wedge, drawn only when every part of it is given; no physical wedge
            // of that name is looked for.
            const int32_t o = field->wedgeOrientation;
            double value = 0.0;
            const bool numeric = ReadWholeNumber(field->EDWAngle, value);
            if (!beam->EDWName.isEmpty() && !edwName.isEmpty() &&
                beam->EDWName.compare(edwName, Qt::CaseInsensitive) == 0 &&
                (o == FieldClass::kWedgeHeelY1 || o == FieldClass::kWedgeHeelY2) && numeric &&
                value > 0.0) {
                angleText = FormatNumber(value, QStringLiteral("###"));
                AddVarianEDWToPicture(*field, beam, convention, gantry, value, g, width, height,
                                      wedgeLabel);
            }
        } else {
            const int32_t index = GetWedgeIndex(beam, wedgeName);
            if (index >= 0 && size_t(index) < beam->modifiers.size() &&
                beam->modifiers[size_t(index)]) {
                const ModifierClass &wedge = *beam->modifiers[size_t(index)];
                angleText = FormatNumber(wedge.wedgeAngle, QStringLiteral("###"));
                AddWedgeToPicture(*field, beam, convention, gantry, wedge, g, width, height,
                                  wedgeLabel);
            }
        }
    }
    // The wedge's angle in the top right corner, its top on the picture's top edge.
    g.setFont(PictureFont(true));
    const QFontMetrics metrics(g.font());
    g.setPen(gBlackC);
    if (!angleText.isEmpty())
        g.drawText(width - metrics.horizontalAdvance(angleText), metrics.ascent(), angleText);
}

void DrawLinacPicture(const std::shared_ptr<SetupClass> &setup, int32_t modality)
{
    if (!gMachinePictureDirty)
        return;
    gMachinePictureDirty = false;
    if (!gMachinePicture)
        gMachinePicture =
            std::make_shared<QImage>(kSetupPictureSide, kSetupPictureSide, QImage::Format_RGB32);
    DrawSetupPicture(*gMachinePicture, setup ? setup->pBeam : nullptr,
                     setup ? setup->pField : nullptr, modality);
}
