// Electron modifiers: the standard cutouts of the beam (a measured output factor, and a shape
// the field's block takes), the electron miscellaneous modifiers, and the depth-dose thumbnail
// of the field's cone.

#include "ui/main/VekWndw.h"

#include "beamdata/BeamDataLookups.h"
#include "core/BeamClass.h"
#include "core/Colors.h"
#include "core/ConeClass.h"
#include "core/CurrentSelection.h"
#include "core/EditFlags.h"
#include "core/Globals.h"
#include "core/ModifierClass.h"
#include "document/BlockClass.h"
#include "document/FieldClass.h"
#include "document/SetupClass.h"
#include "ui/kit/Canvas.h"
#include "ui/main/ControlFill.h"
#include "ui/main/ModifierMenus.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {

MenuRows Rows(const std::shared_ptr<SetupClass> &setup, int32_t type, const QString &stored)
{
    if (!setup || !setup->pMachine || !setup->pField)
        return MenuRows();
    return ModifierMenuRows(setup->pBeam, type, stored);
}

// The name a chosen row stands for: "none", the modifier's own name, or empty for the row of
// a missing stored name (nothing chosen).
QString ChosenName(const MenuRows &rows, int row)
{
    if (row < 0 || row >= rows.namedRows)
        return QString();
    const int32_t i = rows.item[size_t(row)];
    if (i < 0)
        return QStringLiteral("none");
    const auto &modifiers = gSetup->pBeam->modifiers;
    return size_t(i) < modifiers.size() && modifiers[size_t(i)] ? modifiers[size_t(i)]->name
                                                                : QString();
}

} // namespace

void VekWndw::UpdateECutoutsMenu(const std::shared_ptr<SetupClass> &setup)
{
    const MenuRows rows = Rows(setup, ModifierClass::kCutout,
                               setup && setup->pField ? setup->pField->cutoutName : QString());
    FillMenu(ECutoutMenu(), rows.rows, rows.selected);
}

void VekWndw::UpdateEMiscMenu(const std::shared_ptr<SetupClass> &setup)
{
    const MenuRows rows = Rows(setup, ModifierClass::kMisc,
                               setup && setup->pField ? setup->pField->miscName : QString());
    FillMenu(EMiscMenu(), rows.rows, rows.selected);
}

void VekWndw::UpdateECutouts(const std::shared_ptr<SetupClass> &setup)
{
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field) || !setup || !setup->pBeam)
        return;
    const auto &beam = setup->pBeam;
    const int32_t i = GetCutoutIndex(beam, field->cutoutName);
    if (i < 0 || size_t(i) >= beam->modifiers.size() || !beam->modifiers[size_t(i)])
        return;
    const ModifierClass cutout = *beam->modifiers[size_t(i)];
    if (cutout.key.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0)
        return;
    // The cone the cutout is made for, when its name names one: its jaws go with it.
    const int32_t k = FindCutoutCone(beam, cutout.name);
    if (k >= 0 && beam->cone[size_t(k)]->name != field->coneName) {
        field->coneName = beam->cone[size_t(k)]->name;
        UpdateSetup();
        UpdateEConeMenu(gSetup);
        UpdateCone(gSetup);
        UpdateFieldSize(gSetup);
    }
    const CutoutShape shape = CutoutShapeOfKey(cutout.key);
    if (shape == CutoutShape::None || !field->block)
        return;
    BlockClass &block = *field->block;
    block.enable = true;
    block.ovalX = cutout.width;  // cm at the isocentre
    block.ovalY = cutout.length; // cm at the isocentre
    BuildCutoutBlock(block, shape);
    field->bufferDirty = true;
}

void VekWndw::ECutoutMenu_Change(PopupMenu *control)
{
    if (!TakeFlag(gCutoutDirty))
        return;
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field) || !gSetup)
        return;
    const QString name = ChosenName(Rows(gSetup, ModifierClass::kCutout, field->cutoutName),
                                    control->currentIndex());
    if (name.isEmpty())
        return;
    field->cutoutName = name;
    // No cutout: no cutout shape either, whatever made the block.
    if (name == QLatin1String("none") && field->block)
        field->block->Clear();
    MarkFieldChanged(field);
    UpdateSetup();
    UpdateECutouts(gSetup);
    UpdateModifiers(gSetup);
    UpdateFactors(gSetup);
    UpdateEqSqr(gSetup);
    UpdateFieldSetup(gSetup);
    UpdateSummary(gSetup);
    UpdateWindow();
}

void VekWndw::EMiscMenu_Change(PopupMenu *control)
{
    if (!TakeFlag(gMiscDirty))
        return;
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field) || !gSetup)
        return;
    const QString name =
        ChosenName(Rows(gSetup, ModifierClass::kMisc, field->miscName), control->currentIndex());
    if (name.isEmpty())
        return;
    field->miscName = name;
    MarkFieldChanged(field);
    UpdateSetup();
    gMachinePictureDirty = true;
    UpdateEMiscMenu(gSetup);
    UpdateBlocks(gSetup);
    UpdateFactors(gSetup);
    UpdateSummary(gSetup);
}

void VekWndw::EGraphCanvas_Paint(Canvas *control, QPainter &g, const QRegion &)
{
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field))
        return;
    const QRectF area(0, 0, control->width(), control->height());
    g.fillRect(area, gBrightGrayC);
    const auto beam = gSetup ? gSetup->pBeam : nullptr;
    const int32_t k = beam && beam->modality == 1 ? GetConeIndex(beam, field->coneName) : -1;
    if (k < 0 || size_t(k) >= beam->cone.size() || !beam->cone[size_t(k)])
        return;
    const ConeClass &cone = *beam->cone[size_t(k)];
    const size_t n = std::min(cone.depth.size(), cone.PDD.size());
    if (n < 2)
        return;
    // Depth (cm) across, per cent depth dose (0 to the largest) up, inside a small margin.
    const double maxDepth = cone.depth[n - 1];
    double maxPDD = 0.0;
    for (size_t i = 0; i < n; ++i)
        maxPDD = std::max(maxPDD, cone.PDD[i]);
    if (!(maxDepth > 0.0) || !(maxPDD > 0.0))
        return;
    const QRectF plot = area.adjusted(6, 6, -6, -6);
    const auto at = [&](double depth, double pdd) {
        return QPointF(plot.left() + plot.width() * depth / maxDepth,
                       plot.bottom() - plot.height() * pdd / maxPDD);
    };
    g.setRenderHint(QPainter::Antialiasing, true);
    g.setPen(QPen(gDarkGrayC, 1));
    g.drawLine(plot.bottomLeft(), plot.bottomRight());
    g.drawLine(plot.bottomLeft(), plot.topLeft());
    QPainterPath curve(at(cone.depth[0], cone.PDD[0]));
    for (size_t i = 1; i < n; ++i)
        curve.lineTo(at(cone.depth[i], cone.PDD[i]));
    g.setPen(QPen(gBrightBlueC, 1.5));
    g.drawPath(curve);
    // The prescription depth, where the dose is given.
    if (field->calcDepth >= 0.0 && field->calcDepth <= maxDepth) {
        g.setPen(QPen(gBrightRedC, 1, Qt::DashLine));
        const double x = at(field->calcDepth, 0.0).x();
        g.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    }
}
