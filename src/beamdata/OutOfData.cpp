#include "beamdata/OutOfData.h"

#include "core/EdgeTolerance.h"
#include "platform/NumberFormat.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace {

// The innermost open scope; the program calculates on one thread.
thread_local OutOfDataScope *gInnermostScope = nullptr;

// Below the first abscissa (true) or beyond the last (false).
bool LiesBelow(const OutOfDataEntry &entry)
{
    return entry.value < entry.first;
}

// The same look-up: one table of one beam left on the same side in the same quantity.
bool SameLookUp(const OutOfDataEntry &a, const OutOfDataEntry &b)
{
    return a.quantity == b.quantity && a.first == b.first && a.last == b.last &&
           LiesBelow(a) == LiesBelow(b) && a.table == b.table && a.beam == b.beam;
}

// One line per look-up names the argument farthest from the data.
void KeepFarther(OutOfDataEntry &kept, double value)
{
    if (LiesBelow(kept) ? value < kept.value : value > kept.value)
        kept.value = value;
}

// True when `table` is the name NoteOutOfData gives the source's table, compared without
// building that name.
bool NamesTable(const QString &table, const OutOfDataSource &source)
{
    const QLatin1StringView kind(source.table);
    if (!source.part)
        return table == kind;
    const QStringView text(table);
    const QString &part = *source.part;
    return text.size() == kind.size() + part.size() + 3 && text.startsWith(kind) &&
           text.sliced(kind.size(), 2) == QLatin1StringView(" \"") &&
           text.sliced(kind.size() + 2, part.size()) == part && text.endsWith(QLatin1Char('"'));
}

QString QuantityName(OutOfDataQuantity quantity)
{
    switch (quantity) {
    case OutOfDataQuantity::Depth:
        return QStringLiteral("depth");
    case OutOfDataQuantity::FieldSize:
        return QStringLiteral("field size");
    case OutOfDataQuantity::Radius:
        return QStringLiteral("radius");
    case OutOfDataQuantity::OffAxisDistance:
        return QStringLiteral("off-axis distance");
    case OutOfDataQuantity::SSD:
        return QStringLiteral("SSD");
    case OutOfDataQuantity::JawPosition:
        return QStringLiteral("jaw position");
    }
    return QString();
}

// The mask that shows value apart from the end of the range it lies beyond: one decimal, more
// while the two would read the same (8.04 beyond 8.0 shows as 8.04, not 8.0).
QString LengthMask(double value, double end)
{
    QString mask = QStringLiteral("0.0");
    for (int32_t places = 1; places < 6 && FormatNumber(value, mask) == FormatNumber(end, mask);
         ++places)
        mask += QLatin1Char('0');
    return mask;
}

} // namespace

bool operator==(const OutOfDataEntry &a, const OutOfDataEntry &b)
{
    return a.table == b.table && a.beam == b.beam && a.quantity == b.quantity &&
           a.value == b.value && a.first == b.first && a.last == b.last;
}

OutOfDataScope::OutOfDataScope() : outer(gInnermostScope)
{
    gInnermostScope = this;
}

OutOfDataScope::~OutOfDataScope()
{
    gInnermostScope = outer;
}

bool IsRecordingOutOfData()
{
    return gInnermostScope != nullptr;
}

void RecordOutOfData(const OutOfDataEntry &entry)
{
    OutOfDataScope *scope = gInnermostScope;
    if (!scope)
        return;
    for (OutOfDataEntry &kept : scope->entries) {
        if (SameLookUp(kept, entry)) {
            KeepFarther(kept, entry.value);
            return;
        }
    }
    scope->entries.push_back(entry);
}

void ReplayOutOfData(const std::vector<OutOfDataEntry> &entries)
{
    if (!gInnermostScope)
        return;
    for (const OutOfDataEntry &entry : entries)
        RecordOutOfData(entry);
}

void NoteOutOfData(const OutOfDataSource &source, OutOfDataQuantity quantity, double value,
                   double first, double last)
{
    // A NaN lies neither below nor beyond: it is a meaningless entry, reported as such.
    OutOfDataScope *scope = gInnermostScope;
    // Depths and field sizes reach the look-ups through projections (a jaw times a ratio of
    // distances) whose last bit can fall past the end of a table for a field that lies exactly
    // on it: within the edge tolerance that is rounding, not a look-up outside the data.
    if (!scope || !source.table || !(Edge::Below(value, first) || Edge::Above(value, last)))
        return;
    // A look-up already recorded (a sweep of radii reads one table many times) is merged
    // without building its entry.
    const bool below = value < first;
    for (OutOfDataEntry &kept : scope->entries) {
        if (kept.quantity == quantity && kept.first == first && kept.last == last &&
            LiesBelow(kept) == below &&
            (source.beam ? kept.beam == *source.beam : kept.beam.isEmpty()) &&
            NamesTable(kept.table, source)) {
            KeepFarther(kept, value);
            return;
        }
    }
    OutOfDataEntry entry;
    entry.table = QString::fromLatin1(source.table);
    if (source.part)
        entry.table += QStringLiteral(" \"") + *source.part + QLatin1Char('"');
    if (source.beam)
        entry.beam = *source.beam;
    entry.quantity = quantity;
    entry.value = value;
    entry.first = first;
    entry.last = last;
    RecordOutOfData(entry);
}

namespace {

QString ComposeOutOfDataWarning(const OutOfDataEntry &entry)
{
    const double end = LiesBelow(entry) ? entry.first : entry.last;
    const QString mask = LengthMask(entry.value, end);
    const QString rangeMask = QStringLiteral("0.0");
    QString text =
        QStringLiteral("The %1 %2 cm lies outside the %3")
            .arg(QuantityName(entry.quantity), FormatNumber(entry.value, mask), entry.table);
    if (!entry.beam.isEmpty())
        text += QStringLiteral(" of \"") + entry.beam + QLatin1Char('"');
    text += QStringLiteral(" (data cover %1 to %2 cm); the nearest value in the data was used.")
                .arg(FormatNumber(entry.first, rangeMask), FormatNumber(entry.last, rangeMask));
    return text;
}

bool SameBitsEntry(const OutOfDataEntry &a, const OutOfDataEntry &b)
{
    return a.quantity == b.quantity &&
           std::bit_cast<uint64_t>(a.value) == std::bit_cast<uint64_t>(b.value) &&
           std::bit_cast<uint64_t>(a.first) == std::bit_cast<uint64_t>(b.first) &&
           std::bit_cast<uint64_t>(a.last) == std::bit_cast<uint64_t>(b.last) &&
           a.table == b.table && a.beam == b.beam;
}

// The texts of the last warnings composed. A point's dose, recalculated after every edit, lists
// the same few look-ups each time, and their texts (three numbers laid out through masks) cost
// more than the dose. The text depends only on the entry, so an entry equal to the bit takes
// the kept text. The program calculates on one thread.
constexpr size_t kKeptWarnings = 64;

struct KeptWarning
{
    OutOfDataEntry entry;
    QString text;
};

} // namespace

QString OutOfDataWarning(const OutOfDataEntry &entry)
{
    thread_local std::vector<KeptWarning> kept;
    thread_local size_t next = 0;
    for (const KeptWarning &k : kept)
        if (SameBitsEntry(k.entry, entry))
            return k.text;
    KeptWarning made{entry, ComposeOutOfDataWarning(entry)};
    if (kept.size() < kKeptWarnings) {
        kept.push_back(made);
    } else {
        kept[next] = made;
        next = (next + 1) % kKeptWarnings;
    }
    return made.text;
}

QStringList OutOfDataWarnings(const std::vector<OutOfDataEntry> &entries)
{
    QStringList lines;
    for (const OutOfDataEntry &entry : entries)
        lines << OutOfDataWarning(entry);
    return lines;
}
