#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <vector>

// What one gesture did to a field's values, part by part: the keys of the values it set, each
// part with the keys of the stored values it read to make them. A value the user typed or chose
// (the value shown included) is made from nothing; Sym sets X1 and X2 from X1 and X2; Mirror
// sets the outline's x from its points and the X jaws.
class FieldEdit
{
public:
    struct Part
    {
        QStringList set;
        QStringList read;
    };

    FieldEdit() = default;
    // The edit sets `set` from nothing the field holds.
    explicit FieldEdit(const QStringList &set) { Sets(set); }

    // One more part: `set` made from `read`.
    FieldEdit &Sets(const QStringList &set, const QStringList &read = {});
    const std::vector<Part> &Parts() const { return parts; }

private:
    std::vector<Part> parts;
};

// The values of one field that its patient file did not give and that nobody has set since:
// the keys of the field's section (without the "FieldN." prefix: "calcDepth", "block.enable",
// "dosePoint2.x") whose lines were missing, so the reader gave them their absent values (0, the
// text "0", a switch off). Such a value is the reader's, not the user's: the field's MU is
// invalid while any is held. A key leaves the list when the user sets its value (typing or
// choosing it, the value shown included), when the field's rules derive it from values that
// are all the user's, or when the field is cleared. The list itself is not written: a key still
// lost has its line left out of the file a save writes, as it came, so the next read finds it
// lost again.
class LostKeys
{
public:
    // Keys named in a text; a field that lost more counts them only.
    static constexpr int32_t kNamedInText = 12;
    // The key that stands for the whole section of a field that is not in the file: the field
    // opened as a new field, which holds none of the values the file once gave it.
    static constexpr QStringView kWholeSection = u"index";

    // False for the keys that need nobody to set them again: values the program derives from
    // the field's other values before anything uses them (areas, equivalent squares, the MU,
    // the crossings, the block's and dose points' sums and factors), values it never reads,
    // and choices of how a window shows the field (zooms, the isodose plane, the depth-dose
    // read-out, the radii shown, a point's colour) or which fields are printed or summed
    // together (the field list's own tick columns).
    static bool IsUsersValue(QStringView key);

    bool IsEmpty() const { return keys.isEmpty(); }
    bool Contains(QStringView key) const;
    // In the order they were found.
    const QStringList &Keys() const { return keys; }

    // Adds `key` (once).
    void Add(const QString &key);
    // Removes every listed key; an entry ending in '*' removes every key it begins
    // ("dosePoint*" every key of every dose point).
    void Settle(const QStringList &set);
    void Clear() { keys.clear(); }
    // X1 ↔ X2, for the opposing field, whose jaws are swapped.
    void SwapXJaws();
    // Dose point `i` was deleted: its keys go and those of the points after it move down one.
    void RemoveDosePoint(int32_t i);

    // The field's rules made `derived` from `inputs`: a value derived from values that are all
    // the user's is the user's too, one derived from any lost value is lost with it.
    void Derive(const QStringList &derived, const QStringList &inputs);
    // Derive for each part of a gesture, every part judged by the values lost before the
    // gesture: what a part set from any lost value is lost, what it set from the user's values
    // alone is the user's.
    void Apply(const FieldEdit &edit);

    // "calcDepth, physDepth", the first kNamedInText by name and the rest counted; the whole
    // section is named as such.
    QString Text() const;

private:
    QStringList keys;
};
