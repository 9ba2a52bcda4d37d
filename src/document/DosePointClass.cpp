/*
 * Sets up, copies, mirrors, writes and reads a dose point, and manages the crossing-table lines a
 * read leaves as text. Read hands each table line to FindCrossingTableLineChecked, with
 * m_storedHCrossing or m_storedVCrossing as the place the line is held. The ray cast first calls
 * PrepareCrossingsForCast, so that later entry fills only the cells the cast did not write.
 * EnterStoredCrossings or EnterStoredCrossingsUnlessCast turn the text into table values when
 * something needs them. Save writes held text as it would enter, without entering it into the
 * point itself.
 */
#include "document/DosePointClass.h"

#include "core/Colors.h"
#include "document/CurrentSelection.h"
#include "document/FieldRecord.h"
#include "document/PatientFileRange.h"

#include <algorithm>

void DosePointClass::Init(int32_t newIndex)
{
    std::shared_ptr<FieldClass> current;
    if (GetCurrentField(current)) {
        const FieldRecord &field = RecordOf(*current);
        calcDepth = field.calcDepth;
        physDepth = field.physDepth;
        SSD = field.SSD;
    } else {
        calcDepth = 5.0;
        physDepth = 5.0;
        SSD = 100.0;
    }
    // The name counts from 1, and widening to qint64 first keeps newIndex + 1 from overflowing at
    // the largest int32_t: index 0 gives "Point #1".
    name = QStringLiteral("Point #") + QString::number(qint64(newIndex) + 1);
    rgb = gRedC;
    underBlock = false;
    underOutline = false;
    showRadii = false;
    inAir = false;
    outOfData.clear();
    wedgeEstimate.clear();
    lostValues.clear();
    x = 0.0;
    y = 0.0;
    dose = 0.0;
    index = newIndex;
    startPixel = QColor(255, 255, 255);
    effFieldMode = kEffFieldScatter;
    OAR = 1.0;
    SSDFactor = 1.0;
    BlockFactor = 1.0;
    PDD = 1.0;
    Sp = 1.0;
    Sc = 1.0;
    wedgeFactor = 1.0;
    trayFactor = 1.0;
    miscFactor = 1.0;
    userFactor = 1.0;
    rateFactor = 1.0;
    // resize only fixes the length at kCrossingRows, so entries a reused point already holds stay
    // as they are; the held crossing lines and notCalculated are also left unchanged.
    xCount.resize(size_t(kCrossingRows), 0.0);
    hCrossing.resize(size_t(kCrossingRows), CrossingRow{});
    vCrossing.resize(size_t(kCrossingRows), CrossingRow{});
}

void DosePointClass::Copy(const DosePointClass &source)
{
    Transfer(source, 1.0);
}

void DosePointClass::Oppose(const DosePointClass &source)
{
    Transfer(source, -1.0);
}

void DosePointClass::Transfer(const DosePointClass &source, double xSign)
{
    name = source.name;
    calcDepth = source.calcDepth;
    physDepth = source.physDepth;
    dose = source.dose;
    notCalculated = source.notCalculated;
    BlockFactor = source.BlockFactor;
    wedgeFactor = source.wedgeFactor;
    trayFactor = source.trayFactor;
    miscFactor = source.miscFactor;
    userFactor = source.userFactor;
    rateFactor = source.rateFactor;
    effectiveField = source.effectiveField;
    geometricField = source.geometricField;
    TARd0 = source.TARd0;
    SARsum = source.SARsum;
    BSFsum = source.BSFsum;
    OAR = source.OAR;
    PDD = source.PDD;
    FFactor = source.FFactor;
    Sp = source.Sp;
    Sc = source.Sc;
    SSD = source.SSD;
    SSDFactor = source.SSDFactor;
    x = xSign * source.x;
    y = source.y;
    // Seven candidates travel with the point, as in the patient file; entry 7 stays.
    effFields.resize(size_t(kNumEffFields), 0.0);
    // The loop stops at the source's size, so a shorter source list leaves this point's later
    // entries unchanged.
    for (size_t i = 0; i < 7 && i < source.effFields.size(); ++i)
        effFields[i] = source.effFields[i];
    effFieldMode = source.effFieldMode;
    numEffFields = source.numEffFields;
    h = source.h;
    v = source.v;
    index = source.index;
    underBlock = source.underBlock;
    underOutline = source.underOutline;
    showRadii = source.showRadii;
    rgb = source.rgb;
    startPixel = source.startPixel;
    xCount = source.xCount;
    // The copied list is brought back to kCrossingRows entries whatever length the source held, so
    // it has one entry per ray row.
    xCount.resize(size_t(kCrossingRows), 0.0);
    hCrossing = source.hCrossing;
    vCrossing = source.vCrossing;
    // The tables travel with whatever of them is still held as text.
    m_storedHCrossing = source.m_storedHCrossing;
    m_storedVCrossing = source.m_storedVCrossing;
    // The marked flag goes with the copied lines, since it says how they are to be entered into
    // the copied tables.
    m_storedCellsMarked = source.m_storedCellsMarked;
}

void DosePointClass::Save(const QString &prefix, QTextStream &out) const
{
    Save1String(prefix + "name", name, out);
    Save1Float(prefix + "depth", calcDepth, out);
    Save1Float(prefix + "physDepth", physDepth, out);
    Save1Float(prefix + "dose", dose, out);
    Save1Float(prefix + "BlockFactor", BlockFactor, out);
    Save1Float(prefix + "wedgeFactor", wedgeFactor, out);
    Save1Float(prefix + "trayFactor", trayFactor, out);
    Save1Float(prefix + "miscFactor", miscFactor, out);
    Save1Float(prefix + "rateFactor", rateFactor, out);
    Save1Float(prefix + "userFactor", userFactor, out);
    Save1Float(prefix + "effectiveField", effectiveField, out);
    Save1Float(prefix + "geometricField", geometricField, out);
    Save1Float(prefix + "TARd0", TARd0, out);
    Save1Float(prefix + "SARsum", SARsum, out);
    Save1Float(prefix + "BSFsum", BSFsum, out);
    Save1Float(prefix + "OAR", OAR, out);
    Save1Float(prefix + "PDD", PDD, out);
    Save1Float(prefix + "FFactor", FFactor, out);
    Save1Float(prefix + "Sc", Sc, out);
    Save1Float(prefix + "Sp", Sp, out);
    Save1Float(prefix + "SSD", SSD, out);
    Save1Float(prefix + "SSDFactor", SSDFactor, out);
    Save1Float(prefix + "x", x, out);
    Save1Float(prefix + "y", y, out);
    // Only effFields0 to effFields6 are written, so entry 7 is never saved; a list shorter than
    // seven writes 0 for the missing entries.
    for (int32_t i = 0; i < 7; ++i) {
        const double value = size_t(i) < effFields.size() ? effFields[size_t(i)] : 0.0;
        Save1Float(prefix + "effFields" + QString::number(i), value, out);
    }
    Save1Integer(prefix + "effFieldMode", effFieldMode, out);
    Save1Integer(prefix + "numEffFields", numEffFields, out);
    Save1Integer(prefix + "h", h, out);
    Save1Integer(prefix + "v", v, out);
    Save1Integer(prefix + "index", index, out);
    Save1Boolean(prefix + "underBlock", underBlock, out);
    Save1Boolean(prefix + "showRadii", showRadii, out);
    Save1Color(prefix + "rgb", rgb, out);
    Save1Color(prefix + "startPixel", startPixel, out);
    Save1Array(prefix + "xcount", kCrossingRows, xCount, out);
    // With no text held, the tables are written as they stand.
    if (!HoldsStoredCrossings()) {
        SaveCrossingTable(prefix + "hCrossing", hCrossing, out);
        SaveCrossingTable(prefix + "vCrossing", vCrossing, out);
        return;
    }
    // Save is const, so the held lines are entered into a scratch point holding copies of both
    // tables, both lines and the marked flag. This point keeps its text, and the scratch point's
    // tables are what get written.
    DosePointClass entered;
    entered.hCrossing = hCrossing;
    entered.vCrossing = vCrossing;
    entered.m_storedHCrossing = m_storedHCrossing;
    entered.m_storedVCrossing = m_storedVCrossing;
    entered.m_storedCellsMarked = m_storedCellsMarked;
    entered.EnterStoredCrossings();
    SaveCrossingTable(prefix + "hCrossing", entered.hCrossing, out);
    SaveCrossingTable(prefix + "vCrossing", entered.vCrossing, out);
}

namespace {

// Enters one held line into its table (only the cells still marked unread when `marked`) and
// lets the line go.
void EnterStoredLine(QByteArray &line, CrossingTable &table, bool marked)
{
    // An empty line means nothing is held for this table.
    if (line.isEmpty())
        return;
    // After a cast has marked the cells, only the cells still marked unread are filled, so the
    // cast's values are kept; otherwise the whole line is entered.
    if (marked)
        FillUnreadCells(line, table);
    else
        FillCrossingTable(line, table);
    // Clearing the text means a line is entered at most once and ends HoldsStoredCrossings for
    // this table.
    line.clear();
}

} // namespace

bool DosePointClass::HoldsStoredCrossings() const
{
    return !m_storedHCrossing.isEmpty() || !m_storedVCrossing.isEmpty();
}

void DosePointClass::EnterStoredCrossings()
{
    EnterStoredLine(m_storedHCrossing, hCrossing, m_storedCellsMarked);
    EnterStoredLine(m_storedVCrossing, vCrossing, m_storedCellsMarked);
    // Both lines are gone now, so the mark no longer applies to anything.
    m_storedCellsMarked = false;
}

void DosePointClass::PrepareCrossingsForCast()
{
    // Marks only while lines are held and not yet marked, so a second cast before entry does not
    // mark the cells again.
    if (!HoldsStoredCrossings() || m_storedCellsMarked)
        return;
    MarkUnreadCells(m_storedHCrossing, hCrossing);
    MarkUnreadCells(m_storedVCrossing, vCrossing);
    m_storedCellsMarked = true;
}

void DosePointClass::EnterStoredCrossingsUnlessCast()
{
    // Once the cells are marked, the cast has written the cells readers use, so the text stays
    // held for Save instead of being entered.
    if (!m_storedCellsMarked)
        EnterStoredCrossings();
}

bool DosePointClass::ReadDPhcrossing(QStringView key, const KeyWordText &lines, QString &error)
{
    // A line held from an earlier read is entered first, as reading it then would have; the
    // other table's line stays held unless the cells of both are marked.
    if (m_storedCellsMarked)
        EnterStoredCrossings();
    else
        EnterStoredLine(m_storedHCrossing, hCrossing, false);
    // The new line is held in m_storedHCrossing, which either branch above has just emptied.
    return FindCrossingTableLineChecked(key, hCrossing, lines, m_storedHCrossing, error);
}

bool DosePointClass::ReadDPvcrossing(QStringView key, const KeyWordText &lines, QString &error)
{
    // A line held from an earlier read is entered first, as reading it then would have; the
    // other table's line stays held unless the cells of both are marked.
    if (m_storedCellsMarked)
        EnterStoredCrossings();
    else
        EnterStoredLine(m_storedVCrossing, vCrossing, false);
    return FindCrossingTableLineChecked(key, vCrossing, lines, m_storedVCrossing, error);
}

bool DosePointClass::Read(const QString &prefix, const KeyWordText &lines, QString &error)
{
    SectionKeys key(prefix);
    name = Read1String(key("name"), lines);
    calcDepth = Read1Float(key("depth"), lines);
    physDepth = Read1Float(key("physDepth"), lines);
    dose = Read1Float(key("dose"), lines);
    BlockFactor = Read1Float(key("BlockFactor"), lines);
    wedgeFactor = Read1Float(key("wedgeFactor"), lines);
    trayFactor = Read1Float(key("trayFactor"), lines);
    miscFactor = Read1Float(key("miscFactor"), lines);
    rateFactor = Read1Float(key("rateFactor"), lines);
    userFactor = Read1Float(key("userFactor"), lines);
    effectiveField = Read1Float(key("effectiveField"), lines);
    geometricField = Read1Float(key("geometricField"), lines);
    TARd0 = Read1Float(key("TARd0"), lines);
    SARsum = Read1Float(key("SARsum"), lines);
    BSFsum = Read1Float(key("BSFsum"), lines);
    OAR = Read1Float(key("OAR"), lines);
    PDD = Read1Float(key("PDD"), lines);
    FFactor = Read1Float(key("FFactor"), lines);
    Sc = Read1Float(key("Sc"), lines);
    Sp = Read1Float(key("Sp"), lines);
    SSD = Read1Float(key("SSD"), lines);
    SSDFactor = Read1Float(key("SSDFactor"), lines);
    x = Read1Float(key("x"), lines);
    y = Read1Float(key("y"), lines);
    // Only the first seven candidates have lines; entry 7 keeps what the point held. The list is
    // first given its eight entries so the writes below stay in range.
    effFields.resize(size_t(kNumEffFields), 0.0);
    for (int32_t i = 0; i < 7; ++i)
        effFields[size_t(i)] = Read1Float(key("effFields", i), lines);
    effFieldMode = Read1Integer(key("effFieldMode"), lines);
    numEffFields = Read1Integer(key("numEffFields"), lines);
    // numEffFields must lie between 0 and kNumEffFields; a value out of range stops the read and
    // leaves the values read so far in the point.
    if (!CheckRange(key("numEffFields"), numEffFields, 0, kNumEffFields, error))
        return false;
    h = Read1Integer(key("h"), lines);
    v = Read1Integer(key("v"), lines);
    index = Read1Integer(key("index"), lines);
    underBlock = Read1Boolean(key("underBlock"), lines);
    showRadii = Read1Boolean(key("showRadii"), lines);
    rgb = Read1Color(key("rgb"), lines);
    startPixel = Read1Color(key("startPixel"), lines);
    // The && chain stops at the first failure, so a bad xcount line leaves both crossing tables
    // unread.
    return ReadArrayChecked(key("xcount"), xCount, lines, error) &&
           ReadDPhcrossing(key("hCrossing"), lines, error) &&
           ReadDPvcrossing(key("vCrossing"), lines, error);
}
