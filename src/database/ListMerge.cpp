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
    // The entry learnt meanwhile (not in the pane) that bears `name`, letter case ignored.
    const auto learntMeanwhile = [&](const QString &name) {
        for (size_t k = 0; k < inUse.size(); ++k)
            if (!placed[k] && !wasFilledFrom(inUse[k].key) &&
                inUse[k].name.compare(name, Qt::CaseInsensitive) == 0)
                return int(k);
        return -1;
    };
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
        const bool named = i < 0 || name != row.shown.value(0);
        if (edited && named) {
            if (const int same = learntMeanwhile(name); same >= 0) {
                placed[size_t(same)] = true;
                plan.entries.push_back({same, int(r)});
                continue;
            }
        }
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
