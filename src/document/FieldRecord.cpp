#include "document/FieldRecord.h"

#include "beamdata/KeyWordLines.h"
#include "core/TreatmentUnitsState.h"
#include "document/AbsentKeyLog.h"
#include "document/BlockClass.h"
#include "document/DosePointClass.h"
#include "document/FieldClipboard.h"
#include "document/PatientFileRange.h"

#include <algorithm>
#include <cmath>

FieldRecord::FieldRecord() = default;
FieldRecord::~FieldRecord() = default;

void FieldRecord::SetX1(double value)
{
    X1 = value;
    if (jawsMode == kJawsSymmetric)
        X2 = value;
}

void FieldRecord::SetX2(double value)
{
    X2 = value;
    if (jawsMode == kJawsSymmetric)
        X1 = value;
}

void FieldRecord::SetY2(double value)
{
    Y2 = value;
    if (jawsMode == kJawsSymmetric)
        Y1 = value;
}

void FieldRecord::SetY1(double value)
{
    Y1 = value;
    if (jawsMode == kJawsSymmetric)
        Y2 = value;
}

void FieldRecord::Save(QTextStream &out) const
{
    if (lostKeys.IsEmpty()) {
        SaveSection(out);
        return;
    }
    // A value still lost is written as it came: not at all, so the next read finds it lost
    // again instead of taking the absent value written here as given. A section lost whole
    // came without a line.
    if (lostKeys.Contains(LostKeys::kWholeSection))
        return;
    QString section;
    {
        QTextStream lines(&section);
        SaveSection(lines);
    }
    const qsizetype prefixLength =
        QStringLiteral("Field%1.").arg(index).size(); // the keys' common beginning
    for (QStringView line : QStringView(section).split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype tab = line.indexOf(u'\t');
        const QStringView key = tab < 0 ? line : line.first(tab);
        if (!lostKeys.Contains(key.sliced(std::min(prefixLength, key.size()))))
            out << line << '\n';
    }
}

void FieldRecord::SaveSection(QTextStream &out) const
{
    const QString prefix = QStringLiteral("Field") + QString::number(index) + QLatin1Char('.');
    auto beam = [this](size_t i) { return i < beamName.size() ? beamName[i] : QString(); };
    Save1Integer(prefix + "index", index, out);
    Save1Float(prefix + "area", area, out);
    Save1Integer(prefix + "axisMode", axisMode, out);
    Save1Integer(prefix + "modality", modality, out);
    Save1String(prefix + "machineName", machineName, out);
    Save1String(prefix + "beamName0", beam(0), out);
    Save1String(prefix + "beamName1", beam(1), out);
    Save1String(prefix + "beamName2", beam(2), out);
    Save1String(prefix + "coneName", coneName, out);
    Save1String(prefix + "cutoutName", cutoutName, out);
    Save1String(prefix + "wedgeName", wedgeName, out);
    Save1String(prefix + "miscName", miscName, out);
    Save1String(prefix + "trayName", trayName, out);
    Save1String(prefix + "rateName", rateName, out);
    Save1String(prefix + "fieldName", fieldLabel, out);
    Save1String(prefix + "EDWAngle", EDWAngle, out);
    Save1Boolean(prefix + "enable", enable, out);
    Save1Boolean(prefix + "mix", mix, out);
    Save1Boolean(prefix + "RxDepthSync", RxDepthSync, out);
    Save1Boolean(prefix + "TPSEnable", TPSEnable, out);
    Save1String(prefix + "beamOrientation", beamOrientation, out);
    Save1Integer(prefix + "gantryAngle", gantryAngle, out);
    Save1Integer(prefix + "collimatorAngle", collimatorAngle, out);
    Save1Integer(prefix + "tableAngle", tableAngle, out);
    Save1Float(prefix + "bolus", bolus, out);
    Save1Float(prefix + "zoom", zoom, out);
    Save1Float(prefix + "printZoom", printZoom, out);
    Save1Float(prefix + "userFactor", userFactor, out);
    Save1Float(prefix + "fsDistance", fsDistance, out);
    Save1Integer(prefix + "fsMode", fsMode, out);
    Save1Integer(prefix + "plotMode", plotMode, out);
    Save1Integer(prefix + "jawsMode", jawsMode, out);
    Save1Float(prefix + "MU", MU, out);
    Save1Float(prefix + "tpsRatio", tpsRatio, out);
    Save1Float(prefix + "PDDDepth", PDDDepth, out);
    Save1Float(prefix + "calcDepth", calcDepth, out);
    Save1Float(prefix + "physDepth", physDepth, out);
    Save1Float(prefix + "RxDose", RxDose, out);
    Save1Float(prefix + "RxIsodose", RxIsodose, out);
    Save1Boolean(prefix + "RxIsodoseEnable", RxIsodoseEnable, out);
    Save1Integer(prefix + "RxMode", RxMode, out);
    Save1Float(prefix + "RxOffAxisX", RxOffAxisX, out);
    Save1Float(prefix + "RxOffAxisY", RxOffAxisY, out);
    Save1Float(prefix + "RxTPSDose", RxTPSDose, out);
    Save1Integer(prefix + "setupMode", setupMode, out);
    Save1Float(prefix + "SSD", SSD, out);
    Save1Float(prefix + "TPSMU", TPSMU, out);
    Save1Boolean(prefix + "virgin", virgin, out);
    Save1Boolean(prefix + "lockFieldSize", lockFieldSize, out);
    Save1Integer(prefix + "minxIndex", minxIndex, out);
    Save1Float(prefix + "minxRadius", minxRadius, out);
    Save1Integer(prefix + "wedgeOrientation", wedgeOrientation, out);
    Save1Integer(prefix + "patientOrientation", patientOrientation, out);
    Save1Float(prefix + "X1", X1, out);
    Save1Float(prefix + "X2", X2, out);
    Save1Float(prefix + "Y2", Y2, out);
    Save1Float(prefix + "Y1", Y1, out);
    Save1Float(prefix + "eqSqr", eqSqr, out);
    Save1Boolean(prefix + "xStart", xStart, out);
    Save1Array(prefix + "xcount", kCrossingRows, xcount, out);
    Save1Array(prefix + "xRadius", kCrossingRows, xRadius, out);
    SaveCrossingIndex(prefix + "ijCrossing", out);
    SaveCrossingTable(prefix + "hCrossing", hCrossing, out);
    SaveCrossingTable(prefix + "vCrossing", vCrossing, out);
    if (block)
        block->Save(prefix + "block.", out);
    // The count written is the number of points the list really holds, so the sections that
    // follow always match it.
    const int32_t count = std::clamp<int32_t>(numDosePoints, 0, int32_t(dosePoint.size()));
    Save1Integer(prefix + "dosePointIndex", dosePointIndex, out);
    Save1Integer(prefix + "numDosePoints", count, out);
    for (int32_t i = 0; i < count; ++i) {
        const auto &point = dosePoint[size_t(i)];
        if (point)
            point->Save(prefix + "dosePoint" + QString::number(i) + QLatin1Char('.'), out);
    }
}

bool FieldRecord::Readvcrossing(QStringView key, const KeyWordText &lines, QString &error)
{
    return ReadCrossingTableChecked(key, vCrossing, lines, error);
}

bool FieldRecord::Readhcrossing(QStringView key, const KeyWordText &lines, QString &error)
{
    return ReadCrossingTableChecked(key, hCrossing, lines, error);
}

void FieldRecord::DeriveJawsMode(SectionKeys &key, const KeyWordText &lines)
{
    // Given means both jaws of the pair read as numbers: a jaw line that holds none is lost like
    // a missing one, and a mode read from it would rest on the 0 read in its place. The look-ups
    // are made again under a log of their own, so the file's log counts each jaw once.
    const auto pairGiven = [&key, &lines](const char *first, const char *second) {
        AbsentKeyLog probe;
        Read1Float(key(first), lines);
        Read1Float(key(second), lines);
        return probe.Sections().empty();
    };
    const bool xGiven = pairGiven("X1", "X2");
    const bool yGiven = pairGiven("Y1", "Y2");
    // The symmetric mode keeps each pair equal: a pair given that differs was entered
    // asymmetric, whatever became of the other pair.
    if ((xGiven && X1 != X2) || (yGiven && Y1 != Y2)) {
        jawsMode = kJawsAsymmetric;
        return;
    }
    if (xGiven && yGiven) {
        jawsMode = kJawsSymmetric;
        return;
    }
    // Each pair given is equal, but the one not given may have differed: the mode is lost with
    // its jaw.
    AbsentKeyLog::Record(key("jawsMode"), false);
    jawsMode = kJawsSymmetric;
}

int32_t FieldRecord::DosePointsHeld(const QString &prefix, const KeyWordText &lines)
{
    int32_t held = 0;
    // Every index up to one beyond the largest count, so that a file holding more is refused by
    // the count's range check as a file that says so is. A point that lost all its lines does
    // not end the list: the points after it are the file's too.
    for (int32_t i = 0; i <= kMaxDosePoints; ++i) {
        // The point is held when any of its lines is: read under a log of its own, so the
        // look-ups count neither as found nor as lost in the file's.
        AbsentKeyLog probe;
        DosePointClass point;
        point.Init(i);
        QString ignored;
        point.Read(prefix + "dosePoint" + QString::number(i) + QLatin1Char('.'), lines, ignored);
        if (probe.FoundCount() > 0)
            held = i + 1;
    }
    if (held == 0)
        AbsentKeyLog::Record(prefix + "numDosePoints", false);
    return held;
}

bool FieldRecord::Read(int32_t position, const KeyWordText &lines, QString &error)
{
    const QString prefix = QStringLiteral("Field") + QString::number(position) + QLatin1Char('.');
    SectionKeys key(prefix);
    const int32_t start = GetKeyWordLineIndex(lines, key("index"));
    // A file without this field's section leaves the field as it was: its keys cannot be told
    // apart from those of the fields before it. Every file holds the section, so it was lost.
    AbsentKeyLog::Record(key("index"), start >= 0);
    if (start < 0)
        return true;
    gBufferOffset = start;

    area = Read1Float(key("area"), lines);
    axisMode = Read1Integer(key("axisMode"), lines);
    modality = Read1Integer(key("modality"), lines);
    machineName = Read1String(key("machineName"), lines);
    beamName.resize(3);
    beamName[0] = Read1String(key("beamName0"), lines);
    beamName[1] = Read1String(key("beamName1"), lines);
    beamName[2] = Read1String(key("beamName2"), lines);
    coneName = Read1String(key("coneName"), lines);
    cutoutName = Read1String(key("cutoutName"), lines);
    wedgeName = Read1String(key("wedgeName"), lines);
    miscName = Read1String(key("miscName"), lines);
    trayName = Read1String(key("trayName"), lines);
    rateName = Read1String(key("rateName"), lines);
    fieldLabel = Read1String(key("fieldName"), lines);
    EDWAngle = Read1String(key("EDWAngle"), lines);
    enable = Read1Boolean(key("enable"), lines);
    mix = Read1Boolean(key("mix"), lines);
    RxDepthSync = Read1Boolean(key("RxDepthSync"), lines);
    TPSEnable = Read1Boolean(key("TPSEnable"), lines);
    beamOrientation = Read1String(key("beamOrientation"), lines);
    // Angles are brought into 0..359 by whole turns, as the plan import brings them: an earlier
    // version, the beam data and the preferences could give a field an angle outside that range
    // (a couch at -5 degrees), which is the same direction (355) and must print as one.
    // A number beyond any angle is lost with its key, as the plan import refuses it.
    gantryAngle = Read1Angle(key("gantryAngle"), lines);
    collimatorAngle = Read1Angle(key("collimatorAngle"), lines);
    tableAngle = Read1Angle(key("tableAngle"), lines);
    bolus = Read1Float(key("bolus"), lines);
    zoom = Read1Float(key("zoom"), lines);
    // Every drawing of the block editor divides by the zoom.
    if (!(zoom > 0.0) || !std::isfinite(zoom)) {
        error = QStringLiteral("%1 is %2; it must be a number greater than 0.")
                    .arg(prefix + "zoom")
                    .arg(zoom);
        return false;
    }
    invZoom = 1.0 / zoom;
    printZoom = Read1Float(key("printZoom"), lines);
    userFactor = Read1Float(key("userFactor"), lines);
    fsDistance = Read1Float(key("fsDistance"), lines);
    fsMode = Read1Integer(key("fsMode"), lines);
    plotMode = Read1Integer(key("plotMode"), lines);
    // A jaws mode the file lost is read from the jaws it gave, below.
    const bool jawsModeGiven = KeyPresent(key("jawsMode"), lines);
    jawsMode = jawsModeGiven ? Read1Integer(key("jawsMode"), lines) : kJawsSymmetric;
    MU = Read1Float(key("MU"), lines);
    tpsRatio = Read1Float(key("tpsRatio"), lines);
    PDDDepth = Read1Float(key("PDDDepth"), lines);
    calcDepth = Read1Float(key("calcDepth"), lines);
    physDepth = Read1Float(key("physDepth"), lines);
    RxDose = Read1Float(key("RxDose"), lines);
    RxIsodose = Read1Float(key("RxIsodose"), lines);
    RxIsodoseEnable = Read1Boolean(key("RxIsodoseEnable"), lines);
    RxMode = Read1Integer(key("RxMode"), lines);
    RxOffAxisX = Read1Float(key("RxOffAxisX"), lines);
    RxOffAxisY = Read1Float(key("RxOffAxisY"), lines);
    RxTPSDose = Read1Float(key("RxTPSDose"), lines);
    setupMode = Read1Integer(key("setupMode"), lines);
    SSD = Read1Float(key("SSD"), lines);
    TPSMU = Read1Float(key("TPSMU"), lines);
    virgin = Read1Boolean(key("virgin"), lines);
    lockFieldSize = Read1Boolean(key("lockFieldSize"), lines);
    minxIndex = Read1Integer(key("minxIndex"), lines);
    // The ray of the nearest edge indexes the sector tables; -1 for none.
    if (!CheckRange(key("minxIndex"), minxIndex, -1, kCrossingRows - 1, error))
        return false;
    minxRadius = Read1Float(key("minxRadius"), lines);
    wedgeOrientation = Read1Integer(key("wedgeOrientation"), lines);
    if (!CheckRange(key("wedgeOrientation"), wedgeOrientation, kWedgeHeelX1, kWedgeHeelY2, error))
        return false;
    patientOrientation = Read1Integer(key("patientOrientation"), lines);
    if (!CheckRange(key("patientOrientation"), patientOrientation, 0, 4, error))
        return false;
    X1 = Read1Float(key("X1"), lines);
    X2 = Read1Float(key("X2"), lines);
    Y2 = Read1Float(key("Y2"), lines);
    Y1 = Read1Float(key("Y1"), lines);
    if (!jawsModeGiven)
        DeriveJawsMode(key, lines);
    eqSqr = Read1Float(key("eqSqr"), lines);
    xStart = Read1Boolean(key("xStart"), lines);

    if (!ReadArrayChecked(key("xcount"), xcount, lines, error) ||
        !ReadArrayChecked(key("xRadius"), xRadius, lines, error) ||
        !Readhcrossing(key("hCrossing"), lines, error) ||
        !Readvcrossing(key("vCrossing"), lines, error))
        return false;

    if (!block) {
        block = std::make_shared<BlockClass>();
        block->Init();
    }
    if (!block->Read(prefix + "block.", lines, error))
        return false;

    dosePoint.clear();
    dosePointIndex = Read1Integer(key("dosePointIndex"), lines);
    // A count the file lost is read from the points it holds, so that none is dropped.
    // The current point's index the file gives says that point was there too, even when all
    // its lines were lost: it is read as lost, never taken for an index out of range.
    if (KeyPresent(key("numDosePoints"), lines)) {
        numDosePoints = Read1Integer(key("numDosePoints"), lines);
    } else {
        numDosePoints = DosePointsHeld(prefix, lines);
        if (KeyPresent(key("dosePointIndex"), lines) && dosePointIndex >= numDosePoints &&
            dosePointIndex < kMaxDosePoints)
            numDosePoints = dosePointIndex + 1;
    }
    if (!CheckRange(key("numDosePoints"), numDosePoints, 0, kMaxDosePoints, error))
        return false;
    // An absent "dosePointIndex" reads 0, which names no point of an empty list: that means
    // no current point. Any other index must name a point or be -1.
    if (numDosePoints == 0 && dosePointIndex == 0)
        dosePointIndex = -1;
    if (!CheckRange(key("dosePointIndex"), dosePointIndex, -1, numDosePoints - 1, error))
        return false;
    for (int32_t i = 0; i < numDosePoints; ++i) {
        auto point = std::make_shared<DosePointClass>();
        dosePoint.push_back(point);
        point->Init(i);
        if (!point->Read(prefix + "dosePoint" + QString::number(i) + QLatin1Char('.'), lines,
                         error))
            return false;
    }
    return true;
}
