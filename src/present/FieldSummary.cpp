#include "present/FieldSummary.h"

#include "beamdata/BeamAccessors.h"
#include "beamdata/VarianEDWClass.h"
#include "core/BeamClass.h"
#include "core/ConeClass.h"
#include "core/ConstantTables.h"
#include "core/EditFlags.h"
#include "core/TreatmentUnitsState.h"
#include "document/BeamDirection.h"
#include "document/BlockClass.h"
#include "document/FieldClass.h"
#include "document/JawsMode.h"
#include "document/PatientClass.h"
#include "document/SetupClass.h"
#include "document/SummaryClass.h"
#include "dosimetry/BlockTransmission.h"
#include "dosimetry/CalcMU.h"
#include "dosimetry/EquivalentSquare.h"
#include "dosimetry/FieldFactors.h"
#include "dosimetry/FieldSizeProjections.h"
#include "dosimetry/WedgeFactors.h"
#include "platform/NumberFormat.h"
#include "platform/TextSpacing.h"

namespace {

// The separator between beam-modifier pieces.
const QString kSeparator = QStringLiteral(", ");

// The beam-modifier sentence from its pieces (each piece after the first may begin with its own
// ", "); no sentence at all when there is no modifier, rather than "Beam modifiers: .".
QString ModifiersSentence(const QString &pieces)
{
    QString body = pieces.trimmed();
    if (body.startsWith(u','))
        body = body.mid(1).trimmed();
    if (body.isEmpty())
        return QString();
    return QStringLiteral("Beam modifiers: ") + body + QStringLiteral(". ");
}

QString Fmt(double value, const char *mask)
{
    return FormatNumber(value, QString::fromLatin1(mask));
}

QString BeamNameOf(const FieldClass &field)
{
    if (field.modality < 0 || size_t(field.modality) >= field.beamName.size())
        return QString();
    return field.beamName[size_t(field.modality)];
}

// The orientation phrase in lower case; empty for an index outside the table.
QString OrientationPhrase(const FieldClass &field)
{
    const int32_t k = field.patientOrientation;
    if (k < 0 || size_t(k) >= gOrientationStrg.size())
        return QString();
    return gOrientationStrg[size_t(k)].toLower();
}

// The depth phrase of the prescription sentence; calc and phys in cm.
QString DepthPhrase(const FieldClass &field, double calc, double phys)
{
    if (field.RxMode == FieldClass::kRxAtDepth) {
        if (calc == phys)
            return QStringLiteral(" a depth of ") + Fmt(calc, "###.0") + QStringLiteral(" cm");
        return QStringLiteral(" a phys depth of ") + Fmt(phys, "###.0") +
               QStringLiteral(" cm (calc depth = ") + Fmt(calc, "###.0") + QStringLiteral(" cm)");
    }
    if (field.RxMode == FieldClass::kRxAtDmax)
        return QStringLiteral(" Dmax = ") + Fmt(calc, "##.0") + QStringLiteral(" cm");
    return QStringLiteral(" unknown depth");
}

// On an SSD set-up the SSD is set to the surface the beam enters, the bolus surface when the
// field has bolus: a therapist who set it to the skin would move the patient by the bolus.
bool SSDToBolusSurface(const FieldClass &field)
{
    return field.setupMode == FieldClass::kSetupSSD && field.bolus > 0.0;
}

QString SSDPhrase(const FieldClass &field)
{
    return Fmt(field.SSD, "###.0") + (SSDToBolusSurface(field)
                                          ? QStringLiteral(" cm SSD to the bolus surface")
                                          : QStringLiteral(" cm SSD"));
}

// Where the field size is defined, as the field holds it (an electron field's too: a file may
// give it a mode its page does not offer, and the sheet says what was read).
QString FieldSizePhrase(const FieldClass &field)
{
    switch (field.fsMode) {
    case FieldClass::kFSAtIsocenter:
        return QStringLiteral(" Field size is defined at isocenter");
    case FieldClass::kFSAtSSD:
        return QStringLiteral(" Field size is defined at SSD of ") + Fmt(field.SSD, "###.0") +
               (SSDToBolusSurface(field) ? QStringLiteral(" cm (the bolus surface)")
                                         : QStringLiteral(" cm"));
    case FieldClass::kFSAtDistance:
        return QStringLiteral(" Field size is defined at a distance of ") +
               Fmt(field.fsDistance, "###.0") + QStringLiteral(" cm");
    default:
        return QStringLiteral(" Field size is defined at an unknown distance");
    }
}

QString BolusPart(const FieldClass &field)
{
    if (field.bolus > 0.0)
        return QStringLiteral(" with bolus = ") + Fmt(field.bolus, "##.0") + QStringLiteral(" cm");
    return QString();
}

// The location phrase; `tail` is what follows "central ray" (the electron sentence keeps a
// blank there).
QString LocationPhrase(const FieldClass &field, const QString &tail)
{
    if (field.axisMode == FieldClass::kAxisCentral)
        return QStringLiteral(" on the central ray") + tail;
    if (field.axisMode == FieldClass::kAxisOffAxis)
        return QStringLiteral(" at ") + Fmt(field.RxOffAxisX, "-##.0") + QStringLiteral(",") +
               Fmt(field.RxOffAxisY, "-##.0") +
               QStringLiteral(" cm off axis from the central ray") + tail;
    return QStringLiteral(" unknown location");
}

QString RxDoseHead(const FieldClass &field)
{
    return QStringLiteral("This field has been prescribed a dose of ") +
           Fmt(field.RxDose, "###.0") + QStringLiteral(" cGy");
}

// The material list of a drawn block: one item per word the material name contains.
QString MaterialList(const BlockClass &block, const std::shared_ptr<BeamClass> &beam)
{
    QStringList items;
    const double transmission = CalcBlockAtten(beam, block.name, block.thickness); // per cent
    const double mlcTrans = beam ? beam->MLCTrans : 0.0;
    if (block.name.contains(QStringLiteral("Cerrobend"), Qt::CaseInsensitive))
        items << Fmt(block.thickness, "##.0") + QStringLiteral(" cm Cerrobend = ") +
                     Fmt(transmission, "##.0") + QStringLiteral("% transmission");
    if (block.name.contains(QStringLiteral("Lead"), Qt::CaseInsensitive))
        items << Fmt(block.thickness, "##.0") + QStringLiteral(" cm lead = ") +
                     Fmt(transmission, "##.0") + QStringLiteral("% transmission");
    // A unit without an MLC has no MLC transmission to print: its file's value is no
    // measurement.
    if (block.name.contains(QStringLiteral("MLC"), Qt::CaseInsensitive))
        items << (beam && !beam->hasMLC ? QStringLiteral("no MLC on this unit")
                                        : QStringLiteral("MLC = ") + Fmt(mlcTrans * 100.0, "##.0") +
                                              QStringLiteral("% transmission"));
    if (block.name.contains(QStringLiteral("Air"), Qt::CaseInsensitive))
        items << QStringLiteral("Air (scatter loss only)");
    return items.join(QStringLiteral(", "));
}

QString PhotonBlocksText(const FieldClass &field, const std::shared_ptr<BeamClass> &beam)
{
    if (!field.block || field.block->numPoints < 3)
        return QString();
    const BlockClass &block = *field.block;
    QString text = QStringLiteral(", blocks:");
    if (IsMLCShape(block)) {
        text += QStringLiteral(" from MLC file ") + block.fileName + QStringLiteral(" (") +
                (ReadsAbsentMLC(beam, block) ? QStringLiteral("no MLC on this unit")
                                             : Fmt(FieldBlockTransmission(beam, block), "##.0") +
                                                   QStringLiteral("% transmission")) +
                QStringLiteral("),");
    } else if (block.mode == BlockClass::kShapeDrawn) {
        // A block without a name or material says nothing here, rather than "()".
        const QString materials = MaterialList(block, beam);
        if (!block.name.isEmpty() || !materials.isEmpty())
            text += QStringLiteral(" ") + block.name + QStringLiteral(" (") + materials +
                    QStringLiteral("),");
    }
    // An outline that is not counted blocks nothing: the sheet says so rather than a share.
    if (BlockNotCounted(field))
        text += QStringLiteral(" not counted (\"Irreg.eq.field\" is off)");
    else
        text += QStringLiteral(" ") + Fmt(block.pctBlocked, "##.0") +
                QStringLiteral("% of field is blocked");
    if (block.enable) {
        double equivalent = 0.0; // cm at the isocentre
        if (block.effFieldMode == BlockClass::kEffFieldGeometric)
            equivalent = block.geometricField;
        else if (block.effFieldMode == BlockClass::kEffFieldScatter)
            equivalent = block.effectiveField;
        text += QStringLiteral(", Eq. field = ") + Fmt(equivalent, "##.0") + QStringLiteral(" cm");
    }
    return text;
}

QString PhotonModifiersLine(const std::shared_ptr<FieldClass> &fieldPtr,
                            const std::shared_ptr<BeamClass> &beam, const FieldResult &result)
{
    const ModifierIndexes &index = result.indexes;
    const FieldClass &field = *fieldPtr;
    QString pieces;
    int32_t n = 0;
    QString orientation;

    // The dynamic wedge only when it really is this beam's dynamic wedge for this field, as
    // the MU used it.
    if (gVarianEDW && beam && gVarianEDW->IsSelected(field, *beam)) {
        if (n > 0)
            pieces += kSeparator;
        switch (field.wedgeOrientation) {
        case FieldClass::kWedgeHeelX1:
            orientation = QStringLiteral("WARNING: orientation ") + GetWedgeX1name(beam) +
                          QStringLiteral(" is not supported");
            break;
        case FieldClass::kWedgeHeelX2:
            orientation = QStringLiteral("WARNING: orientation ") + GetWedgeX2name(beam) +
                          QStringLiteral(" is not supported");
            break;
        case FieldClass::kWedgeHeelY1:
            orientation = QStringLiteral(" oriented ") + GetWedgeY1name(beam) +
                          QStringLiteral(" (heel towards the ") + GetJawY1name(beam) +
                          QStringLiteral(" jaw)");
            break;
        case FieldClass::kWedgeHeelY2:
            orientation = QStringLiteral(" oriented ") + GetWedgeY2name(beam) +
                          QStringLiteral(" (heel towards the ") + GetJawY2name(beam) +
                          QStringLiteral(" jaw)");
            break;
        default:
            break;
        }
        pieces += GetWedgeName(fieldPtr) + QStringLiteral(" ") + orientation;
        ++n;
    }
    if (index.wedge >= 0) {
        pieces += QStringLiteral("wedge ") + field.wedgeName;
        const auto heel = [&](const QString &wedgeLabel, const QString &jawLabel) {
            return QStringLiteral(" oriented ") + wedgeLabel +
                   QStringLiteral(" (heel towards the ") + jawLabel + QStringLiteral(" jaw)");
        };
        switch (field.wedgeOrientation) {
        case FieldClass::kWedgeHeelX1:
            orientation = heel(GetWedgeX1name(beam), GetJawX1name(beam));
            break;
        case FieldClass::kWedgeHeelX2:
            orientation = heel(GetWedgeX2name(beam), GetJawX2name(beam));
            break;
        case FieldClass::kWedgeHeelY1:
            orientation = heel(GetWedgeY1name(beam), GetJawY1name(beam));
            break;
        case FieldClass::kWedgeHeelY2:
            orientation = heel(GetWedgeY2name(beam), GetJawY2name(beam));
            break;
        default:
            break;
        }
        if (n > 0)
            pieces += kSeparator;
        pieces += orientation;
        ++n;
    }
    if (index.tray >= 0) {
        if (n > 0)
            pieces += kSeparator;
        pieces += QStringLiteral("tray ") + field.trayName;
        ++n;
    }
    if (index.misc >= 0) {
        if (n > 0)
            pieces += kSeparator;
        pieces += QStringLiteral("misc ") + field.miscName;
        ++n;
    }
    if (index.rate >= 0) {
        if (n > 0)
            pieces += kSeparator;
        pieces += QStringLiteral("dose rate ") + field.rateName;
        ++n;
    }
    return ModifiersSentence(pieces + PhotonBlocksText(field, beam));
}

QString PhotonSetupLine(const FieldClass &field, const std::shared_ptr<FieldClass> &fieldPtr,
                        const std::shared_ptr<BeamClass> &beam)
{
    const double iso = GetBeamIsocenter(beam); // cm
    // Jaws at the isocentre (cm); an unknown fsMode leaves them 0.
    double X1 = 0.0, X2 = 0.0, Y1 = 0.0, Y2 = 0.0;
    CalcFSatIso(fieldPtr, iso, X1, X2, Y1, Y2);
    const double X = X1 + X2;
    const double Y = Y1 + Y2;
    bool fromTable = false;
    const double eq = EquivalentSqr(X, Y, fromTable); // cm at the isocentre

    QString sentence;
    if (field.setupMode == FieldClass::kSetupSAD || field.setupMode == FieldClass::kSetupSSD) {
        const QString distance =
            field.setupMode == FieldClass::kSetupSAD
                ? Fmt(iso, "###.0") + QStringLiteral(" cm SAD with the patient ")
                : SSDPhrase(field) + QStringLiteral(" with the patient ");
        sentence = QStringLiteral("The setup will be ") + distance + OrientationPhrase(field) +
                   QStringLiteral(", gantry ") + BeamDirectionName(field, beam) +
                   QStringLiteral(" at ") + Fmt(field.gantryAngle, "000") +
                   QStringLiteral(" deg., collimator ") + Fmt(field.collimatorAngle, "000") +
                   QStringLiteral(" deg., and table ") + Fmt(field.tableAngle, "000") +
                   QStringLiteral(" deg. ");
    } else {
        sentence = QStringLiteral("The setup is not defined");
    }

    const QString eqPart = QStringLiteral(" cm (eq.sqr. = ") + Fmt(eq, "##.0") +
                           QStringLiteral(")") +
                           (fromTable ? QString() : QStringLiteral(" (from 4A/P)"));
    // Jaws that their mode does not hold are printed as read, one by one, with the mode that
    // they break: never as the width the symmetric mode would show.
    const QString jawsAsRead =
        QStringLiteral("set to (") + GetJawX1name(beam) + QStringLiteral(",") + GetJawX2name(beam) +
        QStringLiteral(" ") + GetJawY1name(beam) + QStringLiteral(",") + GetJawY2name(beam) +
        QStringLiteral(") of ") + Fmt(X1, "-##.0") + QStringLiteral(",") + Fmt(X2, "-##.0") +
        QStringLiteral(" x ") + Fmt(Y1, "-##.0") + QStringLiteral(",") + Fmt(Y2, "-##.0") + eqPart;
    QString jaws;
    if (SymmetricModeWithUnequalJaws(field)) {
        jaws =
            QStringLiteral(" using unequal jaws, which jawsMode 0 calls symmetric, ") + jawsAsRead;
    } else if (field.jawsMode == FieldClass::kJawsSymmetric) {
        jaws = QStringLiteral(" using symmetric jaws set to (") + GetJawXname(beam) +
               QStringLiteral(",") + GetJawYname(beam) + QStringLiteral(") of ") + Fmt(X, "-##.0") +
               QStringLiteral(" x ") + Fmt(Y, "-##.0") + eqPart;
    } else if (field.jawsMode == FieldClass::kJawsAsymmetric) {
        jaws = QStringLiteral(" using asymmetric jaws ") + jawsAsRead;
    } else {
        jaws = QStringLiteral(" using jaws of the unknown mode jawsMode %1 ").arg(field.jawsMode) +
               jawsAsRead;
    }

    return sentence + jaws + FieldSizePhrase(field) + QStringLiteral(". ");
}

QString ElectronSetupLine(const FieldClass &field, const std::shared_ptr<BeamClass> &beam,
                          const FieldResult &result)
{
    const ModifierIndexes &index = result.indexes;
    QString cone =
        QStringLiteral(" using the ") + field.coneName + QStringLiteral(" electron cone");
    // The jaw setting of the cone the last calculation found; left out when that position
    // names no cone of this beam.
    if (index.cone >= 0 && size_t(index.cone) < beam->cone.size() &&
        beam->cone[size_t(index.cone)]) {
        const ConeClass &c = *beam->cone[size_t(index.cone)];
        cone += QStringLiteral(" (set jaws to ") + GetJawXname(beam) + QStringLiteral(",") +
                GetJawYname(beam) + QStringLiteral(" of ") + Fmt(c.xField, "-##.0") +
                QStringLiteral(" x ") + Fmt(c.yField, "-##.0") + QStringLiteral(" cm)");
    }
    return QStringLiteral("The setup will be patient ") + OrientationPhrase(field) +
           QStringLiteral(" with gantry ") + BeamDirectionName(field, beam) +
           QStringLiteral(" at ") + Fmt(field.gantryAngle, "000") + QStringLiteral(" deg., ") +
           SSDPhrase(field) + cone + FieldSizePhrase(field) + QStringLiteral(". ");
}

QString ElectronModifiersLine(const FieldClass &field, const FieldResult &result)
{
    const ModifierIndexes &index = result.indexes;
    QString pieces;
    if (index.misc >= 0)
        pieces += QStringLiteral("misc ") + field.miscName + QStringLiteral(" (f=") +
                  Fmt(result.factors.misc, "#.00") + QStringLiteral(")");
    if (index.rate >= 0) {
        if (index.misc >= 0)
            pieces += kSeparator;
        pieces += QStringLiteral("dose rate ") + field.rateName + QStringLiteral(" (f=") +
                  Fmt(result.factors.rate, "#.00") + QStringLiteral(")");
    }
    QString blockAndCutout;
    if (field.block && field.block->numPoints >= 3)
        blockAndCutout = QStringLiteral(", blocks: ") + Fmt(field.block->pctBlocked, "##.0") +
                         QStringLiteral("% of field is blocked");
    if (index.cutout >= 0)
        blockAndCutout += QStringLiteral(", cutout ") + field.cutoutName + QStringLiteral(" (f=") +
                          Fmt(result.factors.cutout, "#.00") + QStringLiteral(")");
    return ModifiersSentence(pieces + blockAndCutout);
}

// The field a summary describes, with the records its sentences read.
struct SummarySubject
{
    const PatientClass &patient;
    const std::shared_ptr<BeamClass> &beam;
    const std::shared_ptr<FieldClass> &field;
};

// What a photon and an electron field's sentences do not share.
struct ModalitySentences
{
    QString patient;   // how line 1 names the patient
    QString beamKind;  // " photon beam", " electron beam"
    QString setup;     // the set-up sentence
    QString modifiers; // the beam-modifier sentence, empty without a modifier
    // The blank the electron prescription keeps after "at" and "central ray"; the tidying of
    // the sentences removes it where it would double.
    QString blank;
};

ModalitySentences PhotonSentences(const SummarySubject &subject, const FieldResult &result)
{
    return {subject.patient.name, QStringLiteral(" photon beam"),
            PhotonSetupLine(*subject.field, subject.field, subject.beam),
            PhotonModifiersLine(subject.field, subject.beam, result), QString()};
}

ModalitySentences ElectronSentences(const SummarySubject &subject, const FieldResult &result)
{
    return {
        subject.patient.name + QStringLiteral(" (ID=") + subject.patient.id + QStringLiteral(")"),
        QStringLiteral(" electron beam"), ElectronSetupLine(*subject.field, subject.beam, result),
        ElectronModifiersLine(*subject.field, result), QStringLiteral(" ")};
}

// The frame both kinds of field share: the preconditions, the treatment sentence and the
// prescription sentence around the modality's own set-up and modifier sentences, and the
// tidying of all four.
void BuildSentences(const std::shared_ptr<SetupClass> &setup, const FieldResult &result,
                    const std::shared_ptr<SummaryClass> &summary,
                    ModalitySentences (*sentencesOf)(const SummarySubject &, const FieldResult &))
{
    if (!setup || !summary || !setup->pPatient || !setup->pBeam || !setup->pField)
        return;
    const SummarySubject subject{*setup->pPatient, setup->pBeam, setup->pField};
    const FieldClass &field = *subject.field;
    const ModalitySentences own = sentencesOf(subject, result);

    const double calc = GetRxCalcDepth(subject.field, subject.beam); // cm
    const double phys = field.physDepth;                             // cm

    const QString line1 = own.patient + QStringLiteral(" will be treated on the ") +
                          field.machineName + QStringLiteral(" using the ") + BeamNameOf(field) +
                          own.beamKind + QStringLiteral(". ");
    const QString isodose = field.RxIsodoseEnable
                                ? QStringLiteral(" to ") + Fmt(field.RxIsodose, "##.0") +
                                      QStringLiteral(" % of the dose at") + own.blank
                                : QStringLiteral(" at") + own.blank;
    const QString rx = RxDoseHead(field) + isodose + DepthPhrase(field, calc, phys) +
                       BolusPart(field) + LocationPhrase(field, own.blank) + QStringLiteral(". ");

    // The blanks the joins leave are put right.
    summary->line1 = TidySpacing(line1);
    summary->setup = TidySpacing(own.setup);
    summary->modifiers = TidySpacing(own.modifiers);
    summary->Rx = TidySpacing(rx);
}

} // namespace

void BuildPhotonSummary(const std::shared_ptr<SetupClass> &setup, const FieldResult &result,
                        const std::shared_ptr<SummaryClass> &summary)
{
    BuildSentences(setup, result, summary, PhotonSentences);
}

void BuildElectronSummary(const std::shared_ptr<SetupClass> &setup, const FieldResult &result,
                          const std::shared_ptr<SummaryClass> &summary)
{
    BuildSentences(setup, result, summary, ElectronSentences);
}

void BuildSummary(const std::shared_ptr<SetupClass> &setup, const FieldResult &result,
                  const std::shared_ptr<SummaryClass> &summary)
{
    if (!setup || !summary || !gSummaryDirty)
        return;
    gSummaryDirty = false;
    summary->Init();
    if (!setup->pMachine) {
        summary->line1 = QStringLiteral("no treatment unit has been assigned");
    } else if (!setup->pBeam) {
        summary->line1 = QStringLiteral("no beam energy has been assigned");
    } else if (!setup->pPatient) {
        summary->line1 = QStringLiteral("no patient is selected");
    } else if (!setup->pField) {
        summary->line1 = QStringLiteral("no field is selected");
    } else if (setup->pField->modality == FieldClass::kModalityPhoton) {
        BuildPhotonSummary(setup, result, summary);
        summary->valid = true;
    } else if (setup->pField->modality == FieldClass::kModalityElectron) {
        BuildElectronSummary(setup, result, summary);
        summary->valid = true;
    } else {
        summary->line1 = QStringLiteral("radiation modality not recognized");
    }
    summary->CalcLengths();
}
