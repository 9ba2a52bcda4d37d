/*
 * Keeps the list of a field's keys that its patient file did not give, and takes keys off or puts
 * them on as values change. Add keeps each key once, and Settle drops the keys a change sets.
 * Derive and Apply carry lostness forward: a value set from any lost input becomes lost, and one
 * set from given inputs is settled. RemoveDosePoint renumbers dose-point keys after a point goes,
 * and Text names the first keys for the user. IsUsersValue sorts keys into values the user enters
 * and values that are computed or only shown.
 */
#include "document/LostKeys.h"

#include <algorithm>
#include <initializer_list>

namespace {

bool IsOneOf(QStringView key, std::initializer_list<QStringView> names)
{
    return std::find(names.begin(), names.end(), key) != names.end();
}

// A key of a dose point's section without its position ("dosePoint12.x" gives "x"); empty for
// any other key.
QStringView DosePointKey(QStringView key)
{
    constexpr QStringView kDosePoint = u"dosePoint";
    if (!key.startsWith(kDosePoint))
        return {};
    qsizetype end = kDosePoint.size();
    while (end < key.size() && key[end].isDigit())
        ++end;
    // At least one digit must follow "dosePoint", and a dot must follow the digits: "dosePoint.x"
    // and "dosePoint3" both give empty.
    if (end == kDosePoint.size() || end >= key.size() || key[end] != u'.')
        return {};
    return key.sliced(end + 1);
}

} // namespace

bool LostKeys::IsUsersValue(QStringView key)
{
    constexpr QStringView kBlock = u"block.";
    if (const QStringView point = DosePointKey(key); !point.isEmpty()) {
        // Where the point is, its name, depths and SSD; everything else of it is its
        // calculation's, done again before its dose is shown, or its look on the canvas. Its
        // effective-field mode is read by nothing: its dose takes the field's.
        return IsOneOf(point, {u"name", u"depth", u"physDepth", u"SSD", u"x", u"y"});
    }
    // Block keys starting "effFields", and the listed block keys, are computed; every other block
    // key is the user's.
    if (key.startsWith(kBlock)) {
        const QStringView block = key.sliced(kBlock.size());
        return !block.startsWith(u"effFields") &&
               !IsOneOf(block, {u"index", u"area", u"pctBlocked", u"TARd0", u"SARsum", u"BSFsum",
                                u"geometricField", u"effectiveField", u"numEffFields",
                                u"fieldIndex", u"showRadii"});
    }
    // Any other key is the user's unless it is one of these computed or display-only values.
    return !IsOneOf(key, {u"area",
                          u"MU",
                          u"tpsRatio",
                          u"eqSqr",
                          u"xStart",
                          u"xcount",
                          u"xRadius",
                          u"minxIndex",
                          u"minxRadius",
                          u"hCrossing",
                          u"vCrossing",
                          u"ijCrossing",
                          u"virgin",
                          u"beamName2",
                          u"zoom",
                          u"printZoom",
                          u"plotMode",
                          u"PDDDepth",
                          u"enable",
                          u"mix",
                          u"beamOrientation",
                          u"RxTPSDose",
                          u"dosePointIndex"});
}

bool LostKeys::Contains(QStringView key) const
{
    return std::any_of(keys.begin(), keys.end(), [key](const QString &k) { return k == key; });
}

void LostKeys::Add(const QString &key)
{
    if (!Contains(key))
        keys.append(key);
}

void LostKeys::Settle(const QStringList &set)
{
    if (keys.isEmpty())
        return;
    // An entry ending in '*' settles every key that begins with the rest of it: "dosePoint2.*"
    // removes "dosePoint2.x", while "X1" removes only "X1".
    keys.removeIf([&set](const QString &key) {
        return std::any_of(set.begin(), set.end(), [&key](const QString &entry) {
            if (entry.endsWith(u'*'))
                return key.startsWith(QStringView(entry).chopped(1));
            return key == entry;
        });
    });
}

void LostKeys::SwapXJaws()
{
    for (QString &key : keys) {
        if (key == u"X1")
            key = QStringLiteral("X2");
        else if (key == u"X2")
            key = QStringLiteral("X1");
    }
}

void LostKeys::RemoveDosePoint(int32_t i)
{
    constexpr QStringView kDosePoint = u"dosePoint";
    QStringList kept;
    for (const QString &key : keys) {
        if (DosePointKey(key).isEmpty()) {
            kept << key;
            continue;
        }
        // DosePointKey has already checked that digits sit between "dosePoint" and this first dot.
        // So removing point 2 keeps "dosePoint1.x", drops "dosePoint2.name" and turns
        // "dosePoint3.y" into "dosePoint2.y".
        const qsizetype dot = key.indexOf(u'.');
        const int32_t point =
            QStringView(key).sliced(kDosePoint.size(), dot - kDosePoint.size()).toInt();
        if (point < i)
            kept << key;
        else if (point > i)
            kept << kDosePoint.toString() + QString::number(point - 1) + key.sliced(dot);
    }
    keys = kept;
}

void LostKeys::Derive(const QStringList &derived, const QStringList &inputs)
{
    // With nothing lost, nothing can be settled and no input can be lost, so every derived value
    // stays given.
    if (keys.isEmpty())
        return;
    const bool fromLost = std::any_of(inputs.begin(), inputs.end(),
                                      [this](const QString &input) { return Contains(input); });
    if (!fromLost) {
        Settle(derived);
        return;
    }
    for (const QString &key : derived)
        Add(key);
}

void LostKeys::Apply(const FieldEdit &edit)
{
    if (keys.isEmpty())
        return;
    // Each part's inputs are checked against the keys as they were before the edit. A key one part
    // adds or settles therefore does not change how a later part of the same edit is judged.
    const LostKeys before = *this;
    for (const FieldEdit::Part &part : edit.Parts()) {
        const bool fromLost =
            std::any_of(part.read.begin(), part.read.end(),
                        [&before](const QString &input) { return before.Contains(input); });
        if (fromLost) {
            for (const QString &key : part.set)
                Add(key);
        } else {
            Settle(part.set);
        }
    }
}

FieldEdit &FieldEdit::Sets(const QStringList &set, const QStringList &read)
{
    parts.push_back({set, read});
    return *this;
}

QString LostKeys::Text() const
{
    QStringList named;
    // Only the first kNamedInText keys are named and the rest are counted: were it 3, five lost
    // keys would read "a, b, c and 2 more".
    for (qsizetype i = 0; i < keys.size() && i < kNamedInText; ++i)
        named << (keys[i] == kWholeSection ? QStringLiteral("its whole section") : keys[i]);
    QString text = named.join(QStringLiteral(", "));
    if (keys.size() > kNamedInText)
        text += QStringLiteral(" and %1 more").arg(keys.size() - kNamedInText);
    return text;
}
