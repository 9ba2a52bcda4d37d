#include "planimport/BeamMapping.h"

#include "beamdata/BeamDataLookups.h"
#include "beamdata/Co60Beams.h"
#include "beamdata/RatePicking.h"
#include "core/BeamClass.h"
#include "core/MachineClass.h"
#include "core/ModifierClass.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "core/TreatmentUnitsState.h"
#include "document/BlockClass.h"
#include "document/DosePointClass.h"
#include "document/FieldClass.h"
#include "document/FieldClipboard.h"
#include "document/JawLimits.h"
#include "dosimetry/FieldBinding.h"
#include "planimport/MLCOutline.h"
#include "planimport/PinnacleColors.h"
#include "planimport/PinnacleElement.h"
#include "planimport/PinnacleElementList.h"
#include "planimport/PinnacleQueries.h"
#include "platform/NumberFormat.h"
#include "platform/NumberParse.h"
#include "platform/QuotedInput.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

using Tree = std::shared_ptr<PinnacleElementList>;

bool Same(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool Mentions(const QString &text, const char *word)
{
    return text.contains(QLatin1String(word), Qt::CaseInsensitive);
}

// A plan's way of saying that the beam has no wedge; it must not read as a wedge name that
// the beam data lack.
bool NamesNoWedge(const QString &name)
{
    QString squeezed = name;
    squeezed.remove(u' ');
    return Same(squeezed, QStringLiteral("NoWedge")) || Same(squeezed, QStringLiteral("none"));
}

// A planning-system angle truncated to whole degrees, then brought into 0..359 by whole turns,
// the range a field's angle has everywhere else (a couch at -5 is the couch at 355).
int32_t WholeDegrees(double degrees)
{
    double turned = std::fmod(std::trunc(degrees), 360.0);
    if (turned < 0.0)
        turned += 360.0;
    return ToInt32(turned);
}

// A copy that shares no block, dose point or picture with the original, so mapping into it can
// never touch the field the caller still shows.
std::shared_ptr<FieldClass> CopyField(const FieldClass &source)
{
    auto copy = std::make_shared<FieldClass>(source);
    copy->block =
        source.block ? std::make_shared<BlockClass>(*source.block) : std::make_shared<BlockClass>();
    for (auto &point : copy->dosePoint) {
        if (point)
            point = std::make_shared<DosePointClass>(*point);
    }
    if (source.buffer)
        copy->buffer = std::make_shared<QImage>(*source.buffer);
    return copy;
}

// The working data of one mapping.
struct Mapping
{
    Mapping(FieldClass &target, const QString &beamLabel, const Tree &beamBlock)
        : field(target), label(beamLabel), beam(beamBlock)
    {
    }

    FieldClass &field;
    QString label; // "trial:beam", for the messages
    Tree beam;
    std::shared_ptr<MachineClass> machine;  // the unit the energy is looked up in
    std::shared_ptr<BeamClass> matchedBeam; // the unit's beam of the plan's energy
    bool irregular = false;
    bool mlc = false;
    bool bolusGiven = false; // the plan gives the bolus: a thickness, or its word for none
    // The prescription the beam names, and whether the trial holds it.
    QString rxName;
    bool rxFound = false;
    QString fault; // the first reason to refuse the beam, as "gives …"
    QStringList warnings;

    void Refuse(const QString &why)
    {
        if (fault.isEmpty())
            fault = why;
    }

    // A number read from the plan; 0 (and the beam refused) when it is not finite, since an
    // infinite depth, dose or jaw would reach the calculation as a plausible-looking field.
    double Checked(double value, const QString &key, const QString &text)
    {
        if (std::isfinite(value))
            return value;
        Refuse(QStringLiteral("gives %1 = %2, which is not a finite number")
                   .arg(key, QuoteInput(text)));
        return 0.0;
    }

    // The number of datum `key` of `list`; nothing when the datum is absent, empty or "none" (a
    // plan's word for no value). A datum is a number only when it is one as a whole, as a
    // patient file's line is: "1OO" is not 1, and a beam that gives such a datum is refused
    // rather than read as its leading digits.
    std::optional<double> Number(const Tree &list, const QString &key)
    {
        const QString text = GetStructureDatum(list, key);
        if (IsNoneName(text))
            return std::nullopt;
        double value = 0.0;
        if (!ReadWholeNumber(text, value) && std::isfinite(value)) {
            Refuse(
                QStringLiteral("gives %1 = %2, which is not a number").arg(key, QuoteInput(text)));
            return 0.0;
        }
        return Checked(value, key, text);
    }

    // The angle of datum `key` in whole degrees, 0..359 (WholeDegrees); nothing when the datum
    // is absent. A number beyond any angle (AngleFitsField: 1e300) refuses the beam, as a
    // patient file loses such a line: no direction is made of its last digits.
    std::optional<int32_t> Angle(const Tree &list, const QString &key)
    {
        const std::optional<double> degrees = Number(list, key);
        if (!degrees)
            return std::nullopt;
        if (!AngleFitsField(*degrees)) {
            Refuse(QStringLiteral("gives %1 = %2, which is no angle")
                       .arg(key, QuoteInput(GetStructureDatum(list, key))));
            return std::nullopt;
        }
        return WholeDegrees(*degrees);
    }

    std::optional<QString> Text(const Tree &list, const QString &key) const
    {
        const QString text = GetStructureDatum(list, key);
        if (text.isEmpty())
            return std::nullopt;
        return text;
    }
};

// Plan-level data: whether the plan is an irregular-point plan, and the patient's orientation.
void MapPlan(Mapping &m, const PinnaclePlanTrees &trees)
{
    if (trees.planInfo)
        m.irregular = Mentions(
            GetStructureDatum(trees.planInfo, QStringLiteral("PrimaryImageType")), "Irreg");
    if (trees.setup) {
        const bool supine =
            Mentions(GetStructureDatum(trees.setup, QStringLiteral("Position")), "supine");
        const bool head =
            Mentions(GetStructureDatum(trees.setup, QStringLiteral("Orientation")), "Head");
        m.field.patientOrientation = supine ? (head ? 0 : 2) : (head ? 1 : 3);
    }
}

// What the field holds before any beam datum, so nothing of an earlier beam stays.
void WriteDefaults(FieldClass &f)
{
    f.modality = 0;
    f.beamName.resize(std::max<size_t>(f.beamName.size(), 3)); // one name per modality
    f.beamName[0] = QStringLiteral("none");
    f.block->Clear();
    f.RxIsodoseEnable = false;
    f.SSD = 100.0;
    f.calcDepth = 0.0;
    f.physDepth = 0.0;
    f.RxDepthSync = true; // every depth the plan gives is both the physical and the TPS depth
    f.RxOffAxisX = 0.0;
    f.RxOffAxisY = 0.0;
    f.axisMode = 0;
    f.setupMode = 1;
    f.RxMode = 0;
    f.miscName = QStringLiteral("none");
    f.trayName = QStringLiteral("none");
    f.wedgeName = QStringLiteral("none");
    f.coneName = QStringLiteral("none");
    f.RxDose = 0.0;
    f.TPSMU = 0.0;
    f.TPSEnable = false;
    // What the plan does not give and would move the MU is a new field's, not the old field's:
    // the question that replaced the field said its own settings are lost. The plan's jaws are
    // at the isocentre.
    f.fsMode = FieldClass::kFSAtIsocenter;
    f.userFactor = 1.0;
    f.rateName = gPrefs ? gPrefs->defaultRate : QString();
    f.cutoutName = QStringLiteral("none");
    f.EDWAngle = QStringLiteral("none");
    f.block->effFieldMode = BlockClass::kEffFieldScatter;
    // An electron field's jaws locked to its cone are the old field's: the field rules lock the
    // jaws of an imported electron beam to its own cone.
    f.lockFieldSize = false;
}

// The dose rate of a new field, valid for the imported beam: the preferences' default when the
// beam has it, else the rate the program picks for the beam (its first, "none" for a beam
// without rates). A beam whose rates are named after the day's output takes that pick, "none",
// even where the default is today's name: its rate enters the MU as factor 1 under any name,
// and today's name would make the saved field invalid on any other day. Without the beam in the
// beam data the default stays, shown missing with the beam.
void ChooseRate(Mapping &m)
{
    const std::shared_ptr<BeamClass> &beam = m.matchedBeam;
    const QString &rate = m.field.rateName;
    // "none" asks for no rate factor, as a new field does.
    const bool defaultFits = IsNoneName(rate) || GetRateIndex(beam, rate) >= 0;
    if (!beam || (defaultFits && !RatesNamedForTheDay(beam)))
        return;
    m.field.rateName = RatePickedForBeam(beam);
}

// A field the plan prescribes no dose to would show an MU of 0 as if it were one: said at the
// import, naming the prescription the beam gives.
void CheckPrescribedDose(Mapping &m)
{
    if (m.field.RxDose > 0.0)
        return;
    QString cause;
    if (m.rxName.isEmpty())
        cause = QStringLiteral("The beam names no prescription");
    else if (!m.rxFound)
        cause = QStringLiteral("The beam names the prescription %1, which the trial does not hold")
                    .arg(QuoteInput(m.rxName));
    else
        cause = QStringLiteral("The prescription %1 gives no dose").arg(QuoteInput(m.rxName));
    m.warnings << cause + QStringLiteral(": no dose is prescribed to the field. Enter the "
                                         "prescribed dose before its MU is used.");
}

// The treatment unit named by the plan ("<unit>: <version>", the name itself may hold blanks),
// or by the field when the plan names none. A unit the beam data lack is stored all the same and
// named in a warning: the check must never run on another unit than the plan's.
void MapUnit(Mapping &m)
{
    FieldClass &f = m.field;
    QString name = GetStructureDatum(m.beam, QStringLiteral("MachineNameAndVersion"));
    // The name runs up to the colon before the version; a value without one is all name.
    name = name.section(u':', 0, 0).trimmed();
    const bool planNamesUnit = !name.isEmpty();
    if (planNamesUnit)
        f.machineName = name;
    else
        name = f.machineName;
    const int32_t i = GetMachineIndex(gMachines, name);
    if (i >= 0 && size_t(i) < gMachines.size() && gMachines[size_t(i)]) {
        m.machine = gMachines[size_t(i)];
        if (planNamesUnit) { // the unit's own name, also when an alternate name matched
            f.machineName = m.machine->name;
            f.pMachine = m.machine;
        }
        return;
    }
    f.pMachine.reset();
    m.warnings << QStringLiteral("The beam data hold no treatment unit named \"") +
                      QuoteInput(name) + QStringLiteral("\".");
}

// Beam selection and identity: label, prescription, prescription point, SSD, unit, modality,
// energy, MLC and bolus.
void MapIdentity(Mapping &m, const std::vector<PinnacleRx> &prescriptions, const QString &trialName,
                 const QString &beamName)
{
    FieldClass &f = m.field;
    f.fieldLabel = trialName + QStringLiteral(":") + beamName;

    const QString rxName = GetStructureDatum(m.beam, QStringLiteral("PrescriptionName"));
    m.rxName = rxName;
    for (const PinnacleRx &rx : prescriptions) {
        if (!Same(rx.name, rxName))
            continue;
        m.rxFound = true;
        f.RxDose =
            m.Checked(rx.RxDose, QStringLiteral("PrescriptionDose"), QString::number(rx.RxDose));
        f.RxIsodose = m.Checked(rx.RxPercent, QStringLiteral("PrescriptionPercent"),
                                QString::number(rx.RxPercent));
        if (f.RxIsodose != 100.0)
            f.RxIsodoseEnable = true;
        break;
    }

    if (m.Number(m.beam, QStringLiteral("UsePoiForPrescriptionPoint")).value_or(0.0) > 0.0) {
        if (const auto depth = m.Number(m.beam, QStringLiteral("PrescriptionPointDepth"))) {
            f.calcDepth = *depth;
            f.physDepth = *depth;
            f.RxDepthSync = true;
        }
        // An offset of 0 leaves the point on that axis; each sign is kept as the plan gives it.
        if (const auto x = m.Number(m.beam, QStringLiteral("PrescriptionPointXOffset"));
            x && *x != 0.0) {
            f.RxOffAxisX = *x;
            f.axisMode = 1;
        }
        if (const auto y = m.Number(m.beam, QStringLiteral("PrescriptionPointYOffset"));
            y && *y != 0.0) {
            f.RxOffAxisY = *y;
            f.axisMode = 1;
        }
    }
    if (const auto ssd = m.Number(m.beam, QStringLiteral("SSD")))
        f.SSD = *ssd;

    MapUnit(m);

    const int32_t modality =
        GetPinnacleModality(GetStructureDatum(m.beam, QStringLiteral("Modality")));
    if (modality >= 0)
        f.modality = modality;

    if (const auto energy = m.Text(m.beam, QStringLiteral("MachineEnergyName"))) {
        const int32_t i = GetBeamIndex(m.machine, *energy);
        if (i >= 0 && size_t(i) < m.machine->beam.size() && m.machine->beam[size_t(i)]) {
            m.matchedBeam = m.machine->beam[size_t(i)];
            f.beamName[size_t(f.modality)] = m.matchedBeam->name;
        } else {
            f.beamName[size_t(f.modality)] = *energy;
            // Without the unit the beam cannot be looked up; the unit's warning says why.
            if (m.machine)
                m.warnings << QStringLiteral("Tarsel can't find a beam named ") +
                                  QuoteInput(*energy);
        }
    }

    m.mlc = m.Number(m.beam, QStringLiteral("UseMLC")).value_or(0.0) > 0.0;
    if (m.mlc)
        f.block->enable = true;

    f.bolus = 0.0;
    if (const Tree bolus = GetPinnacleStructure(m.beam, QStringLiteral("Bolus"))) {
        if (Same(GetStructureDatum(bolus, QStringLiteral("Type")), QStringLiteral("No bolus"))) {
            m.bolusGiven = true;
        } else if (const auto thickness = m.Number(bolus, QStringLiteral("Thickness"))) {
            f.bolus = *thickness;
            m.bolusGiven = true;
        }
    }
}

// The plan's irregular points become the field's dose points (irregular plans only); the old
// points go in every case. A point the plan gives no depth or SSD takes the field's own as the
// mapping has set them so far.
void MapIrregularPoints(Mapping &m)
{
    FieldClass &f = m.field;
    f.dosePoint.clear();
    f.numDosePoints = 0;
    f.dosePointIndex = -1;
    if (!m.irregular)
        return;
    const Tree list = GetPinnacleStructure(m.beam, QStringLiteral("IrregPointList"));
    if (!list)
        return;
    // Points are blocks; an "IrregPoint" that is a plain value holds no point and is passed over.
    const auto isPoint = [](const std::shared_ptr<PinnacleElement> &e) {
        return e && e->container && Same(e->tag, QStringLiteral("IrregPoint"));
    };
    if (std::count_if(list->item.begin(), list->item.end(), isPoint) > FieldClass::kMaxDosePoints) {
        m.Refuse(
            QStringLiteral("has more than %1 irregular points").arg(FieldClass::kMaxDosePoints));
        return;
    }
    for (const auto &element : list->item) {
        if (!isPoint(element))
            continue;
        const Tree keys = element->container;
        auto point = std::make_shared<DosePointClass>();
        f.dosePoint.push_back(point);
        const int32_t n = int32_t(f.dosePoint.size()) - 1;
        f.numDosePoints = n + 1;
        f.dosePointIndex = n;
        point->Init(n);
        point->calcDepth = f.calcDepth;
        point->physDepth = f.physDepth;
        point->SSD = f.SSD;
        if (const auto name = m.Text(keys, QStringLiteral("Name")))
            point->name = *name;
        if (const auto x = m.Number(keys, QStringLiteral("XCoord")))
            point->x = *x;
        // The plan's y grows the other way from a dose point's.
        if (const auto y = m.Number(keys, QStringLiteral("YCoord")))
            point->y = -*y;
        if (const auto depth = m.Number(keys, QStringLiteral("Depth"))) {
            point->calcDepth = *depth;
            point->physDepth = *depth;
        }
        if (const auto ssd = m.Number(keys, QStringLiteral("SSD")))
            point->SSD = *ssd;
        point->rgb = GetPinnacleColor(GetStructureDatum(keys, QStringLiteral("Color")));
    }
}

// The planning system's MU and where it prescribes: the MU-information block, then (irregular
// plans) the named prescription point among the dose points, then an electron applicator.
void MapMonitorUnits(Mapping &m)
{
    FieldClass &f = m.field;
    if (m.Number(m.beam, QStringLiteral("MonitorUnitsValid")).value_or(0.0) != 0.0)
        f.TPSMU = m.Number(m.beam, QStringLiteral("MonitorUnitsApproximate")).value_or(0.0);
    // A field that holds the planning system's MU compares with it, as one whose MU the user
    // typed does: the main window's TPS box and the sheet show the comparison.
    f.TPSEnable = f.TPSMU > 0.0;

    if (const Tree info = GetPinnacleStructure(m.beam, QStringLiteral("MonitorUnitInfo"))) {
        if (const auto depth = m.Number(info, QStringLiteral("PrescriptionPointDepth"))) {
            f.calcDepth = *depth;
            f.physDepth = *depth;
            f.RxDepthSync = true;
        }
        if (const auto ssd = m.Number(info, QStringLiteral("SSDToActualPoint")))
            f.SSD = *ssd;
        if (const auto dose = m.Number(info, QStringLiteral("PrescriptionDose"));
            dose && *dose > 0.0)
            f.RxDose = *dose;
    }

    if (m.irregular) {
        f.RxIsodose = 100.0;
        f.RxIsodoseEnable = false;
        QString name = GetStructureDatum(m.beam, QStringLiteral("IrregPrescriptionPointName"));
        if (name.isEmpty() && !f.dosePoint.empty() && f.dosePoint.front())
            name = f.dosePoint.front()->name;
        if (!name.isEmpty()) {
            // A zero or negative dose would give no MU or a negative one; it is not a dose.
            const auto dose = m.Number(m.beam, QStringLiteral("IrregPointPrescriptionDose"));
            for (const auto &point : f.dosePoint) {
                if (!point || !Same(point->name, name))
                    continue; // with two points of the name, the last one stands
                f.SSD = point->SSD;
                f.calcDepth = point->calcDepth;
                f.physDepth = point->physDepth;
                f.RxDepthSync = true;
                f.axisMode = 1;
                f.RxOffAxisX = point->x;
                f.RxOffAxisY = point->y;
                if (dose && *dose > 0.0)
                    f.RxDose = *dose;
            }
        }
    }

    if (f.modality == 1) {
        if (const auto cone = m.Text(m.beam, QStringLiteral("ElectronApplicatorName")))
            f.coneName = *cone;
    }
}

// The wedge of the first control point: the dynamic wedge by its name, a physical wedge by
// the matched beam's name for it, its orientation and angle.
void MapWedge(Mapping &m, const Tree &wedge)
{
    FieldClass &f = m.field;
    if (const auto name = m.Text(wedge, QStringLiteral("WedgeName"))) {
        if (Mentions(*name, "EDW")) {
            f.wedgeName = QStringLiteral("VarianEDW");
        } else if (NamesNoWedge(*name)) {
            f.wedgeName = QStringLiteral("none");
        } else if (!m.matchedBeam) {
            // No beam to look in: the missing beam already makes the MU invalid.
            f.wedgeName = *name;
        } else {
            const int32_t i = GetWedgeIndex(m.matchedBeam, *name);
            const auto &modifiers = m.matchedBeam->modifiers;
            if (i >= 0 && size_t(i) < modifiers.size() && modifiers[size_t(i)]) {
                f.wedgeName = modifiers[size_t(i)]->name;
            } else {
                // Kept as named, so the field shows it missing and its MU is invalid: an open
                // field's MU for a wedged beam would be off by the wedge factor.
                f.wedgeName = *name;
                m.warnings << QStringLiteral("The beam's data hold no wedge named \"") +
                                  QuoteInput(*name) + QStringLiteral("\".");
            }
        }
    }
    if (const auto orientation = m.Text(wedge, QStringLiteral("Orientation"))) {
        // Each test on its own, so a later match wins.
        if (Mentions(*orientation, "RightToLeft"))
            f.wedgeOrientation = 1;
        if (Mentions(*orientation, "LeftToRight"))
            f.wedgeOrientation = 0;
        if (Mentions(*orientation, "TopToBottom"))
            f.wedgeOrientation = 3;
        if (Mentions(*orientation, "BottomToTop"))
            f.wedgeOrientation = 2;
    }
    if (const auto angle = m.Text(wedge, QStringLiteral("Angle")))
        f.EDWAngle = *angle;
}

// The leaf positions and row-label centres of the first control point. False when the control
// point has no leaf positions at all (then no outline is built).
bool ReadMLCLeafData(Mapping &m, const Tree &controlPoint, MLCLeafData &data)
{
    const Tree leaves = GetPinnacleStructure(controlPoint, QStringLiteral("MLCLeafPositions"));
    if (!leaves)
        return false;
    data.leafPairCount = 60;
    const Tree raw = GetPinnacleStructure(leaves, QStringLiteral("RawData"));
    const QString count = GetStructureDatum(raw, QStringLiteral("NumberOfPoints"));
    if (!count.isEmpty()) {
        const double pairs = Val(count);
        // The count sizes the leaf lists: anything but a whole count the lists can hold is a
        // damaged plan, not a collimator.
        if (!(pairs >= 0.0 && pairs <= MLCLeafData::kMaxLeafPairs && pairs == std::trunc(pairs))) {
            m.Refuse(QStringLiteral("gives NumberOfPoints = %1; a leaf-pair count must be a "
                                    "whole number from 0 to %2")
                         .arg(count)
                         .arg(MLCLeafData::kMaxLeafPairs));
            return false;
        }
        data.leafPairCount = int32_t(pairs);
    }
    data.Resize();
    const int32_t n = data.leafPairCount;

    if (const Tree points = GetPinnacleStructure(raw, QStringLiteral("Points[]"))) {
        for (int32_t k = 0; k < n; ++k) {
            const QStringList pieces = GetStructureIndexedDatum(points, k).split(u',');
            const QString key = QStringLiteral("Points[] row %1").arg(k + 1);
            if (pieces.size() >= 1)
                data.leftLeafPositions[size_t(k) + 1] = m.Checked(Val(pieces[0]), key, pieces[0]);
            if (pieces.size() >= 2)
                data.rightLeafPositions[size_t(k) + 1] = m.Checked(Val(pieces[1]), key, pieces[1]);
        }
    }

    const Tree labels = GetPinnacleStructure(leaves, QStringLiteral("RowLabelList"));
    data.hasRowLabels = labels != nullptr;
    if (!labels)
        return true;
    for (int32_t k = 0; k < n; ++k) {
        const Tree label = GetPinnacleStructure(labels, QStringLiteral("#") + QString::number(k));
        if (!label)
            continue;
        // "Y = -19.5 cm": the number after the last "=".
        QString text = GetStructureDatum(label, QStringLiteral("String"));
        text = text.remove(QStringLiteral("cm")).trimmed();
        const QString number = text.section(u'=', -1);
        data.leafCenters[size_t(k) + 1] =
            m.Checked(Val(number), QStringLiteral("RowLabelList #%1").arg(k), number);
    }
    return true;
}

// The first control point: angles, jaws, wedge, and the MLC shape when the beam uses the MLC.
void MapControlPoint(Mapping &m)
{
    FieldClass &f = m.field;
    const Tree manager = GetPinnacleStructure(m.beam, QStringLiteral("CPManager"));
    const Tree list = GetPinnacleStructure(manager, QStringLiteral("ControlPointList"));
    const Tree point = GetPinnacleStructure(list, QStringLiteral("#0"));
    if (!point)
        return;

    if (const auto gantry = m.Angle(point, QStringLiteral("Gantry")))
        f.gantryAngle = *gantry;
    if (const auto couch = m.Angle(point, QStringLiteral("Couch")))
        f.tableAngle = *couch;
    if (const auto collimator = m.Angle(point, QStringLiteral("Collimator")))
        f.collimatorAngle = *collimator;

    // Stored as written, at the isocentre, not through the setters (no partner jaw copied).
    if (const auto left = m.Number(point, QStringLiteral("LeftJawPosition")))
        f.X1 = *left;
    if (const auto right = m.Number(point, QStringLiteral("RightJawPosition")))
        f.X2 = *right;
    if (const auto top = m.Number(point, QStringLiteral("TopJawPosition")))
        f.Y2 = *top;
    if (const auto bottom = m.Number(point, QStringLiteral("BottomJawPosition")))
        f.Y1 = *bottom;
    if (f.X1 == f.X2 && f.Y1 == f.Y2) {
        const double x = 0.5 * (f.X1 + f.X2);
        const double y = 0.5 * (f.Y2 + f.Y1);
        f.jawsMode = 0;
        f.SetX1(x);
        f.SetY2(y);
    } else {
        f.jawsMode = 1;
    }
    // A plan's jaw beyond the unit's limits is held there, as a typed or read jaw is, and said:
    // the MU of a field the unit cannot give checks nothing.
    m.warnings << HoldJawsInLimits(f, m.matchedBeam, QStringLiteral("planned"), QStringList());

    if (const Tree wedge = GetPinnacleStructure(point, QStringLiteral("WedgeContext")))
        MapWedge(m, wedge);

    if (!m.mlc)
        return;
    f.block->enable = true;
    MLCLeafData leaves;
    if (!ReadMLCLeafData(m, point, leaves) || !m.fault.isEmpty() || !leaves.hasRowLabels)
        return;
    const QString warning = BuildMLCOutline(leaves, *f.block, m.label);
    if (!warning.isEmpty())
        m.warnings << warning;
}

// The beam a field's names bind it to among the loaded units, by the binding the calculation
// uses (ValidateFieldBeam), or null.
std::shared_ptr<BeamClass> BeamOfField(const FieldClass &f)
{
    const auto names = std::make_shared<FieldClass>();
    names->modality = f.modality;
    names->machineName = f.machineName;
    names->beamName = f.beamName;
    ValidateFieldBeam(names);
    return names->pBeam;
}

// The factor of entry k of a beam's list (rates or modifiers); 1 for an empty entry.
template <typename Entries> double FactorOf(const Entries &entries, size_t k)
{
    return k < entries.size() && entries[k] ? entries[k]->factor : 1.0;
}

// Whether the named setting moved the MU of the field it belongs to, on that field's beam: a
// name the beam has moved it by its factor unless that factor is 1; a name the beam lacks, or
// any name of a field whose beam is not loaded, made the MU invalid, which moves it too.
// "none" moves nothing.
template <typename Factor>
bool NameMovedMU(const QString &name, const std::shared_ptr<BeamClass> &beam, int32_t index,
                 Factor factor)
{
    if (IsNoneName(name))
        return false;
    if (!beam || index < 0)
        return true;
    return factor(size_t(index)) != 1.0;
}

BeamMapping Refused(const QString &why)
{
    BeamMapping result;
    result.refusal = why + QStringLiteral(" The field was not changed.");
    return result;
}

} // namespace

QStringList ImportResetNotes(const FieldClass &old, const FieldClass &imported, bool planGivesBolus)
{
    QStringList notes;
    // A field nobody set anything on held no calculation of anyone's: what it held is what a
    // new field holds, and nothing of it is the user's to be told about.
    if (old.virgin)
        return notes;
    const auto note = [&notes](const QString &setting, const QString &before, const QString &now) {
        notes << QStringLiteral("The field's %1 was %2; the imported field has %3, as the plan "
                                "does not give it.")
                     .arg(setting, before, now);
    };
    // An empty name is "none" too: both ask for no factor.
    const auto quoted = [](const QString &name) {
        return QStringLiteral("\"%1\"").arg(IsNoneName(name) ? QStringLiteral("none") : name);
    };
    const auto differ = [](const QString &a, const QString &b) {
        return a != b && !(IsNoneName(a) && IsNoneName(b));
    };
    const std::shared_ptr<BeamClass> oldBeam = BeamOfField(old);
    if (old.userFactor != imported.userFactor)
        note(QStringLiteral("user factor"), FormatNumber(old.userFactor, QStringLiteral("0.0##")),
             FormatNumber(imported.userFactor, QStringLiteral("0.0##")));
    if (old.fsMode != imported.fsMode) {
        const auto plane = [](const FieldClass &f) {
            if (f.fsMode == FieldClass::kFSAtIsocenter)
                return QStringLiteral("jaws at the isocentre");
            if (f.fsMode == FieldClass::kFSAtSSD)
                return QStringLiteral("jaws at the skin");
            return QStringLiteral("jaws at %1 cm from the source")
                .arg(FormatNumber(f.fsDistance, QStringLiteral("0.0#")));
        };
        note(QStringLiteral("plane of the jaws"), plane(old), plane(imported));
    }
    // A rate named after the day's output enters the MU as factor 1 under any name: only a name.
    if (differ(old.rateName, imported.rateName) && !RatesNamedForTheDay(oldBeam) &&
        NameMovedMU(old.rateName, oldBeam, GetRateIndex(oldBeam, old.rateName),
                    [&oldBeam](size_t k) { return FactorOf(oldBeam->rate, k); }))
        note(QStringLiteral("dose rate"), quoted(old.rateName), quoted(imported.rateName));
    const auto modifierFactor = [&oldBeam](size_t k) { return FactorOf(oldBeam->modifiers, k); };
    // An electron field takes no tray: its tray moved no MU.
    if (old.modality == FieldClass::kModalityPhoton && differ(old.trayName, imported.trayName) &&
        NameMovedMU(old.trayName, oldBeam, GetTrayIndex(oldBeam, old.trayName), modifierFactor))
        note(QStringLiteral("tray"), quoted(old.trayName), quoted(imported.trayName));
    if (differ(old.miscName, imported.miscName) &&
        NameMovedMU(old.miscName, oldBeam, GetMiscIndex(oldBeam, old.miscName), modifierFactor))
        note(QStringLiteral("miscellaneous modifier"), quoted(old.miscName),
             quoted(imported.miscName));
    // Bolus is tissue on the beam's way: any thickness moves the MU.
    if (!planGivesBolus && old.bolus != imported.bolus) {
        const auto bolus = [](double cm) {
            return cm == 0.0 ? QStringLiteral("no bolus")
                             : FormatNumber(cm, QStringLiteral("0.0#")) + QStringLiteral(" cm");
        };
        note(QStringLiteral("bolus"), bolus(old.bolus), bolus(imported.bolus));
    }
    // Only an electron field's MU takes its cutout's factor.
    if (imported.modality == FieldClass::kModalityElectron &&
        old.modality == FieldClass::kModalityElectron && IsNoneName(imported.cutoutName) &&
        NameMovedMU(old.cutoutName, oldBeam, GetCutoutIndex(oldBeam, old.cutoutName),
                    modifierFactor))
        note(QStringLiteral("cutout"), quoted(old.cutoutName), quoted(imported.cutoutName));
    // The mode is the photon road's way of counting the block: without a counted block it moved
    // no MU.
    if (old.modality == FieldClass::kModalityPhoton && old.block && old.block->enable &&
        imported.block && old.block->effFieldMode != imported.block->effFieldMode) {
        const auto mode = [](const BlockClass &block) {
            return block.effFieldMode == BlockClass::kEffFieldGeometric
                       ? QStringLiteral("the geometric equivalent field")
                       : QStringLiteral("the scatter integration");
        };
        note(QStringLiteral("block's equivalent field"), mode(*old.block), mode(*imported.block));
    }
    return notes;
}

int32_t GetPinnacleModality(const QString &text)
{
    if (Mentions(text, "Photon"))
        return 0;
    if (Mentions(text, "Electron"))
        return 1;
    return -1;
}

std::vector<PinnacleRx> GetTrialPrescriptions(const std::shared_ptr<PinnacleElementList> &trial)
{
    std::vector<PinnacleRx> records;
    const Tree list = GetPinnacleStructure(trial, QStringLiteral("PrescriptionList"));
    if (!list)
        return records;
    for (const auto &element : list->item) {
        if (!element || !Same(element->tag, QStringLiteral("Prescription")))
            continue;
        const Tree block = element->container;
        const auto datum = [&](const char *key) {
            return GetStructureDatum(block, QString::fromLatin1(key));
        };
        PinnacleRx rx;
        rx.name = datum("Name");
        rx.MUPerFraction = Val(datum("RequestedMonitorUnitsPerFraction"));
        rx.RxDose = Val(datum("PrescriptionDose"));
        rx.RxPercent = Val(datum("PrescriptionPercent"));
        rx.numFractions = ToInt32(Val(datum("NumberOfFractions")));
        rx.rgb = GetPinnacleColor(datum("Color"));
        rx.method = datum("Method");
        rx.normalizationMethod = datum("NormalizationMethod");
        rx.RxPeriod = datum("PrescriptionPeriod");
        rx.weightProportionalTo = datum("WeightsProportionalTo");
        records.push_back(rx);
    }
    return records;
}

BeamMapping InstallBeamData(const FieldClass &field, const PinnaclePlanTrees &trees,
                            const QString &trialName, const QString &beamName)
{
    if (!trees.trial)
        return Refused(QStringLiteral("The plan's trial file could not be read."));
    const Tree trial = GetNamedPinnacleStructure(trees.trial, QStringLiteral("Trial"), trialName);
    if (!trial)
        return Refused(
            QStringLiteral("The plan has no trial named %1.").arg(QuoteInput(trialName)));
    const Tree beamList = GetPinnacleStructure(trial, QStringLiteral("BeamList"));
    if (!beamList)
        return Refused(QStringLiteral("The trial %1 has no beam list.").arg(QuoteInput(trialName)));
    const Tree beam = GetNamedPinnacleStructure(beamList, QStringLiteral("Beam"), beamName);
    if (!beam)
        return Refused(QStringLiteral("The trial %1 has no beam named %2.")
                           .arg(QuoteInput(trialName), QuoteInput(beamName)));

    const auto copy = CopyField(field);
    Mapping m(*copy, trialName + QStringLiteral(":") + beamName, beam);
    // A mapped field is a new geometry: its raster, sector radii and dose matrix are redone.
    copy->bufferDirty = true;
    copy->radiiValid = false;
    copy->DoseMatrixValid = false;
    MapPlan(m, trees);
    WriteDefaults(*copy);
    const std::vector<PinnacleRx> prescriptions = GetTrialPrescriptions(trial);
    MapIdentity(m, prescriptions, trialName, beamName);
    ChooseRate(m);
    MapIrregularPoints(m);
    if (m.fault.isEmpty()) {
        MapMonitorUnits(m);
        MapControlPoint(m);
        CheckPrescribedDose(m);
    }
    if (!m.fault.isEmpty())
        return Refused(QStringLiteral("The beam %1 %2.").arg(QuoteInput(m.label), m.fault));

    // An imported field has a label, so it is printed with the others as a named field is.
    copy->enable = true;
    BeamMapping result;
    result.field = copy;
    result.warnings = m.warnings + ImportResetNotes(field, *copy, m.bolusGiven);
    return result;
}

QStringList ImportedFieldKeys()
{
    // WriteDefaults, then the label and bolus of MapIdentity and the points of
    // MapIrregularPoints, which every mapping writes.
    return QStringList{QStringLiteral("modality"),
                       QStringLiteral("beamName0"),
                       QStringLiteral("RxIsodoseEnable"),
                       QStringLiteral("SSD"),
                       QStringLiteral("calcDepth"),
                       QStringLiteral("physDepth"),
                       QStringLiteral("RxDepthSync"),
                       QStringLiteral("RxOffAxisX"),
                       QStringLiteral("RxOffAxisY"),
                       QStringLiteral("axisMode"),
                       QStringLiteral("setupMode"),
                       QStringLiteral("RxMode"),
                       QStringLiteral("miscName"),
                       QStringLiteral("trayName"),
                       QStringLiteral("wedgeName"),
                       QStringLiteral("coneName"),
                       QStringLiteral("RxDose"),
                       QStringLiteral("TPSMU"),
                       QStringLiteral("TPSEnable"),
                       QStringLiteral("fieldName"),
                       QStringLiteral("bolus"),
                       QStringLiteral("numDosePoints"),
                       QStringLiteral("dosePoint*"),
                       QStringLiteral("fsMode"),
                       QStringLiteral("userFactor"),
                       QStringLiteral("rateName"),
                       QStringLiteral("cutoutName"),
                       QStringLiteral("EDWAngle"),
                       QStringLiteral("block.effFieldMode"),
                       QStringLiteral("lockFieldSize")} +
           BlockClass::ClearedKeys();
}
