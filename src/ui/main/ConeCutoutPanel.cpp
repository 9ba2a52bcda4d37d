// Electron modifiers: the standard cutouts of the beam (a measured output factor, and a shape
// the field's block takes), the electron miscellaneous modifiers, and the depth-dose thumbnail
// of the field's cone.

#include "ui/main/VekWndw.h"

#include "beamdata/BeamDataLookups.h"
#include "blocks/BlockGeometry.h"
#include "core/BeamClass.h"
#include "core/ConeClass.h"
#include "core/EditFlags.h"
#include "core/ModifierClass.h"
#include "core/PatientState.h"
#include "document/BlockClass.h"
#include "document/CurrentSelection.h"
#include "document/FieldClass.h"
#include "document/SetupClass.h"
#include "dosimetry/FieldRules.h"
#include "ui/kit/Canvas.h"
#include "ui/kit/ControlFill.h"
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

bool VekWndw::ApplyCutout(const std::shared_ptr<SetupClass> &setup)
{
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field) || !setup || !setup->pBeam)
        return false;
    const auto &beam = setup->pBeam;
    const int32_t i = GetCutoutIndex(beam, field->cutoutName);
    if (i < 0 || size_t(i) >= beam->modifiers.size() || !beam->modifiers[size_t(i)])
        return false;
    const ModifierClass cutout = *beam->modifiers[size_t(i)];
    if (cutout.key.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0)
        return false;
    // The cone the cutout is made for, when its name names one: its jaws go with it.
    const int32_t k = FindCutoutCone(beam, cutout.name);
    if (k >= 0 && beam->cone[size_t(k)]->name != field->coneName)
        field->coneName = beam->cone[size_t(k)]->name;
    const CutoutShape shape = CutoutShapeOfKey(cutout.key);
    if (shape == CutoutShape::None || !field->block)
        return false;
    BlockClass &block = *field->block;
    block.enable = true;
    block.ovalX = cutout.width;  // cm at the isocentre
    block.ovalY = cutout.length; // cm at the isocentre
    BuildCutoutBlock(block, shape);
    field->bufferDirty = true;
    return true;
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
    QStringList set{"cutoutName"};
    // No cutout: no cutout shape either, whatever made the block.
    if (name == QLatin1String("none") && field->block) {
        field->block->Clear();
        set << BlockClass::ClearedKeys();
    }
    // The cutout's shape is the block: its outline and size are the user's choice.
    if (ApplyCutout(gSetup))
        set << BlockClass::ClearedKeys() << "block.ovalX"
            << "block.ovalY";
    MarkFieldEdited(field, set);
    RefreshFromModel();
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
    MarkFieldEdited(field, {"miscName"});
    gMachinePictureDirty = true;
    RefreshFromModel();
}
