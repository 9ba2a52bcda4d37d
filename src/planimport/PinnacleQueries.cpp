/*
 * Searches the element trees of planning files by tag, by block name, by position and by slash
 * path. The first four lookups scan a single list in file order and compare through Matches, which
 * ignores letter case. FindPinnacleDatum resets the shared value and block stack, then hands off
 * to ParsePinnacleBranch. That walk goes depth first, builds each element's path from the tags of
 * its enclosing blocks, pushes a list before descending and pops it afterwards, and leaves a found
 * value in gPDEvalue.
 */
#include "planimport/PinnacleQueries.h"

#include "core/ImportState.h"
#include "planimport/PinnacleElement.h"
#include "planimport/PinnacleElementList.h"
#include "planimport/PinnacleFileSyntax.h"

namespace {

bool Matches(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

QString GetStructureDatum(const std::shared_ptr<PinnacleElementList> &list, const QString &tag)
{
    if (!list)
        return QString();
    for (const auto &element : list->item) {
        // Null entries are skipped. The first match wins whatever its type, so a block tagged
        // first hides a later datum with the same tag.
        if (element && Matches(element->tag, tag))
            return element->value;
    }
    return QString();
}

std::shared_ptr<PinnacleElementList>
GetPinnacleStructure(const std::shared_ptr<PinnacleElementList> &list, const QString &tag)
{
    if (!list)
        return nullptr;
    for (const auto &element : list->item) {
        if (element && Matches(element->tag, tag))
            return element->container;
    }
    return nullptr;
}

std::shared_ptr<PinnacleElementList>
GetNamedPinnacleStructure(const std::shared_ptr<PinnacleElementList> &list, const QString &tag,
                          const QString &name)
{
    if (!list)
        return nullptr;
    for (const auto &element : list->item) {
        if (!element || !element->container || !Matches(element->tag, tag))
            continue;
        for (const auto &inner : element->container->item) {
            if (inner && Matches(inner->tag, QStringLiteral("Name"))) {
                if (Matches(inner->value, name))
                    return element->container;
                break; // only the block's first "Name" counts
            }
        }
    }
    return nullptr;
}

QString GetStructureIndexedDatum(const std::shared_ptr<PinnacleElementList> &list, int32_t index)
{
    // Negative indexes are refused before the cast to size_t, where they would wrap to huge
    // values.
    if (!list || index < 0 || size_t(index) >= list->item.size())
        return QString();
    const auto &element = list->item[size_t(index)];
    return element ? element->value : QString();
}

QString FindPinnacleDatum(const std::shared_ptr<PinnacleElementList> &list, const QString &path)
{
    // Both globals are cleared first, so a failed search leaves no stale value or open blocks
    // behind.
    gPDEvalue.clear();
    gPDEStack.clear();
    return ParsePinnacleBranch(list, QString(), path) ? gPDEvalue : QString();
}

bool ParsePinnacleBranch(const std::shared_ptr<PinnacleElementList> &list, const QString &prefix,
                         const QString &path)
{
    if (!list || path.isEmpty())
        return false;
    for (const auto &element : list->item) {
        if (!element)
            continue;
        // For example, a datum tagged Gantry inside block Beam of the top list gets the path
        // Beam/Gantry.
        const QString own =
            prefix.isEmpty() ? element->tag : prefix + QStringLiteral("/") + element->tag;
        switch (element->type) {
        case PinnacleElement::kBlockStart: {
            // The recursion is as deep as the tree, which the reader caps.
            PushPDE(list);
            const bool found = ParsePinnacleBranch(element->container, own, path);
            const auto back = PopPDE();
            if (found)
                return true;
            // A null pop means the stack was found empty, and the whole search then ends as not
            // found.
            if (!back)
                return false;
            break;
        }
        case PinnacleElement::kBlockEnd:
            // A block end stops only this list; the caller goes on with the next element of its
            // own list.
            return false;
        default:
            if (Matches(own, path)) {
                gPDEvalue = element->value;
                return true;
            }
            break;
        }
    }
    return false;
}
