#pragma once

// The rows of the field panel's modifier menus and the other pure decisions of the modifier
// controls, kept free of widgets so they can be checked over tables of beams and fields.
//
// Every menu finds the field's stored name with the look-up the MU calculation uses (exact
// name, a wedge also by an alternate name), so the menu never shows a modifier the MU leaves
// out. A stored name the beam lacks stays stored: it is shown as an extra row marked missing,
// and the calculation marks the MU invalid. Nothing here writes into a field.

#include <QRect>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

class BeamClass;
class FieldClass;
class ModifierClass;
class VarianEDWClass;

// Rows of one menu: "none", the beam's items, and at the end a missing stored name if any.
struct MenuRows
{
    QStringList rows{QStringLiteral("none")};
    // Index in the beam's modifiers list of each row's item; -1 for "none" and the missing row.
    std::vector<int32_t> item{-1};
    int selected = 0;
    // Rows before the missing row: choosing a row at or past it chooses nothing.
    int namedRows = 1;
};

// The tray (ModifierClass::kTray), miscellaneous (kMisc) or cutout (kCutout) menu: the beam's
// modifiers of that kind in beam-data order; the selected row is the one of the modifier the
// calculation's look-up finds for `stored` (the first of equal names).
MenuRows ModifierMenuRows(const std::shared_ptr<BeamClass> &beam, int32_t type,
                          const QString &stored);

// Both wedge menus. The field's one wedge name is the dynamic wedge when the dynamic-wedge
// table names it for this beam (VarianEDWClass::IsSelected, as the calculation decides), else a
// physical wedge found by GetWedgeIndex (name or alternate name). A name found by neither is
// shown missing in the physical menu.
struct WedgeMenus
{
    MenuRows physical;
    MenuRows dynamic;
    // The stored name is both the dynamic wedge's and a physical wedge's: the dynamic wedge is
    // shown (it is what the MU uses) and the beam data need correcting.
    bool clash = false;
};
WedgeMenus WedgeMenuRows(const std::shared_ptr<BeamClass> &beam, const FieldClass &field,
                         const VarianEDWClass *edw, bool showAltNames);

// The dynamic-wedge angle menu: "none" and the table's angle items while the field uses the
// dynamic wedge; a stored angle that is no item is shown as one more row with its own text (the
// calculation uses it, or names it when it is not a usable angle).
MenuRows EDWAngleRows(const std::shared_ptr<BeamClass> &beam, const FieldClass &field,
                      const VarianEDWClass *edw);

// Index in the beam's cone list of the cone a cutout belongs to: the cone whose name is a whole
// token of the cutout's name (tokens are delimited by the ends, spaces and punctuation other
// than '.'), letter case ignored, the longest such name winning; -1 when none. So "15x15 circle"
// takes the cone "15x15", never "5x5".
int32_t FindCutoutCone(const std::shared_ptr<BeamClass> &beam, const QString &cutoutName);

// Styles of the physical wedge's two limit labels: warn when a jaw at the isocentre (cm) lies
// beyond half the wedge's maximal width or length along its direction (strict comparison).
// An orientation outside 0 to 3 restyles neither (restyle false).
struct WedgeLimitWarnings
{
    bool restyle = false;
    bool maxW = false;
    bool maxL = false;
};
WedgeLimitWarnings WedgeLimits(int32_t orientation, double maxFieldWidth, double maxFieldLength,
                               double X1, double X2, double Y1, double Y2);

// The square of the field picture a block thumbnail shows: centred on the jaw opening (jaws in
// cm at the isocentre), 0.5 cm wider than its longer half side all round, in the pixels of a
// picture `width` x `height` that spans maxWidth x maxLength cm; rounded to whole pixels.
QRect ThumbnailSource(double X1, double X2, double Y1, double Y2, double maxWidth, double maxLength,
                      int width, int height);
