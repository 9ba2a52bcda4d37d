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
        if (row.texts.value(0).trimmed().isEmpty())
            continue;
        const bool edited = row.source == nullptr || row.texts != row.shown;
        if (i >= 0) {
            placed[size_t(i)] = true;
            plan.entries.push_back({i, edited ? int(r) : -1});
            continue;
        }
        if (!edited)
            continue; // gone meanwhile: not written back
        int same = -1;
        if (!row.source) {
            for (size_t k = 0; k < inUse.size() && same < 0; ++k)
                if (!placed[k] && !wasFilledFrom(inUse[k].key) &&
                    inUse[k].name.compare(row.texts.value(0), Qt::CaseInsensitive) == 0)
                    same = int(k);
        }
        if (same >= 0)
            placed[size_t(same)] = true;
        plan.entries.push_back({same, int(r)});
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
