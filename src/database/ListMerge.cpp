#include "database/ListMerge.h"

#include <algorithm>

ListMergePlan PlanListMerge(const std::vector<InUseEntry> &inUse,
                            const std::vector<const void *> &filledFrom,
                            const std::vector<PaneRow> &rows)
{
    const auto indexInUse = [&](const void *key) {
        for (size_t i = 0; i < inUse.size(); ++i)
            if (key && inUse[i].key == key)
                return int(i);
        return -1;
    };
    const auto wasFilledFrom = [&](const void *key) {
        return std::find(filledFrom.begin(), filledFrom.end(), key) != filledFrom.end();
    };
    ListMergePlan plan;
    // Which entries of the list in use are already placed: each is listed once.
    std::vector<bool> placed(inUse.size(), false);
    for (size_t r = 0; r < rows.size(); ++r) {
        const PaneRow &row = rows[r];
        int i = indexInUse(row.source);
        // A second row of one entry is the user's own copy of it.
        if (i >= 0 && placed[size_t(i)])
            i = -1;
        const QString name = row.texts.value(0);
        if (name.trimmed().isEmpty()) {
            if (i >= 0) {
                placed[size_t(i)] = true;
                plan.entries.push_back({i, int(r), true});
            }
            continue;
        }
        const bool edited = row.source == nullptr || row.texts != row.shown;
        // A row stays the entry it was read from whatever its name now: one named as an entry
        // learnt meanwhile is never merged into it (the save refuses the name instead).
        if (i >= 0) {
            placed[size_t(i)] = true;
            plan.entries.push_back({i, edited ? int(r) : -1});
            continue;
        }
        if (edited)
            plan.entries.push_back({-1, int(r)});
        // else gone meanwhile: not written back
    }
    for (size_t k = 0; k < inUse.size(); ++k) {
        if (placed[k])
            continue;
        if (wasFilledFrom(inUse[k].key))
            plan.deleted.push_back(int(k));
        else
            plan.entries.push_back({int(k), -1});
    }
    return plan;
}

QString NameLearntMeanwhile(const std::vector<InUseEntry> &inUse,
                            const std::vector<const void *> &filledFrom,
                            const std::vector<PaneRow> &rows)
{
    for (const PaneRow &row : rows) {
        const QString name = row.texts.value(0);
        const bool named = row.source == nullptr || name != row.shown.value(0);
        if (!named || name.trimmed().isEmpty())
            continue;
        for (const InUseEntry &entry : inUse)
            if (std::find(filledFrom.begin(), filledFrom.end(), entry.key) == filledFrom.end() &&
                entry.name.compare(name, Qt::CaseInsensitive) == 0)
                return entry.name;
    }
    return {};
}

QString NameListedTwice(const std::vector<PaneRow> &rows)
{
    for (size_t r = 0; r < rows.size(); ++r) {
        const QString name = rows[r].texts.value(0);
        if (name.trimmed().isEmpty())
            continue;
        for (size_t s = r + 1; s < rows.size(); ++s)
            if (rows[s].texts.value(0).compare(name, Qt::CaseInsensitive) == 0)
                return name;
    }
    return {};
}

QStringList ChangedColumns(const QStringList &columns, const QStringList &before,
                           const QStringList &after)
{
    QStringList changed;
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (i == 0 || before.value(i) != after.value(i))
            changed << columns[i];
    return changed;
}
