#include "document/BlockClass.h"

#include "beamdata/KeyWordLines.h"
#include "document/AbsentKeyLog.h"
#include "document/PatientFileRange.h"
#include "document/PatientFileValues.h"
#include "platform/NumberParse.h"

#include <algorithm>

void BlockClass::Init()
{
    index = 0;
    fileName.clear();
    fileRev.clear();
    name = QStringLiteral("Cerrobend");
    numPoints = 0;
    numLeaves = 0;
    drawnPoints = 0;
    mode = kShapeDrawn;
    area = 0.0;
    showRadii = false;
    enable = false;
    pctBlocked = 0.0;
    thickness = 7.5;
    ovalX = 3.0;
    ovalY = 3.0;
    poly.assign(1, 0);
    effectiveField = 0.0;
    geometricField = 0.0;
    fieldIndex = 0;
    effFieldMode = kEffFieldScatter;
    numEffFields = 0;
    effFields.assign(size_t(kNumEffFields), 0.0);
}

void BlockClass::Clear()
{
    poly.assign(1, 0);
    x.clear();
    y.clear();
    numPoints = 0;
    fileName.clear();
    area = 0.0;
    showRadii = false;
    enable = false;
    pctBlocked = 0.0;
    effectiveField = 0.0;
    geometricField = 0.0;
    fieldIndex = 0;
    numEffFields = 0;
    effFields.assign(size_t(kNumEffFields), 0.0);
    mode = kShapeDrawn;
}

QStringList BlockClass::ClearedKeys()
{
    return {QStringLiteral("block.x"),         QStringLiteral("block.y"),
            QStringLiteral("block.numPoints"), QStringLiteral("block.fileName"),
            QStringLiteral("block.enable"),    QStringLiteral("block.mode")};
}

void BlockClass::Copy(const BlockClass &source)
{
    Transfer(source, 1.0);
}

void BlockClass::Oppose(const BlockClass &source)
{
    Transfer(source, -1.0);
}

void BlockClass::Transfer(const BlockClass &source, double xSign)
{
    name = source.name;
    thickness = source.thickness;
    ovalX = source.ovalX;
    ovalY = source.ovalY;
    enable = source.enable;
    showRadii = source.showRadii;
    mode = source.mode;
    area = source.area;
    pctBlocked = source.pctBlocked;
    TARd0 = source.TARd0;
    SARsum = source.SARsum;
    BSFsum = source.BSFsum;
    effFieldMode = source.effFieldMode;
    geometricField = source.geometricField;
    effectiveField = source.effectiveField;
    numEffFields = source.numEffFields;
    effFields.resize(size_t(kNumEffFields), 0.0);
    for (size_t i = 0; i < size_t(kNumEffFields) && i < source.effFields.size(); ++i)
        effFields[i] = source.effFields[i];
    fieldIndex = source.fieldIndex;
    blockType = source.blockType;
    fileName = source.fileName;
    // A source whose lists are shorter than its count (never made by this program) gives only
    // the vertices it holds, so the copy keeps x, y and numPoints in agreement.
    const size_t n =
        std::min({size_t(std::max(source.numPoints, 0)), source.x.size(), source.y.size()});
    numPoints = int32_t(n);
    drawnPoints = numPoints; // the copied enable belongs to this polygon
    x.resize(n);
    y.resize(n);
    for (size_t i = 0; i < n; ++i) {
        x[i] = xSign * source.x[i];
        y[i] = source.y[i];
    }
}

void BlockClass::Save(const QString &prefix, QTextStream &out) const
{
    Save1Integer(prefix + "index", index, out);
    Save1String(prefix + "name", name, out);
    Save1Float(prefix + "thickness", thickness, out);
    Save1Float(prefix + "ovalX", ovalX, out);
    Save1Float(prefix + "ovalY", ovalY, out);
    Save1Boolean(prefix + "enable", enable, out);
    Save1Boolean(prefix + "showRadii", showRadii, out);
    Save1Integer(prefix + "mode", mode, out);
    Save1Float(prefix + "area", area, out);
    Save1Float(prefix + "pctBlocked", pctBlocked, out);
    Save1Float(prefix + "TARd0", TARd0, out);
    Save1Float(prefix + "SARsum", SARsum, out);
    Save1Float(prefix + "BSFsum", BSFsum, out);
    Save1Integer(prefix + "effFieldMode", effFieldMode, out);
    Save1Float(prefix + "geometricField", geometricField, out);
    Save1Float(prefix + "effectiveField", effectiveField, out);
    Save1Integer(prefix + "numEffFields", numEffFields, out);
    for (int32_t i = 0; i < kNumEffFields; ++i) {
        const double value = size_t(i) < effFields.size() ? effFields[size_t(i)] : 0.0;
        Save1Float(prefix + "effFields" + QString::number(i), value, out);
    }
    Save1Integer(prefix + "fieldIndex", fieldIndex, out);
    Save1Integer(prefix + "blockType", blockType, out);
    Save1String(prefix + "fileName", fileName, out);
    Save1String(prefix + "fileRev", fileRev, out);
    Save1Integer(prefix + "numLeaves", numLeaves, out);
    // The count written is the number of vertices the lists really hold, so the x and y
    // lines always carry exactly numPoints values.
    const int32_t n = int32_t(std::min({size_t(std::max(numPoints, 0)), x.size(), y.size()}));
    Save1Integer(prefix + "numPoints", n, out);
    if (n > 0) {
        Save1Array(prefix + "x", n, x, out);
        Save1Array(prefix + "y", n, y, out);
    }
}

namespace {

// The count a list line of the read window gives (its field 2), -1 when the key has no line.
// Not told to the log: the list itself is read with its count.
int32_t ListLineCount(QStringView key, const KeyWordText &lines)
{
    QStringView count;
    if (!FindKeyWordValue(lines, key, 2, count))
        return -1;
    return ToInt32(KeyWordFieldNumber(count));
}

} // namespace

int32_t BlockClass::PointsHeld(SectionKeys &key, const KeyWordText &lines)
{
    const int32_t xs = ListLineCount(key("x"), lines);
    const int32_t ys = ListLineCount(key("y"), lines);
    if (xs >= 1 && xs == ys)
        return xs;
    // No points, or lists that disagree: nothing to read the count from, it is lost.
    AbsentKeyLog::Record(key("numPoints"), false);
    return 0;
}

bool BlockClass::Read(const QString &prefix, const KeyWordText &lines, QString &error)
{
    SectionKeys key(prefix);
    index = Read1Integer(key("index"), lines);
    name = Read1String(key("name"), lines);
    thickness = Read1Float(key("thickness"), lines);
    ovalX = Read1Float(key("ovalX"), lines);
    ovalY = Read1Float(key("ovalY"), lines);
    enable = Read1Boolean(key("enable"), lines);
    showRadii = Read1Boolean(key("showRadii"), lines);
    mode = Read1Integer(key("mode"), lines);
    area = Read1Float(key("area"), lines);
    pctBlocked = Read1Float(key("pctBlocked"), lines);
    TARd0 = Read1Float(key("TARd0"), lines);
    SARsum = Read1Float(key("SARsum"), lines);
    BSFsum = Read1Float(key("BSFsum"), lines);
    effFieldMode = Read1Integer(key("effFieldMode"), lines);
    geometricField = Read1Float(key("geometricField"), lines);
    effectiveField = Read1Float(key("effectiveField"), lines);
    numEffFields = Read1Integer(key("numEffFields"), lines);
    if (!CheckRange(key("numEffFields"), numEffFields, 0, kNumEffFields, error))
        return false;
    effFields.resize(size_t(kNumEffFields), 0.0);
    for (int32_t i = 0; i < kNumEffFields; ++i)
        effFields[size_t(i)] = Read1Float(key("effFields", i), lines);
    fieldIndex = Read1Integer(key("fieldIndex"), lines);
    if (!CheckRange(key("fieldIndex"), fieldIndex, 0, kNumEffFields - 1, error))
        return false;
    blockType = Read1Integer(key("blockType"), lines);
    fileName = Read1String(key("fileName"), lines);
    fileRev = Read1String(key("fileRev"), lines);
    numLeaves = Read1Integer(key("numLeaves"), lines);
    // A count the file lost is read from the points it holds, so that none is dropped.
    numPoints = KeyPresent(key("numPoints"), lines) ? Read1Integer(key("numPoints"), lines)
                                                    : PointsHeld(key, lines);
    if (!CheckRange(key("numPoints"), numPoints, 0, kMaxPoints, error))
        return false;
    drawnPoints = numPoints; // the stored enable is the user's choice for this polygon
    // Entries that a short x or y line does not fill are 0, never stale coordinates.
    x.assign(size_t(numPoints), 0.0);
    y.assign(size_t(numPoints), 0.0);
    if (numPoints > 0) {
        if (!ReadArrayChecked(key("x"), x, lines, error) ||
            !ReadArrayChecked(key("y"), y, lines, error))
            return false;
    }
    return true;
}
