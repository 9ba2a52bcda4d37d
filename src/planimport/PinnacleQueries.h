#pragma once

// Read-only queries on the element trees of planning-system files. Tags, "Name" values and
// paths match when equal as whole strings without regard to letter case; the first element
// in file order wins. A null list gives the empty result (empty text or null).

#include <QString>
#include <cstdint>
#include <memory>

class PinnacleElementList;

// The value of the first element of `list` (any kind) tagged `tag`; "0" for a block; "".
QString GetStructureDatum(const std::shared_ptr<PinnacleElementList> &list, const QString &tag);

// The child list of the first element of `list` tagged `tag`; null when that first element is
// no block, even if a later one is.
std::shared_ptr<PinnacleElementList>
GetPinnacleStructure(const std::shared_ptr<PinnacleElementList> &list, const QString &tag);

// The child list of the first block of `list` tagged `tag` whose own first "Name" element has
// the value `name`. Blocks without a "Name" element, and elements that are no block, are
// passed over; a second "Name" element is never compared.
std::shared_ptr<PinnacleElementList>
GetNamedPinnacleStructure(const std::shared_ptr<PinnacleElementList> &list, const QString &tag,
                          const QString &name);

// The value of the element at `index` (from 0) of `list`, any kind; "" outside the list.
QString GetStructureIndexedDatum(const std::shared_ptr<PinnacleElementList> &list, int32_t index);

// The value of the first datum whose slash path ("Block/Inner/Tag", the tags of the enclosing
// blocks from the top of `list`) matches `path`, searched depth first in file order; "" when
// none. A block end ends the search of its list. The value also stands in gPDEvalue.
QString FindPinnacleDatum(const std::shared_ptr<PinnacleElementList> &list, const QString &path);

// The worker of FindPinnacleDatum: searches `list`, whose elements' paths start with `prefix`
// (empty at the top). True when found, the value then in gPDEvalue.
bool ParsePinnacleBranch(const std::shared_ptr<PinnacleElementList> &list, const QString &prefix,
                         const QString &path);
