// The beam's-eye diagram of the sheet's field and what stands around it: modifier pictures, jaw
// names, edge labels, the wedge's side view and the set-up picture.

#include "beamdata/BeamAccessors.h"
#include "beamdata/BeamDataLookups.h"
#include "beamdata/FieldSizeFactors.h"
#include "beamdata/VarianEDWClass.h"
#include "blocks/PointLabels.h"
#include "core/BeamClass.h"
#include "core/Colors.h"
#include "core/ConeClass.h"
#include "core/ConstantTables.h"
#include "core/ModifierClass.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "core/TreatmentUnitsState.h"
#include "document/BlockClass.h"
#include "document/DosePointClass.h"
#include "document/FieldClass.h"
#include "document/SetupClass.h"
#include "dosimetry/FieldSizeProjections.h"
#include "present/SetupPicture.h"
#include "printing/CalcSheet.h"
#include "printing/FieldEdgeLabels.h"
#include "printing/SheetDrawing.h"
#include "printing/SheetPictures.h"
#include "ui/kit/Canvas.h"

#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>

namespace {

// Largest picture side accepted, points: beyond any page, and a bound for damaged zooms.
constexpr double kLargestPixel = 1.0e6;
// Side of the modifier picture boxes beside the diagram, points.
constexpr int kModifierBox = 50;
// The strip kept free above the footer for the wedge's side view, points.
constexpr int kWedgeStrip = 32;
// The least side of the diagram the first page keeps room for, points: large enough to read
// the field's shape and the centimetre grid.
constexpr int kLeastDiagramSide = 200;
// The smallest side a photon diagram is ever drawn at, points.
constexpr int kSmallestDiagramSide = 100;
// Centimetre lines of the grid on each side of the axis; every fifth one is a major line.
constexpr int kGridLines = 19;

// Nearest whole number, halves away from zero; damaged values are held within the page.
int Round(double value)
{
    if (!std::isfinite(value))
        return 0;
    return int(std::lround(std::clamp(value, -kLargestPixel, kLargestPixel)));
}

// The fraction dropped, for a value that must become a pixel.
int Int(double value)
{
    if (!std::isfinite(value))
        return 0;
    return int(std::clamp(value, -kLargestPixel, kLargestPixel));
}

// The field's diagram zoom: 1 for a value a damaged file could bring (not a number, not
// positive).
double PrintZoom(const FieldClass &field, double zoom)
{
    if (zoom > 0.0 && std::isfinite(zoom))
        return zoom;
    return std::isfinite(field.printZoom) && field.printZoom > 0.0 ? field.printZoom : 1.0;
}

struct WedgeChoice
{
    bool present = false;
    std::shared_ptr<ModifierClass> modifier; // null for the dynamic wedge
};

WedgeChoice ChooseWedge(const SetupClass &setup)
{
    WedgeChoice choice;
    if (setup.pField->modality != FieldClass::kModalityPhoton)
        return choice;
    if (gVarianEDW && gVarianEDW->IsSelected(*setup.pField, *setup.pBeam)) {
        choice.present = true;
        return choice;
    }
    const int32_t index = GetWedgeIndex(setup.pBeam, setup.pField->wedgeName);
    if (index >= 0 && size_t(index) < setup.pBeam->modifiers.size()) {
        choice.present = true;
        choice.modifier = setup.pBeam->modifiers[size_t(index)];
    }
    return choice;
}

void Line(QPainter &g, const QColor &colour, int x1, int y1, int x2, int y2)
{
    DrawHairline(g, colour, x1, y1, x2, y2);
}

// Shade k of the wedge, 0 palest (toe) to 31 darkest (heel).
QColor Brass(int k)
{
    return k >= 0 && size_t(k) < gBrassC.size() ? gBrassC[size_t(k)] : gBlackC;
}

// 32 bands from `first` to `farEdge` (points along the gradient), each `length` long across it
// from `across`; with alongX the gradient runs along x (bands side by side, left to right),
// else along y. Band i takes shade i (31 - i with the heel first); the last band takes the
// remainder up to the far edge.
void DrawBands(QPainter &g, bool alongX, int first, int farEdge, int across, int length,
               double bandWidth, bool heelFirst)
{
    int p = first;
    for (int i = 0; i < 32; ++i) {
        const int thickness = i < 31 ? Int(bandWidth) : farEdge - p;
        const QColor shade = Brass(heelFirst ? 31 - i : i);
        const QColor last = Brass(heelFirst ? 0 : 31);
        const QColor colour = i < 31 ? shade : last;
        if (alongX)
            g.fillRect(QRect(p, across, thickness, length), colour);
        else
            g.fillRect(QRect(across, p, length, thickness), colour);
        if (i < 31)
            p = Int(p + bandWidth);
    }
}

void DrawWedgeBands(QPainter &g, const FieldClass &field, const WedgeChoice &wedge, double ppc,
                    int axisX, int axisY)
{
    const int orientation = field.wedgeOrientation;
    if (wedge.modifier) {
        const ModifierClass &m = *wedge.modifier;
        const double W = ppc * m.maxFieldWidth;
        const int L = Round(ppc * m.maxFieldLength);
        const int halfW = Round(W / 2.0);
        const int halfL = Round(ppc * m.maxFieldLength / 2.0);
        const double bandWidth = W / 32.0;
        switch (orientation) {
        case FieldClass::kWedgeHeelX1:
            DrawBands(g, true, axisX - halfW, axisX + halfW, axisY - halfL, L, bandWidth, true);
            break;
        case FieldClass::kWedgeHeelX2:
            DrawBands(g, true, axisX - halfW, axisX + halfW, axisY - halfL, L, bandWidth, false);
            break;
        case FieldClass::kWedgeHeelY1:
            DrawBands(g, false, axisY - halfW, axisY + halfW, axisX - halfL, L, bandWidth, false);
            break;
        case FieldClass::kWedgeHeelY2:
            DrawBands(g, false, axisY - halfW, axisY + halfW, axisX - halfL, L, bandWidth, true);
            break;
        default:
            break;
        }
        return;
    }
    if (!gVarianEDW)
        return;
    const double E = ppc * (gVarianEDW->maxX1 + gVarianEDW->maxX2);
    const int L = Round(E);
    const int halfE = Round(E / 2.0);
    const int y1 = Round(ppc * gVarianEDW->maxY1);
    const int y2 = Round(ppc * gVarianEDW->maxY2);
    const double bandWidth = (y1 + y2) / 32.0;
    if (orientation == FieldClass::kWedgeHeelY1)
        DrawBands(g, false, axisY - y2, axisY + y1, axisX - halfE, L, bandWidth, false);
    else if (orientation == FieldClass::kWedgeHeelY2)
        DrawBands(g, false, axisY - y2, axisY + y1, axisX - halfE, L, bandWidth, true);
}

void DrawGrid(QPainter &g, double ppc, int axisX, int axisY, int width, int height)
{
    int counter = 0;
    for (int d = 1; d <= kGridLines; ++d) {
        bool major = false;
        if (++counter == 5) {
            counter = 0;
            major = true;
        }
        const QColor colour = major ? QColor(176, 176, 176) : QColor(224, 224, 224);
        const int tick = major ? 8 : 4;
        const int off = Round(ppc * d);
        for (int x : {axisX + off, axisX - off}) {
            Line(g, colour, x, 1, x, height - 1);
            Line(g, gBlackC, x, axisY - tick, x, axisY + tick);
        }
        for (int y : {axisY - off, axisY + off}) {
            Line(g, colour, 1, y, width - 1, y);
            Line(g, gBlackC, axisX - tick, y, axisX + tick, y);
        }
    }
}

// A label's colour in the diagram: readable on the diagram's ground, the open field and a
// blocked area.
QColor DiagramInk(const QColor &colour)
{
    return ReadableOn(colour, {gPaleGreenC, gWhiteC, gBlockBlueC});
}

void DrawMark(QPainter &g, const QColor &colour, int x, int y)
{
    g.setPen(QPen(colour, 0));
    g.setBrush(Qt::NoBrush);
    g.drawEllipse(QRect(x - 2, y - 2, 4, 4));
}

} // namespace

QImage DrawFieldDiagram(const std::shared_ptr<SetupClass> &setup, int diagramSide, double zoom,
                        double *pixelsPerCm)
{
    if (!setup || !setup->pField || !setup->pBeam || diagramSide <= 0)
        return QImage();
    const FieldClass &field = *setup->pField;
    const BeamClass &beam = *setup->pBeam;
    const bool photon = field.modality == FieldClass::kModalityPhoton;
    const WedgeChoice wedge = ChooseWedge(*setup);
    double maxWidth = 0.0, maxLength = 0.0;
    GetMaxField(setup->pBeam, maxWidth, maxLength);
    const double ppc = PrintZoom(field, zoom) * diagramSide / std::max(maxWidth, maxLength);
    if (pixelsPerCm)
        *pixelsPerCm = ppc;
    const int width = photon ? diagramSide : Int(ppc * maxWidth);
    const int height = photon ? diagramSide : Int(ppc * maxLength);
    if (width <= 0 || height <= 0 || width > 20000 || height > 20000)
        return QImage();
    QImage picture(width, height, QImage::Format_RGB32);
    if (picture.isNull())
        return picture;
    QPainter g(&picture);
    g.setRenderHint(QPainter::Antialiasing, false);
    g.setRenderHint(QPainter::TextAntialiasing, false);

    const int axisX = Round(width / 2.0);
    const int axisY = Round(height / 2.0);
    int rxX = axisX, rxY = axisY;
    if (field.axisMode == FieldClass::kAxisOffAxis) {
        rxX = axisX + Round(ppc * field.RxOffAxisX);
        rxY = axisY - Round(ppc * field.RxOffAxisY);
    }
    double X1 = 0.0, X2 = 0.0, Y1 = 0.0, Y2 = 0.0;
    CalcFSatIso(setup->pField, GetBeamIsocenter(setup->pBeam), X1, X2, Y1, Y2);
    const QRect jaws(axisX - Round(ppc * X1), axisY - Round(ppc * Y2), Round(ppc * (X1 + X2)),
                     Round(ppc * (Y2 + Y1)));
    double cx = 0.0, cy = 0.0;
    CalcFieldCentrum(X1, X2, Y1, Y2, cx, cy);
    const int centreX = axisX + Round(ppc * cx);
    const int centreY = axisY + Round(ppc * cy);
    const BlockClass *block = field.block.get();
    const int numPoints =
        block ? int(std::min<int64_t>({int64_t(block->numPoints), int64_t(block->x.size()),
                                       int64_t(block->y.size())}))
              : 0;

    std::shared_ptr<ConeClass> cone;
    if (!photon && beam.modality == FieldClass::kModalityElectron) {
        const int32_t index = GetConeIndex(setup->pBeam, field.coneName);
        if (index >= 0 && size_t(index) < beam.cone.size())
            cone = beam.cone[size_t(index)];
    }
    QRect coneRect;
    int cornerW = 0, cornerH = 0;
    if (cone) {
        coneRect =
            QRect(axisX - Round(ppc / 2.0 * cone->width), axisY - Round(ppc / 2.0 * cone->length),
                  Round(ppc * cone->width), Round(ppc * cone->length));
        cornerW = Int(coneRect.width() * 0.1);
        cornerH = Int(coneRect.height() * 0.1);
    }

    g.fillRect(picture.rect(), gPaleGreenC);
    if (photon && wedge.present)
        DrawWedgeBands(g, field, wedge, ppc, axisX, axisY);
    const QColor openColour = numPoints > 2 ? gBlockBlueC : gWhiteC;
    g.setPen(Qt::NoPen);
    if (cone) {
        g.fillRect(jaws, gBlockBlueC);
        g.setBrush(openColour);
        g.drawRoundedRect(coneRect, cornerW / 2.0, cornerH / 2.0);
    } else {
        g.fillRect(jaws, openColour);
    }
    if (numPoints > 1) {
        QPolygon polygon;
        for (int i = 0; i < numPoints; ++i)
            polygon << QPoint(axisX + Round(ppc * block->x[size_t(i)]),
                              axisY + Round(ppc * block->y[size_t(i)]));
        g.setPen(Qt::NoPen);
        g.setBrush(gWhiteC);
        g.drawPolygon(polygon);
    }
    g.setBrush(Qt::NoBrush);
    Line(g, gBlackC, axisX, 0, axisX, height);
    Line(g, gBlackC, 0, axisY, width, axisY);
    DrawGrid(g, ppc, axisX, axisY, width, height);
    Line(g, gBrightBlueC, centreX - 2, centreY, centreX + 2, centreY);
    Line(g, gBrightBlueC, centreX, centreY - 2, centreX, centreY + 2);
    DrawMark(g, gBlackC, rxX, rxY);

    // The prescription point is doubtful when it is not in the open field or lies nearer to an
    // edge than the preference.
    const double proximity = gPrefs ? gPrefs->proximity : 0.0;
    const bool flagged = !field.xStart || (field.minxIndex >= 0 && field.minxRadius < proximity);
    // Labels in the diagram stand on its ground, on the open field or on a blocked area: each is
    // darkened (hue kept) until it reads on all three.
    const QColor flag = DiagramInk(flagged ? gBrightRedC : gGreenC);
    // The names are placed together, so that none covers another or a point's mark.
    const int64_t points = std::min<int64_t>(field.numDosePoints, int64_t(field.dosePoint.size()));
    std::vector<PointLabelRequest> requests;
    std::vector<int64_t> owners; // -1 for the prescription point, else the dose point's index
    g.setFont(SheetFont(12, true));
    const QString rxText = QStringLiteral("Rx");
    requests.push_back(
        {QPoint(rxX, rxY),
         QSize(SheetFontMetrics(g).horizontalAdvance(rxText), SheetFontMetrics(g).height()),
         SheetFontMetrics(g).ascent()});
    owners.push_back(-1);
    g.setFont(SheetFont(12, false));
    const QFontMetrics plain = SheetFontMetrics(g);
    for (int64_t i = 0; i < points; ++i) {
        const auto &p = field.dosePoint[size_t(i)];
        if (!p)
            continue;
        const QPoint mark(axisX + Round(ppc * p->x), axisY - Round(ppc * p->y));
        requests.push_back(
            {mark, QSize(plain.horizontalAdvance(p->name), plain.height()), plain.ascent()});
        owners.push_back(i);
    }
    const std::vector<PointLabelPlace> places = PlacePointLabels(requests, picture.rect());
    for (size_t k = 0; k < places.size(); ++k) {
        const PointLabelPlace &place = places[k];
        if (owners[k] < 0) {
            g.setFont(SheetFont(12, true));
            g.setPen(flag);
            g.drawText(place.baseline, rxText);
            Line(g, flag, place.leaderFrom.x(), place.leaderFrom.y(), place.leaderTo.x(),
                 place.leaderTo.y());
            continue;
        }
        const auto &p = field.dosePoint[size_t(owners[k])];
        g.setFont(SheetFont(12, false));
        DrawMark(g, p->rgb, requests[k].mark.x(), requests[k].mark.y());
        Line(g, p->rgb, place.leaderFrom.x(), place.leaderFrom.y(), place.leaderTo.x(),
             place.leaderTo.y());
        g.setPen(DiagramInk(p->rgb));
        g.drawText(place.baseline, p->name);
    }
    FrameRect(g, jaws, gBlackC, 2);
    if (cone) {
        g.setPen(QPen(gConeC, 0));
        g.setBrush(Qt::NoBrush);
        g.drawRoundedRect(coneRect, cornerW / 2.0, cornerH / 2.0);
    }
    FrameRect(g, picture.rect(), gBlackC, 1);
    g.end();
    return picture;
}

int DiagramLeastRoom(const std::shared_ptr<SetupClass> &setup, int lineHeight, DiagramSize size)
{
    if (!setup || !setup->pField)
        return 0;
    const bool photon = setup->pField->modality == FieldClass::kModalityPhoton;
    // The diagram with a jaw name and an edge label above and below it.
    const int side = size == DiagramSize::kReadable ? kLeastDiagramSide : kSmallestDiagramSide;
    int room = side + 4 * lineHeight + 8;
    if (photon && setup->pBeam && ChooseWedge(*setup).present)
        room += kWedgeStrip;
    return std::max(room, kSetupPictureSide);
}

void DrawDiagramAndSurroundings(const std::shared_ptr<SetupClass> &setup, QPainter &g,
                                SheetGeometry &geo, double zoom, JobPictures *pictures)
{
    // A picture equal to one the job drew before is drawn as that one.
    const auto shared = [pictures](const QImage &picture) {
        return pictures ? pictures->Shared(picture) : picture;
    };
    const SheetLayout &l = geo.layout;
    const FieldClass &field = *setup->pField;
    const bool photon = field.modality == FieldClass::kModalityPhoton;
    const WedgeChoice wedge = ChooseWedge(*setup);
    if (photon && wedge.present)
        geo.footerTop -= kWedgeStrip;
    // The set-up picture of this sheet's own field (not the main window's copy, which shows the
    // current field) stands at the top left of the diagram's room.
    const QRect setupRect(QPoint(l.innerLeft, geo.diagramTop),
                          QSize(kSetupPictureSide, kSetupPictureSide));
    const int labelBand = 2 * geo.lineHeight + 4; // jaw name and edge label, above and below
    const int roomHeight = geo.footerTop - geo.diagramTop;
    int side = std::min(l.innerWidth - 100, roomHeight - 2 * labelBand);
    {
        // The diagram with its top labels must not reach into the set-up picture: when the room
        // is not tall enough to pass below it, the diagram stays clear of it at the side.
        const int centreY = Int(geo.diagramTop + roomHeight * 0.5);
        const int labelsTop = centreY - Int(side * 0.5) - labelBand;
        // The picture and the wedge's side printed under it.
        if (labelsTop <= setupRect.bottom() + geo.lineHeight + 4)
            side = std::min(side, l.innerWidth - 2 * (kSetupPictureSide + 8));
    }
    if (photon)
        side = std::max(side, kSmallestDiagramSide);
    geo.diagramSide = side;
    const QImage picture = DrawFieldDiagram(setup, side, zoom, &geo.pixelsPerCm);
    if (picture.isNull()) {
        if (side > 0) {
            // A paint never opens a dialog: the failure is written in place.
            g.setPen(ReadableOn(gBrightRedC, {gWhiteC}));
            const QString text =
                photon ? QStringLiteral("DrawPhotonPage: insufficient memory to continue")
                       : QStringLiteral("DrawElectronPage: insufficient memory to continue");
            const int baseline = setupRect.bottom() + geo.lineHeight + geo.lineAscent;
            g.drawText(l.innerLeft, baseline, text);
            geo.blocks.push_back(
                {QStringLiteral("diagram failure"),
                 QRect(l.innerLeft, baseline - geo.lineAscent,
                       SheetFontMetrics(g).horizontalAdvance(text), geo.lineHeight)});
        }
    } else {
        const int centreX = Int(l.innerLeft + l.innerWidth * 0.5);
        const int centreY = Int(geo.diagramTop + (geo.footerTop - geo.diagramTop) * 0.5);
        const int halfWidth = Int(picture.width() * 0.5);
        const int halfHeight = Int(picture.height() * 0.5);
        geo.picture =
            QRect(centreX - halfWidth, centreY - halfHeight, picture.width(), picture.height());
        g.drawImage(geo.picture.topLeft(), shared(picture));
        geo.blocks.push_back({QStringLiteral("diagram"), geo.picture});

        if (photon) {
            // A modifier's picture scaled into a white box, made once per job and picture.
            using Draw = void (*)(QPainter &, const QSize &, const std::shared_ptr<SetupClass> &);
            const auto box = [&](const QString &key, Draw draw) {
                const auto make = [&setup, draw] {
                    QImage picture(kModifierBox, kModifierBox, QImage::Format_RGB32);
                    if (!picture.isNull()) {
                        picture.fill(gWhiteC);
                        QPainter boxPainter(&picture);
                        draw(boxPainter, picture.size(), setup);
                    }
                    return picture;
                };
                return pictures ? pictures->Made(key, make) : make();
            };
            if (GetTrayIndex(setup->pBeam, field.trayName) >= 0) {
                const QRect at(QPoint(l.innerRight - kModifierBox, geo.diagramTop),
                               QSize(kModifierBox, kModifierBox));
                g.drawImage(at.topLeft(),
                            box(QStringLiteral("tray picture ") + TrayPictureName(setup),
                                &DrawTrayPicture));
                geo.blocks.push_back({QStringLiteral("tray picture"), at});
            }
            if (GetMiscIndex(setup->pBeam, field.miscName) >= 0) {
                const QRect at(QPoint(l.innerRight - kModifierBox, geo.diagramTop + 52),
                               QSize(kModifierBox, kModifierBox));
                g.drawImage(at.topLeft(),
                            box(QStringLiteral("misc picture ") + MiscPictureName(setup),
                                &DrawMiscPicture));
                geo.blocks.push_back({QStringLiteral("misc picture"), at});
            }
        }

        g.setFont(SheetFont(10, false));
        const int lineHeight = geo.lineHeight, ascent = geo.lineAscent;
        const int descent = lineHeight - ascent;
        auto label = [&](const QString &text, int x, int y) {
            g.drawText(x, y, text);
            geo.blocks.push_back({QStringLiteral("edge label ") + text,
                                  QRect(x, y - ascent, TextAdvance(g, text), lineHeight)});
        };
        auto right = [&](const QString &text, int y) { label(text, centreX + halfWidth + 4, y); };
        auto left = [&](const QString &text, int y) {
            label(text, centreX - halfWidth - TextAdvance(g, text) - 4, y);
        };
        auto centred = [&](const QString &text, int y) {
            label(text, Int(centreX - TextAdvance(g, text) * 0.5), y);
        };
        const int topY = centreY - halfHeight - descent - 4;
        const int bottomY = centreY + halfHeight + ascent + 4;
        g.setPen(gBlackC);
        right(GetJawX2name(setup->pBeam), centreY);
        left(GetJawX1name(setup->pBeam), centreY);
        centred(GetJawY2name(setup->pBeam), topY);
        centred(GetJawY1name(setup->pBeam), bottomY);
        g.setPen(gBrightBlueC);
        right(GetFieldRightLabel(field, setup->pBeam), centreY + lineHeight);
        left(GetFieldLeftLabel(field, setup->pBeam), centreY + lineHeight);
        centred(GetFieldTopLabel(field), topY - lineHeight);
        centred(GetFieldBottomLabel(field), bottomY + lineHeight);

        if (photon && wedge.present) {
            // The side view keeps its zoom-1 size whatever the diagram's zoom.
            const double shownZoom = PrintZoom(field, zoom);
            const double ppc = geo.pixelsPerCm;
            const int baseY = centreY + halfHeight + kWedgeStrip;
            const int baseX = centreX - halfWidth - kWedgeStrip;
            QPolygon triangle;
            const int orientation = field.wedgeOrientation;
            if (wedge.modifier) {
                const double L =
                    std::round((ppc * 0.5 * wedge.modifier->maxFieldWidth) / shownZoom);
                const double R = std::tan(gD2R * 0.25 * wedge.modifier->wedgeAngle) * L;
                switch (orientation) {
                case FieldClass::kWedgeHeelX1:
                    triangle << QPoint(Int(centreX + L), baseY) << QPoint(Int(centreX - L), baseY)
                             << QPoint(Int(centreX - L), Int(baseY + R));
                    break;
                case FieldClass::kWedgeHeelX2:
                    triangle << QPoint(Int(centreX - L), baseY) << QPoint(Int(centreX + L), baseY)
                             << QPoint(Int(centreX + L), Int(baseY + R));
                    break;
                case FieldClass::kWedgeHeelY1:
                    triangle << QPoint(baseX, Int(centreY - L)) << QPoint(baseX, Int(centreY + L))
                             << QPoint(Int(baseX - R), Int(centreY + L));
                    break;
                case FieldClass::kWedgeHeelY2:
                    triangle << QPoint(baseX, Int(centreY - L)) << QPoint(baseX, Int(centreY + L))
                             << QPoint(Int(baseX - R), Int(centreY - L));
                    break;
                default:
                    break;
                }
            } else if (gVarianEDW) {
                const int below = Round(ppc * (gVarianEDW->maxY1 / shownZoom));
                const int above = Round(ppc * (gVarianEDW->maxY2 / shownZoom));
                const double angle = gVarianEDW->GetWedgeAngle(field.EDWAngle);
                const double R = std::tan(gD2R * 0.25 * angle) * ((below + above) * 0.5);
                if (orientation == FieldClass::kWedgeHeelY1)
                    triangle << QPoint(baseX, centreY - above) << QPoint(baseX, centreY + below)
                             << QPoint(Int(baseX - R), centreY + below);
                else if (orientation == FieldClass::kWedgeHeelY2)
                    triangle << QPoint(baseX, centreY - above) << QPoint(baseX, centreY + below)
                             << QPoint(Int(baseX - R), centreY - above);
            }
            if (!triangle.isEmpty()) {
                g.setPen(QPen(gBlackC, 0));
                g.setBrush(Qt::NoBrush);
                g.drawPolygon(triangle);
                geo.blocks.push_back({QStringLiteral("wedge side view"), triangle.boundingRect()});
            }
        }
    }

    QImage setupPicture(kSetupPictureSide, kSetupPictureSide, QImage::Format_RGB32);
    if (!setupPicture.isNull()) {
        QString wedgeLabel;
        DrawSetupPicture(setupPicture, setup->pBeam, setup->pField, field.modality, &wedgeLabel);
        g.drawImage(setupRect.topLeft(), shared(WhiteMadeTransparent(setupPicture)));
        geo.blocks.push_back({QStringLiteral("set-up picture"), setupRect});
        // The wedge's side ("Heel X2") under the picture, not over the unit it would hide.
        if (!wedgeLabel.isEmpty()) {
            g.setFont(SheetFont(10, true));
            g.setPen(gBlackC);
            const QFontMetrics metrics = SheetFontMetrics(g);
            const int width = metrics.horizontalAdvance(wedgeLabel);
            const int x = setupRect.left() + std::max(0, (setupRect.width() - width) / 2);
            const int baseline = setupRect.bottom() + 2 + metrics.ascent();
            g.drawText(x, baseline, wedgeLabel);
            geo.blocks.push_back({QStringLiteral("edge label wedge side"),
                                  QRect(x, baseline - metrics.ascent(), width, metrics.height())});
            g.setFont(SheetFont(10, false));
        }
    }
    geo.setupPicture = setupRect;
}
