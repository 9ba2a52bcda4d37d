// Photon beam modifiers: the physical and dynamic wedge menus with the wedge orientation and
// the dynamic wedge's angle, the tray and miscellaneous menus and their pictures. A wedge, a
// tray and a miscellaneous item each multiply the MU by their factor.

#include "ui/main/VekWndw.h"

#include "beamdata/BeamAccessors.h"
#include "beamdata/BeamDataLoading.h"
#include "beamdata/BeamDataLookups.h"
#include "beamdata/VarianEDWClass.h"
#include "core/BeamClass.h"
#include "core/EditFlags.h"
#include "core/ModifierClass.h"
#include "core/PatientState.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "core/TreatmentUnitsState.h"
#include "document/CurrentSelection.h"
#include "document/FieldClass.h"
#include "document/SetupClass.h"
#include "dosimetry/FieldRules.h"
#include "platform/MessageGateway.h"
#include "ui/kit/Canvas.h"
#include "ui/kit/ControlFill.h"
#include "ui/main/ModifierMenus.h"

#include <QPainter>
#include <QPointer>
#include <QTimer>

namespace {

bool ShowAltNames()
{
    return gPrefs && gPrefs->showAltNames;
}

void Fill(PopupMenu *menu, const MenuRows &rows)
{
    FillMenu(menu, rows.rows, rows.selected);
}

// The modifier a chosen row stands for, or null for "none"; `chosen` is false for a row that
// shows a missing stored name (nothing was chosen).
std::shared_ptr<ModifierClass> ChosenModifier(const MenuRows &rows, int row, bool &chosen)
{
    chosen = row >= 0 && row < rows.namedRows;
    if (!chosen || !gSetup || !gSetup->pBeam)
        return nullptr;
    const int32_t i = rows.item[size_t(row)];
    const auto &modifiers = gSetup->pBeam->modifiers;
    return i >= 0 && size_t(i) < modifiers.size() ? modifiers[size_t(i)] : nullptr;
}

// Draws a tray or miscellaneous modifier's picture from the beam data's pictures folder,
// scaled to fit the canvas with its proportions kept and centred; nothing when the field names
// no such modifier or the picture cannot be read.
void DrawModifierPicture(QPainter &g, const QSize &size, const std::shared_ptr<BeamClass> &beam,
                         int32_t i)
{
    if (!beam || i < 0 || size_t(i) >= beam->modifiers.size() || !beam->modifiers[size_t(i)])
        return;
    ModifierClass &m = *beam->modifiers[size_t(i)];
    if (m.pictureName.isEmpty())
        return;
    if (m.modifierPicture.isNull()) {
        const QString path = GetMachinePicturePath(m.pictureName);
        if (path.isEmpty() || !m.modifierPicture.load(path))
            return;
    }
    const QImage scaled =
        m.modifierPicture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    g.drawImage((size.width() - scaled.width()) / 2, (size.height() - scaled.height()) / 2, scaled);
}

} // namespace

void VekWndw::UpdateModifierMenus(const std::shared_ptr<SetupClass> &setup)
{
    const int page = ModalityTabPanel()->Value();
    if (page == FieldClass::kModalityPhoton) {
        UpdateTrayMenu(setup);
        UpdatePMiscMenu(setup);
        UpdateWedgeMenu(setup);
        UpdatePEDWMenu(setup);
    } else if (page == FieldClass::kModalityElectron) {
        UpdateECutoutsMenu(setup);
        UpdateEMiscMenu(setup);
    }
    UpdateBlocks(setup);
}

void VekWndw::UpdateTrayMenu(const std::shared_ptr<SetupClass> &setup)
{
    const bool ok = setup && setup->pMachine && setup->pField;
    Fill(PTraysMenu(),
         ok ? ModifierMenuRows(setup->pBeam, ModifierClass::kTray, setup->pField->trayName)
            : MenuRows());
}

void VekWndw::UpdatePMiscMenu(const std::shared_ptr<SetupClass> &setup)
{
    const bool ok = setup && setup->pMachine && setup->pField;
    Fill(PMiscMenu(),
         ok ? ModifierMenuRows(setup->pBeam, ModifierClass::kMisc, setup->pField->miscName)
            : MenuRows());
}

void VekWndw::UpdateWedgeMenu(const std::shared_ptr<SetupClass> &setup)
{
    if (!setup || !setup->pField)
        return;
    const WedgeMenus menus = setup->pMachine ? WedgeMenuRows(setup->pBeam, *setup->pField,
                                                             gVarianEDW.get(), ShowAltNames())
                                             : WedgeMenus();
    Fill(PWedgeMenu(), menus.physical);
    Fill(PDynamicMenu(), menus.dynamic);
    if (menus.clash)
        QueueWedgeClashWarning(setup->pField);
    UpdateWedgeOrientationMenu(setup);
}

void VekWndw::QueueWedgeClashWarning(const std::shared_ptr<FieldClass> &field)
{
    if (m_clashWarnedField.lock() == field && m_clashWarnedName == field->wedgeName)
        return;
    m_clashWarnedField = field;
    m_clashWarnedName = field->wedgeName;
    QTimer::singleShot(0, this, [] {
        ShowMessage(QStringLiteral(
            "WARNING: The wedge you have selected matches the name of both a physical and "
            "dynamic wedge. This is not allowed. Please revise the wedge names in the data files "
            "and restart the program."));
    });
}

void VekWndw::UpdateWedgeOrientations()
{
    const auto beam = gSetup ? gSetup->pBeam : nullptr;
    const QStringList rows{GetWedgeX1name(beam), GetWedgeX2name(beam), GetWedgeY1name(beam),
                           GetWedgeY2name(beam)};
    PopupMenu *menu = PWedgeOrientationMenu();
    bool same = menu->count() == rows.size();
    for (int k = 0; same && k < rows.size(); ++k)
        same = menu->itemText(k) == rows[k];
    if (!same)
        FillMenu(menu, rows, menu->currentIndex());
}

void VekWndw::UpdateWedgeOrientationMenu(const std::shared_ptr<SetupClass> &setup)
{
    if (!setup || !setup->pField)
        return;
    // The heel names are the beam's own: they follow the beam shown.
    UpdateWedgeOrientations();
    const int32_t o = setup->pField->wedgeOrientation;
    // A value outside 0 to 3 read from a file selects no row; it stays stored.
    ShowRow(PWedgeOrientationMenu(), o >= 0 && o < PWedgeOrientationMenu()->count() ? o : -1);
}

void VekWndw::UpdatePEDWMenu(const std::shared_ptr<SetupClass> &setup)
{
    Fill(PEDWAngleMenu(), setup && setup->pField
                              ? EDWAngleRows(setup->pBeam, *setup->pField, gVarianEDW.get())
                              : MenuRows());
}

// The two menus' rows are filled as the window opens; the window's own refresh, which runs
// right after its controls' open events, fills every other control from the model.
void VekWndw::PWedgeOrientationMenu_Open(PopupMenu *)
{
    UpdateSetup();
    UpdateWedgeOrientationMenu(gSetup);
}

void VekWndw::PEDWAngleMenu_Open(PopupMenu *)
{
    UpdateSetup();
    UpdatePEDWMenu(gSetup);
}

void VekWndw::PWedgeMenu_Change(PopupMenu *control)
{
    if (!TakeFlag(gWedgeDirty))
        return;
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field) || !gSetup)
        return;
    const WedgeMenus menus = WedgeMenuRows(gSetup->pBeam, *field, gVarianEDW.get(), ShowAltNames());
    bool chosen = false;
    const auto wedge = ChosenModifier(menus.physical, control->currentIndex(), chosen);
    if (!chosen)
        return; // the row of a missing stored wedge
    // The wedge's own name, never the row text with its alternate names.
    field->wedgeName = wedge ? wedge->name : QStringLiteral("none");
    MarkFieldEdited(field, {"wedgeName"});
    gMachinePictureDirty = true;
    RefreshFromModel();
}

void VekWndw::PDynamicMenu_Change(PopupMenu *control)
{
    if (!TakeFlag(gWedgeDirty))
        return;
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field))
        return;
    const int row = control->currentIndex();
    if (row < 0 || row >= control->count())
        return;
    field->wedgeName = row == 0 ? QStringLiteral("none") : control->itemText(row);
    // The dynamic wedge moves a Y jaw: its orientation is along Y.
    if (field->wedgeOrientation < 2)
        field->wedgeOrientation = 2;
    MarkFieldEdited(field, {"wedgeName"});
    gMachinePictureDirty = true;
    RefreshFromModel();
}

void VekWndw::PEDWAngleMenu_Change(PopupMenu *control)
{
    if (!TakeFlag(EDWAngleDirty))
        return;
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field))
        return;
    const int row = control->currentIndex();
    if (row < 0)
        return;
    field->EDWAngle = row == 0 ? QStringLiteral("none") : control->itemText(row);
    if (field->wedgeOrientation < 2)
        field->wedgeOrientation = 2;
    MarkFieldEdited(field, {"EDWAngle"});
    gMachinePictureDirty = true;
    RefreshFromModel();
}

void VekWndw::PWedgeOrientationMenu_Change(PopupMenu *control)
{
    if (!TakeFlag(gWedgeOrientationDirty))
        return;
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field))
        return;
    const int row = control->currentIndex();
    if (row < 0 || row > 3)
        return;
    field->wedgeOrientation = row;
    // The wedge's heel moves the dose distribution: the dose matrix is out of date too.
    MarkFieldEdited(field, {"wedgeOrientation"});
    gMachinePictureDirty = true;
    RefreshFromModel();
}

void VekWndw::PTraysMenu_Change(PopupMenu *control)
{
    if (!TakeFlag(gTrayDirty))
        return;
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field) || !gSetup)
        return;
    bool chosen = false;
    const auto tray =
        ChosenModifier(ModifierMenuRows(gSetup->pBeam, ModifierClass::kTray, field->trayName),
                       control->currentIndex(), chosen);
    if (!chosen)
        return;
    field->trayName = tray ? tray->name : QStringLiteral("none");
    MarkFieldEdited(field, {"trayName"});
    gMachinePictureDirty = true;
    RefreshFromModel();
}

void VekWndw::PMiscMenu_Change(PopupMenu *control)
{
    if (!TakeFlag(gMiscDirty))
        return;
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field) || !gSetup)
        return;
    bool chosen = false;
    const auto misc =
        ChosenModifier(ModifierMenuRows(gSetup->pBeam, ModifierClass::kMisc, field->miscName),
                       control->currentIndex(), chosen);
    if (!chosen)
        return;
    field->miscName = misc ? misc->name : QStringLiteral("none");
    MarkFieldEdited(field, {"miscName"});
    gMachinePictureDirty = true;
    RefreshFromModel();
}

void VekWndw::PTrayPicture_Paint(Canvas *control, QPainter &g, const QRegion &)
{
    if (gSetup && gSetup->pBeam && gSetup->pField)
        DrawModifierPicture(g, control->size(), gSetup->pBeam,
                            GetTrayIndex(gSetup->pBeam, gSetup->pField->trayName));
}

void VekWndw::PMiscPicture_Paint(Canvas *control, QPainter &g, const QRegion &)
{
    if (gSetup && gSetup->pBeam && gSetup->pField)
        DrawModifierPicture(g, control->size(), gSetup->pBeam,
                            GetMiscIndex(gSetup->pBeam, gSetup->pField->miscName));
}
