#include "document/AbsentKeyLog.h"

#include "platform/QuotedInput.h"

#include <algorithm>
#include <utility>

namespace {

AbsentKeyLog *gInnermostLog = nullptr;

// The field position of a key that begins with a field's prefix ("Field3.X1" gives 3 and the
// length of "Field3."); -1 and 0 for a key of the patient section.
std::pair<int32_t, qsizetype> FieldOfKey(QStringView key)
{
    constexpr QStringView kField = u"Field";
    if (!key.startsWith(kField))
        return {-1, 0};
    // The readers build these keys from positions 0 to 15: nine digits cannot overflow.
    constexpr qsizetype kMostDigits = 9;
    qsizetype end = kField.size();
    int32_t position = 0;
    while (end < key.size() && end - kField.size() < kMostDigits && key[end].isDigit()) {
        position = position * 10 + key[end].digitValue();
        ++end;
    }
    if (end == kField.size() || end >= key.size() || key[end] != u'.')
        return {-1, 0};
    return {position, end + 1};
}

} // namespace

AbsentKeyLog::AbsentKeyLog(KeyFilter filter) : keep(filter), outer(gInnermostLog)
{
    gInnermostLog = this;
}

AbsentKeyLog::~AbsentKeyLog()
{
    gInnermostLog = outer;
}

void AbsentKeyLog::Record(QStringView key, bool wasFound)
{
    AbsentKeyLog *log = gInnermostLog;
    if (!log)
        return;
    if (wasFound)
        ++log->found;
    else
        log->AddAbsent(key);
}

void AbsentKeyLog::RecordUnreadable(QStringView key, QStringView text)
{
    AbsentKeyLog *log = gInnermostLog;
    if (!log)
        return;
    Section &section = log->AddAbsent(key);
    if (section.unreadable.size() < kNamedPerSection)
        section.unreadable.append(key.sliced(FieldOfKey(key).second).toString() +
                                  QStringLiteral(" \"") + QuoteInput(text) + QLatin1Char('"'));
}

AbsentKeyLog::Section &AbsentKeyLog::AddAbsent(QStringView key)
{
    const auto [keyField, prefixLength] = FieldOfKey(key);
    // A plain copy: a structured binding cannot be captured by every compiler the build uses.
    const int32_t field = keyField;
    auto section = std::find_if(sections.begin(), sections.end(),
                                [field](const Section &s) { return s.field == field; });
    if (section == sections.end())
        section = sections.insert(sections.end(), Section{field, 0, {}, {}, {}});
    ++section->absent;
    const QStringView name = key.sliced(prefixLength);
    if (section->named.size() < kNamedPerSection)
        section->named.append(name.toString());
    if (keep && keep(name))
        section->kept.append(name.toString());
    return *section;
}
