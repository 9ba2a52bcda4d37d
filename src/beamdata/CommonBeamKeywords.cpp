/*
 * Builds a beam record from the keyword lines of one beam file and adds it to a unit. ReadNewBeam
 * reads the keywords every beam shares, picks the kind-specific reader from the type and subType
 * keywords, passes one CountedBlockReader through that reader, and copies its problems out.
 * AttachNewBeam appends a finished beam to its unit. AddNewBeam runs the unit and name checks
 * before any reading, so a file whose beam could not be attached is never parsed, and it attaches
 * only when the file raised no problems.
 */
#include "beamdata/CommonBeamKeywords.h"

#include "beamdata/BeamDataLookups.h"
#include "beamdata/Co60Beams.h"
#include "beamdata/Conversions.h"
#include "beamdata/CountedBlocks.h"
#include "beamdata/ElectronBeams.h"
#include "beamdata/KeyWordValues.h"
#include "beamdata/PhotonBeams.h"
#include "core/MachineClass.h"

namespace {
// Caps the alternate names at 16, read from fields 2 to 17.
constexpr int32_t kMaxAltNames = 16;

// Fields 2 to 17 of `keyWord`, up to the first that is "0" or empty.
std::vector<QString> ReadAltNames(const QStringList &lines, const QString &keyWord)
{
    std::vector<QString> names;
    for (int32_t k = 0; k < kMaxAltNames; ++k) {
        const QString text = KeyText(lines, keyWord, k + 2);
        // A "0" ends the list just as an empty field does, so names after it are dropped: "A 0 B"
        // gives only A.
        if (text.isEmpty() || text == QLatin1String("0"))
            break;
        names.push_back(text);
    }
    return names;
}
} // namespace

std::shared_ptr<BeamClass> ReadNewBeam(const QString &unitName, const QStringList &lines,
                                       const QString &digest, QStringList &problems)
{
    const QString beamName = KeyText(lines, QStringLiteral("beamName"), 2);
    // No record is made for a nameless file, so the caller gets null rather than a beam with
    // defaults.
    if (beamName.isEmpty())
        return nullptr;

    auto beam = std::make_shared<BeamClass>();
    // Init runs before any field is set, so every value read below overrides its default.
    beam->Init();
    beam->name = beamName;
    beam->machine = unitName;
    beam->checksum = digest;

    beam->altNames = ReadAltNames(lines, QStringLiteral("beamAltNames"));

    beam->site = KeyText(lines, QStringLiteral("site"), 2);
    const QString picture = KeyText(lines, QStringLiteral("machinePicture"), 2);
    // "0" means no picture; the name Init gave is then kept.
    if (picture != QLatin1String("0"))
        beam->machinePictureName = picture;
    beam->beamColor = KeyColor(lines, QStringLiteral("beamColor"), 2);
    beam->unitColor = KeyColor(lines, QStringLiteral("machineColor"), 2);
    beam->isocenter = KeyNumber(lines, QStringLiteral("isocenter"), 2);
    beam->calibssd = KeyNumber(lines, QStringLiteral("calibssd"), 2);
    beam->calibdepth = KeyNumber(lines, QStringLiteral("calibdepth"), 2);
    // Inverse square from the calibration point to the isocentre (all cm).
    beam->SADFactor = CalcSADFactor(beam->calibssd, beam->calibdepth, beam->isocenter);

    beam->calibfactor = KeyNumber(lines, QStringLiteral("calibfactor"), 2);
    beam->maxFieldWidth = KeyNumber(lines, QStringLiteral("maxFieldWidth"), 2);
    beam->maxFieldLength = KeyNumber(lines, QStringLiteral("maxFieldLength"), 2);
    beam->refFieldSize = KeyNumber(lines, QStringLiteral("refFieldSize"), 2);

    // 0 only when the text equals "Varian" ignoring case; any other text, empty included, gives 1.
    beam->gantryConfig = KeyText(lines, QStringLiteral("gantryConfig"), 2)
                                     .compare(QLatin1String("Varian"), Qt::CaseInsensitive) == 0
                             ? 0
                             : 1;

    beam->defaultGantry = KeyWhole(lines, QStringLiteral("defaultGantry"), 2);
    beam->defaultCollimator = KeyWhole(lines, QStringLiteral("defaultCollimator"), 2);
    beam->defaultTable = KeyWhole(lines, QStringLiteral("defaultTable"), 2);
    // Any positive number turns asymmetric jaws on; 0, negative or unreadable turns them off.
    beam->hasAsymJaws = KeyNumber(lines, QStringLiteral("hasAsymJaws"), 2) > 0;

    // Jaw limits (cm at the isocentre from the central axis); both jaws of a pair share them.
    beam->X1lowerLimit = KeyNumber(lines, QStringLiteral("jawXlimits"), 2);
    beam->X2lowerLimit = beam->X1lowerLimit;
    beam->X1upperLimit = KeyNumber(lines, QStringLiteral("jawXlimits"), 3);
    beam->X2upperLimit = beam->X1upperLimit;
    beam->Y2lowerLimit = KeyNumber(lines, QStringLiteral("jawYlimits"), 2);
    beam->Y1lowerLimit = beam->Y2lowerLimit;
    beam->Y2upperLimit = KeyNumber(lines, QStringLiteral("jawYlimits"), 3);
    beam->Y1upperLimit = beam->Y2upperLimit;

    beam->jawXname = KeyText(lines, QStringLiteral("jawXname"), 2);
    beam->jawYname = KeyText(lines, QStringLiteral("jawYname"), 2);
    beam->jawX1name = KeyText(lines, QStringLiteral("jawX1name"), 2);
    beam->jawX2name = KeyText(lines, QStringLiteral("jawX2name"), 2);
    beam->jawY1name = KeyText(lines, QStringLiteral("jawY1name"), 2);
    beam->jawY2name = KeyText(lines, QStringLiteral("jawY2name"), 2);

    // 1 only for "Co60" ignoring case; anything else is 0.
    beam->subType = KeyText(lines, QStringLiteral("subType"), 2)
                                .compare(QLatin1String("Co60"), Qt::CaseInsensitive) == 0
                        ? 1
                        : 0;

    // One reader serves the whole kind-specific read, so every problem gathers in one list and
    // each file line is reported at most once.
    CountedBlockReader file(lines);
    const QString type = KeyText(lines, QStringLiteral("type"), 2);
    // A type that is neither photon nor electron, or is empty, is read as photon. An electron type
    // goes to the electron reader even when subType is Co60.
    if (type.compare(QLatin1String("photon"), Qt::CaseInsensitive) == 0) {
        beam->modality = 0;
        if (beam->subType == BeamClass::kSubTypeCobalt60)
            AddNewCo60Beam(beam, file);
        else
            AddNewPhotonBeam(beam, file);
    } else if (type.compare(QLatin1String("electron"), Qt::CaseInsensitive) == 0) {
        beam->modality = 1;
        AddNewElectronBeam(beam, file);
    } else {
        beam->modality = 0;
        AddNewPhotonBeam(beam, file);
    }
    // The beam is returned even with problems; the caller decides whether to use it.
    problems << file.Problems();
    return beam;
}

bool AttachNewBeam(std::vector<std::shared_ptr<MachineClass>> &machines, const QString &unitName,
                   const std::shared_ptr<BeamClass> &beam)
{
    if (!beam)
        return false;
    const int32_t u = GetMachineIndex(machines, unitName);
    // The index is checked against the list and for a null unit before use.
    if (u < 0 || size_t(u) >= machines.size() || !machines[size_t(u)])
        return false;
    const std::shared_ptr<MachineClass> &machine = machines[size_t(u)];
    // A beam whose name the unit already has is refused and the unit is left as it was.
    if (GetBeamIndex(machine, beam->name) >= 0)
        return false;
    machine->beam.push_back(beam);
    // The index is the beam's position in the unit's list, so it is set only after the push.
    beam->index = int32_t(machine->beam.size()) - 1;
    // The unit takes the kind of the beam attached last.
    machine->subType = beam->subType;
    return true;
}

bool AddNewBeam(std::vector<std::shared_ptr<MachineClass>> &machines, const QString &unitName,
                const QStringList &lines, const QString &digest, QStringList *problems)
{
    const QString beamName = KeyText(lines, QStringLiteral("beamName"), 2);
    if (beamName.isEmpty())
        return false;
    const int32_t u = GetMachineIndex(machines, unitName);
    if (u < 0 || size_t(u) >= machines.size() || !machines[size_t(u)] ||
        GetBeamIndex(machines[size_t(u)], beamName) >= 0)
        return false;
    // A local list, so only this file's problems decide the attach, even when the caller's list
    // already holds others.
    QStringList found;
    const std::shared_ptr<BeamClass> beam = ReadNewBeam(unitName, lines, digest, found);
    if (problems)
        *problems << found;
    // The && skips attaching when problems were found; AttachNewBeam repeats the unit and name
    // checks.
    return found.isEmpty() && AttachNewBeam(machines, unitName, beam);
}
