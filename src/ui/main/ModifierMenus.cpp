/*
 * Builds the rows of the modifier menus and decides the wedge limit labels and the block
 * thumbnail's source square, without touching any widget or field. Every menu starts from
 * MenuRows' single "none" row. AddRow appends each row's text and its index in beam->modifiers
 * side by side. A look-up run once per menu gives the index whose row is selected, and EndRows
 * then records namedRows and, when nothing was found, appends the stored name as a missing row.
 * FindCutoutCone relies on ContainsToken to match cone names inside a cutout name.
 */
#include "ui/main/ModifierMenus.h"

#include "beamdata/BeamDataLookups.h"
#include "beamdata/VarianEDWClass.h"
#include "core/BeamClass.h"
#include "core/ConeClass.h"
#include "core/ModifierClass.h"
#include "document/FieldClass.h"

#include <algorithm>
#include <cmath>

namespace {

QString Missing(const QString &name)
{
    return name + QStringLiteral(" (missing)");
}

// rows and item grow together, so item[k] is the beam index of row k; every row added in this file
// goes through here to keep the two lists the same length.
void AddRow(MenuRows &menu, const QString &text, int32_t item)
{
    menu.rows << text;
    menu.item.push_back(item);
}

// Closes the named rows and, for a stored name nothing matched, adds it as a missing row.
void EndRows(MenuRows &menu, bool found, const QString &stored)
{
    // namedRows is taken before the missing row is added, so that row, when present, sits at index
    // namedRows.
    menu.namedRows = int(menu.rows.size());
    // A stored name that IsNoneName accepts means nothing was chosen, so it adds no row and
    // selected stays where it was.
    if (!found && !IsNoneName(stored)) {
        AddRow(menu, Missing(stored), -1);
        menu.selected = int(menu.rows.size()) - 1;
    }
}

// Index of the modifier the per-type look-up finds for name; any other type gives -1, so its menu
// selects nothing and shows a stored name as missing.
int32_t LookUp(const std::shared_ptr<BeamClass> &beam, int32_t type, const QString &name)
{
    switch (type) {
    case ModifierClass::kTray:
        return GetTrayIndex(beam, name);
    case ModifierClass::kMisc:
        return GetMiscIndex(beam, name);
    case ModifierClass::kCutout:
        return GetCutoutIndex(beam, name);
    case ModifierClass::kWedge:
        return GetWedgeIndex(beam, name);
    default:
        return -1;
    }
}

// A cone name is a whole token of the cutout name: bounded by the ends of the text or by
// characters that are neither letters nor digits nor a decimal point ("4.5x4.5" stays whole).
bool ContainsToken(const QString &text, const QString &token)
{
    // An empty token would match at every position, so it never counts as found.
    if (token.isEmpty())
        return false;
    const auto boundary = [&](qsizetype i) {
        // Positions just outside the text count as boundaries, so a token at either end of the
        // text can match.
        if (i < 0 || i >= text.size())
            return true;
        const QChar c = text.at(i);
        return !c.isLetterOrNumber() && c != QLatin1Char('.');
    };
    qsizetype from = 0;
    // Each occurrence is tested in turn, moving on by one character: the token "5" in "15x15
    // circle" is found at 1 and at 4, each preceded by '1', so it is no token there.
    while ((from = text.indexOf(token, from, Qt::CaseInsensitive)) >= 0) {
        if (boundary(from - 1) && boundary(from + token.size()))
            return true;
        ++from;
    }
    return false;
}

} // namespace

MenuRows ModifierMenuRows(const std::shared_ptr<BeamClass> &beam, int32_t type,
                          const QString &stored)
{
    MenuRows menu;
    // The look-up runs once, and its index into beam->modifiers is compared with each i, so only
    // that modifier's row is selected; without a beam the menu is "none" plus possibly the missing
    // row.
    const int32_t found = beam ? LookUp(beam, type, stored) : -1;
    if (beam)
        for (size_t i = 0; i < beam->modifiers.size(); ++i) {
            const auto &m = beam->modifiers[i];
            // Null entries and other kinds are skipped, but the row keeps the beam index i, not
            // its place in the menu.
            if (!m || m->type != type)
                continue;
            AddRow(menu, m->name, int32_t(i));
            if (int32_t(i) == found)
                menu.selected = int(menu.rows.size()) - 1;
        }
    EndRows(menu, found >= 0, stored);
    return menu;
}

WedgeMenus WedgeMenuRows(const std::shared_ptr<BeamClass> &beam, const FieldClass &field,
                         const VarianEDWClass *edw, bool showAltNames)
{
    WedgeMenus menus;
    const QString &stored = field.wedgeName;
    bool dynamicSelected = false;
    // The dynamic wedge gets a row only when the beam names this table's wedge, case ignored; its
    // item is -1 because it is not one of beam->modifiers.
    if (beam && edw && !edw->name.isEmpty() &&
        beam->EDWName.compare(edw->name, Qt::CaseInsensitive) == 0) {
        AddRow(menus.dynamic, edw->name, -1);
        dynamicSelected = edw->IsSelected(field, *beam);
        if (dynamicSelected)
            menus.dynamic.selected = 1;
    }
    // EndRows is not used here, so the dynamic menu never gets a missing row.
    menus.dynamic.namedRows = int(menus.dynamic.rows.size());

    const int32_t found = beam ? GetWedgeIndex(beam, stored) : -1;
    if (beam)
        for (size_t i = 0; i < beam->modifiers.size(); ++i) {
            const auto &m = beam->modifiers[i];
            if (!m || m->type != ModifierClass::kWedge)
                continue;
            QString text = m->name;
            // Each alternate name follows a comma with its index: a wedge "W" with alternates "A"
            // and "B" reads "W,A0,B1".
            if (showAltNames)
                for (size_t j = 0; j < m->altNames.size(); ++j)
                    text += QLatin1Char(',') + m->altNames[j] + QString::number(j);
            AddRow(menus.physical, text, int32_t(i));
            // While the dynamic wedge is in use the physical menu stays on "none", even when
            // GetWedgeIndex also finds the stored name.
            if (int32_t(i) == found && !dynamicSelected)
                menus.physical.selected = int(menus.physical.rows.size()) - 1;
        }
    menus.clash = dynamicSelected && found >= 0;
    // A name matched by the dynamic wedge is not shown missing in the physical menu.
    EndRows(menus.physical, found >= 0 || dynamicSelected, stored);
    return menus;
}

MenuRows EDWAngleRows(const std::shared_ptr<BeamClass> &beam, const FieldClass &field,
                      const VarianEDWClass *edw)
{
    MenuRows menu;
    // Without a beam, a table, or a field using its wedge, the menu is just "none".
    if (!beam || !edw || !edw->IsSelected(field, *beam)) {
        menu.namedRows = 1;
        return menu;
    }
    // Only as many items are shown as both numMenuItems and the list allow.
    const int count = std::min<int>(edw->numMenuItems, int(edw->menuItems.size()));
    // A none-name angle needs no row, so it starts as found and "none" stays selected.
    bool found = IsNoneName(field.EDWAngle);
    for (int k = 0; k < count; ++k) {
        AddRow(menu, edw->menuItems[size_t(k)], -1);
        // The comparison is exact and case-sensitive, and the first equal item is the one
        // selected.
        if (!found && edw->menuItems[size_t(k)] == field.EDWAngle) {
            menu.selected = int(menu.rows.size()) - 1;
            found = true;
        }
    }
    menu.namedRows = int(menu.rows.size());
    if (!found) {
        // The unmatched angle is shown with its own text, without the " (missing)" mark EndRows
        // adds, and it is selected.
        AddRow(menu, field.EDWAngle, -1);
        menu.selected = int(menu.rows.size()) - 1;
    }
    return menu;
}

int32_t FindCutoutCone(const std::shared_ptr<BeamClass> &beam, const QString &cutoutName)
{
    if (!beam)
        return -1;
    int32_t best = -1;
    qsizetype bestLength = 0;
    // Cones are tried in list order; the strict > keeps the first of equally long matching names.
    for (size_t k = 0; k < beam->cone.size(); ++k) {
        const auto &cone = beam->cone[k];
        if (!cone || !ContainsToken(cutoutName, cone->name))
            continue;
        if (cone->name.size() > bestLength) {
            best = int32_t(k);
            bestLength = cone->name.size();
        }
    }
    return best;
}

WedgeLimitWarnings WedgeLimits(int32_t orientation, double maxFieldWidth, double maxFieldLength,
                               double X1, double X2, double Y1, double Y2)
{
    WedgeLimitWarnings w;
    const double hw = 0.5 * maxFieldWidth, hl = 0.5 * maxFieldLength; // cm at the isocentre
    // Orientations 0 and 1 compare the X jaws with the width, and 2 and 3 swap the axes; any other
    // value leaves all three flags false.
    if (orientation == 0 || orientation == 1) {
        // The wedge's width lies along X, its length along Y.
        w.restyle = true;
        // Example: maxFieldWidth 20 gives hw 10, so X1 10.5 warns and X1 10 does not.
        w.maxW = X1 > hw || X2 > hw;
        w.maxL = Y2 > hl || Y1 > hl;
    } else if (orientation == 2 || orientation == 3) {
        w.restyle = true;
        w.maxL = X1 > hl || X2 > hl;
        w.maxW = Y2 > hw || Y1 > hw;
    }
    return w;
}

QRect ThumbnailSource(double X1, double X2, double Y1, double Y2, double maxWidth, double maxLength,
                      int width, int height)
{
    // Centre of the jaw opening, cm: across toward X2, down toward Y1.
    const double cx = (X2 - X1) / 2.0, cy = (Y1 - Y2) / 2.0;
    // cx + X1 and X2 - cx both equal (X1 + X2) / 2, and likewise for Y, so h is the larger half
    // side plus 0.5 cm.
    const double h = std::max({cx + X1, X2 - cx, cy + Y2, Y1 - cy}) + 0.5; // half side, cm
    const double sx = width / maxWidth, sy = height / maxLength;           // pixels per cm
    const double px = width * 0.5 + sx * cx, py = height * 0.5 + sy * cy;
    // Example: a 200 x 200 picture spanning 40 x 40 cm gives 5 pixels per cm. Jaws X1 = X2 = 5 and
    // Y1 = Y2 = 3 then give centre (100, 100) and h = 5.5, so QRect(73, 73, 55, 55), with lround
    // taking 72.5 to 73.
    return QRect(int(std::lround(px - sx * h)), int(std::lround(py - sy * h)),
                 int(std::lround(2.0 * sx * h)), int(std::lround(2.0 * sy * h)));
}
