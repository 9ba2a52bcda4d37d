// Treatment unit, modality and energy: the unit menu, the Photon/Electron tab panel and the two
// energy menus. Menus find the stored names with the look-ups the calculation uses, and a name
// the beam data lack stays stored and is shown as missing.

#include "ui/main/VekWndw.h"

#include "beamdata/BeamAccessors.h"
#include "beamdata/BeamDataLookups.h"
#include "core/BeamClass.h"
#include "core/ConeClass.h"
#include "core/EditFlags.h"
#include "core/MachineClass.h"
#include "core/PatientState.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "core/TreatmentUnitsState.h"
#include "document/BlockClass.h"
#include "document/CurrentSelection.h"
#include "document/FieldClass.h"
#include "document/FieldInvalidation.h"
#include "document/SetupClass.h"
#include "dosimetry/FieldRules.h"
#include "platform/MessageGateway.h"
#include "present/SetupPicture.h"
#include "printing/SheetPictures.h"
#include "ui/kit/Canvas.h"
#include "ui/kit/ControlFill.h"

namespace {

// The rows of an energy menu: "none", then the unit's beams of modality m. `selected` is the
// row of the field's stored beam, a missing row added at the end when the unit lacks it.
QStringList EnergyRows(const std::shared_ptr<MachineClass> &machine, const QString &stored, int m,
                       int &selected)
{
    QStringList rows{QStringLiteral("none")};
    selected = 0;
    const int32_t found = machine ? GetBeamIndex(machine, stored) : -1;
    if (machine)
        for (const auto &beam : machine->beam)
            if (beam && beam->modality == m) {
                rows << beam->name;
                if (found >= 0 && beam->index == found)
                    selected = int(rows.size()) - 1;
            }
    if (selected == 0 && !IsNoneName(stored)) {
        rows << MissingRow(stored);
        selected = int(rows.size()) - 1;
    }
    return rows;
}

// The name a chosen menu row stands for; empty for a row that shows a missing stored name.
QString ChosenName(PopupMenu *menu, int rowsBeforeMissing)
{
    const int row = menu->currentIndex();
    if (row < 0 || row >= rowsBeforeMissing)
        return QString();
    return menu->currentText();
}

// Rows of the energy menu that name a beam (the missing row excluded).
int NamedRows(PopupMenu *menu)
{
    const int count = menu->count();
    return count > 0 && menu->itemText(count - 1).endsWith(QLatin1String(" (missing)")) ? count - 1
                                                                                        : count;
}

} // namespace

void VekWndw::UpdateLinacMenu(const std::shared_ptr<SetupClass> &setup)
{
    QStringList rows{QStringLiteral("none")};
    int selected = 0;
    if (setup && setup->pField) {
        const QString &stored = setup->pField->machineName;
        const int32_t found = GetMachineIndex(gMachines, stored);
        for (size_t k = 0; k < gMachines.size(); ++k) {
            const auto &unit = gMachines[k];
            QString text = unit ? unit->name : QString();
            if (unit && gPrefs && gPrefs->showAltNames)
                for (const QString &alt : unit->altNames)
                    text += QLatin1Char(',') + alt;
            rows << text;
            if (int32_t(k) == found)
                selected = int(k) + 1;
        }
        if (found < 0 && !IsNoneName(stored)) {
            rows << MissingRow(stored);
            selected = int(rows.size()) - 1;
        }
    }
    FillMenu(LinacMenu(), rows, selected);
}

void VekWndw::UpdateEnergyMenus(const std::shared_ptr<SetupClass> &setup)
{
    const int page = ModalityTabPanel()->Value();
    if (page == FieldClass::kModalityPhoton)
        UpdatePEnergyMenu(setup);
    else if (page == FieldClass::kModalityElectron) {
        UpdateEEnergyMenu(setup);
        UpdateEConeMenu(setup);
    }
}

void VekWndw::UpdatePEnergyMenu(const std::shared_ptr<SetupClass> &setup)
{
    int selected = 0;
    QStringList rows{QStringLiteral("none")};
    if (setup && setup->pField && setup->pMachine)
        rows = EnergyRows(setup->pMachine, setup->pField->beamName[0], 0, selected);
    FillMenu(PEnergyMenu(), rows, selected);
    // The unit's picture is the beam's, read by its name.
    const auto &beam = setup ? setup->pBeam : nullptr;
    MarkWhenChanged(PEnergyPicture(), m_energyPictureLook,
                    CanvasLook{beam, beam ? beam->machinePictureName : QString(), 0, QRect()});
}

void VekWndw::UpdateEEnergyMenu(const std::shared_ptr<SetupClass> &setup)
{
    int selected = 0;
    QStringList rows{QStringLiteral("none")};
    if (setup && setup->pField && setup->pMachine)
        rows = EnergyRows(setup->pMachine, setup->pField->beamName[1], 1, selected);
    FillMenu(EEnergyMenu(), rows, selected);
}

void VekWndw::PEnergyPicture_Paint(Canvas *control, QPainter &g, const QRegion &)
{
    // The clinic's picture of the unit, read again at every paint so a replaced file shows.
    DrawMachinePicture(g, control->size(), gSetup);
}

void VekWndw::UpdateLinacPicture(const std::shared_ptr<SetupClass> &setup, int32_t page)
{
    // The set-up picture is drawn again only after a change that shows in it; the canvas is
    // marked when it was.
    const bool redrawn = gMachinePictureDirty;
    DrawLinacPicture(setup, page);
    if (redrawn)
        LinacCanvas()->update();
}

void VekWndw::LinacMenu_Change(PopupMenu *control)
{
    if (!TakeFlag(gMachineDirty))
        return;
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field))
        return;
    const int row = control->currentIndex();
    if (row < 0 || row > int(gMachines.size()))
        return; // the row of a missing stored unit: nothing was chosen
    const auto unit = row == 0 ? nullptr : gMachines[size_t(row - 1)];
    const QString name = unit ? unit->name : QStringLiteral("none");
    if (field->machineName == name)
        return;
    // A unit chosen where the file lost the field's unit sets that name alone: the beam and
    // the modality stay as the file gave them.
    const bool settlesLostUnit = field->lostKeys.Contains(u"machineName");
    field->machineName = name;
    // A unit chosen by the user brings its own beam: the field's beam of this modality when
    // the unit has one of that name, else the unit's first beam of the modality.
    const int m = field->modality == FieldClass::kModalityElectron ? 1 : 0;
    if (unit && !settlesLostUnit && GetBeamIndex(unit, field->beamName[size_t(m)]) < 0)
        for (const auto &beam : unit->beam)
            if (beam && beam->modality == m) {
                field->beamName[size_t(m)] = beam->name;
                break;
            }
    // Electrons need a linac: without a unit, or on a cobalt-60 unit, the field is a photon
    // field and the Photon page is shown.
    UpdateSetup();
    const bool photonOnly =
        !settlesLostUnit &&
        (!gSetup->pMachine || gSetup->pMachine->subType == BeamClass::kSubTypeCobalt60);
    if (photonOnly)
        SetFieldModality(*field, FieldClass::kModalityPhoton);
    MarkFieldEdited(field, {"machineName"});
    UpdateSetup();
    if (photonOnly)
        ShowPage(ModalityTabPanel(), FieldClass::kModalityPhoton);
    gMachinePictureDirty = true;
    RefreshFromModel();
}

void VekWndw::ModalityTabPanel_Change(TabPanel *control)
{
    if (!TakeFlag(gModalityDirty))
        return;
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field))
        return;
    const int page = control->Value();
    if (page != FieldClass::kModalityPhoton && page != FieldClass::kModalityElectron)
        return;
    if (page == field->modality) {
        // The page shown chosen again sets the modality as it is and changes nothing else.
        if (field->lostKeys.Contains(u"modality")) {
            MarkFieldEdited(field, {"modality"});
            RefreshFromModel();
        }
        return;
    }
    UpdateSetup();
    bool photon = page == FieldClass::kModalityPhoton;
    if (page == FieldClass::kModalityElectron) {
        if (!gSetup->pMachine) {
            photon = true;
        } else if (gSetup->pMachine->subType == BeamClass::kSubTypeCobalt60) {
            ShowMessage(QStringLiteral("Electrons are not possible on Co60 machines."));
            photon = true;
        }
        if (photon)
            ShowPage(control, 0);
    }
    // A modality the file lost, chosen, is set alone: the set-up the file gave the field stays.
    const bool settlesLostModality = field->lostKeys.Contains(u"modality");
    if (photon) {
        SetFieldModality(*field, FieldClass::kModalityPhoton);
    } else if (field->modality != FieldClass::kModalityElectron) {
        SetFieldModality(*field, FieldClass::kModalityElectron);
        if (!settlesLostModality) {
            // An electron field is set up at its SSD with its field at the isocentre. The
            // program's values, not the user's: a value among them that the file lost stays
            // lost until the user sets it.
            field->fsMode = FieldClass::kFSAtIsocenter;
            field->setupMode = FieldClass::kSetupSSD;
            // The beam found above is the one of the modality the field had before.
            field->SSD = gSetup->pBeam ? GetBeamIsocenter(gSetup->pBeam) : 100.0;
        }
    }
    MarkFieldEdited(field, {"modality"});
    gMachinePictureDirty = true;
    RefreshFromModel();
}

void VekWndw::PEnergyMenu_Change(PopupMenu *control)
{
    if (!TakeFlag(gPBeamDirty))
        return;
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field))
        return;
    const QString name = ChosenName(control, NamedRows(control));
    if (name.isEmpty() || field->beamName[0] == name)
        return;
    field->beamName[0] = name;
    MarkFieldEdited(field, {"beamName0"});
    RefreshFromModel();
}

void VekWndw::EEnergyMenu_Change(PopupMenu *control)
{
    if (!TakeFlag(gEBeamDirty))
        return;
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field))
        return;
    const QString name = ChosenName(control, NamedRows(control));
    if (name.isEmpty() || field->beamName[1] == name)
        return;
    field->beamName[1] = name;
    if (field->lostKeys.Contains(u"beamName1")) {
        // The energy the file lost, set again: the cutout the file gave stays.
        MarkFieldEdited(field, {"beamName1"});
        RefreshFromModel();
        return;
    }
    // Another electron energy takes its own cutouts: the block outline and cutout go.
    if (field->block)
        field->block->Clear();
    field->cutoutName = QStringLiteral("none");
    MarkFieldEdited(field, QStringList{"beamName1", "cutoutName"} + BlockClass::ClearedKeys());
    RefreshFromModel();
}

void VekWndw::UpdateEConeMenu(const std::shared_ptr<SetupClass> &setup)
{
    QStringList rows{QStringLiteral("none")};
    int selected = 0;
    if (setup && setup->pMachine && setup->pField && setup->pBeam &&
        setup->pBeam->modality == BeamClass::kModalityElectron) {
        const QString &stored = setup->pField->coneName;
        // The calculation's look-up, so the menu never shows a cone the MU does not use.
        const int32_t found = GetConeIndex(setup->pBeam, stored);
        for (size_t k = 0; k < setup->pBeam->cone.size(); ++k) {
            const auto &cone = setup->pBeam->cone[k];
            rows << (cone ? cone->name : QString());
            if (int32_t(k) == found)
                selected = int(rows.size()) - 1;
        }
        if (found < 0 && !IsNoneName(stored)) {
            rows << MissingRow(stored);
            selected = int(rows.size()) - 1;
        }
    }
    FillMenu(EConeMenu(), rows, selected);
}

void VekWndw::EConeMenu_Change(PopupMenu *control)
{
    if (!TakeFlag(gConeDirty))
        return;
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field))
        return;
    const QString name = ChosenName(control, NamedRows(control));
    if (name.isEmpty())
        return; // the row of a missing stored cone: nothing was chosen
    if (field->lostKeys.Contains(u"coneName")) {
        // The cone the file lost, set again: the cutout the file gave stays.
        field->coneName = name;
        MarkFieldEdited(field, {"coneName"});
        RefreshFromModel();
        return;
    }
    if (field->coneName == name)
        return; // the cone the field has: nothing changes
    field->coneName = name;
    // Another cone takes its own cutouts: the block outline and cutout go.
    if (field->block)
        field->block->Clear();
    field->cutoutName = QStringLiteral("none");
    MarkFieldEdited(field, QStringList{"coneName", "cutoutName"} + BlockClass::ClearedKeys());
    RefreshFromModel();
}
