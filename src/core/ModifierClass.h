#pragma once

#include <QImage>
#include <QString>
#include <cstdint>
#include <vector>

// One modifier of a beam: a physical wedge, a tray, a miscellaneous modifier or an electron
// cutout. The beam keeps all kinds in one list; the menus pick one kind by type.
//
// The beam-data reader creates modifiers without calling Init, so a loaded tray,
// miscellaneous modifier or cutout keeps the creation values (maxFieldWidth and maxFieldLength
// 0, not the 40 that Init gives).
class ModifierClass
{
public:
    // Kinds of modifier held in type; 0 only after Init.
    static constexpr int32_t kWedge = 1;
    static constexpr int32_t kMisc = 2;
    static constexpr int32_t kTray = 3;
    static constexpr int32_t kCutout = 4;

    // Modifier name as listed in the menus.
    QString name;
    // Tray and miscellaneous modifier: the factor of the MU calculation (fraction). Cutout: its
    // measured output factor. Wedge: 1.0, its factors being in factors.
    double factor = 0.0;
    // 1 wedge, 2 miscellaneous modifier, 3 tray, 4 electron cutout.
    int32_t type = 0;
    // Never set: creation and Init clear it and nothing sets it.
    bool enabled = false;
    // Wedge: field sizes of its factor row, side of the equivalent square (cm at the
    // isocentre), increasing.
    std::vector<double> fieldSize;
    // Wedge: central-axis wedge factor at fieldSize[k]; same length as fieldSize.
    std::vector<double> factors;
    // Wedge: largest field extent along the wedge gradient (cm at the isocentre; X for
    // orientations 0 and 1, Y for 2 and 3). The wedge factor is 1 when this or maxFieldLength is
    // 0 or less.
    double maxFieldWidth = 0.0;
    // Wedge: largest field extent across the wedge gradient (cm at the isocentre).
    double maxFieldLength = 0.0;
    // Position in the beam's modifiers list.
    int32_t index = 0;
    // Wedge: nominal wedge angle (degrees); only used to draw the wedge.
    double wedgeAngle = 0.0;
    // Cutout: its shape, "circle", "oval", "rectangle", "rect" or "square", from which the
    // set-up panel draws it as the field's block. Other kinds: "none".
    QString key;
    // Cutout: width and length (cm). Other kinds 0.
    double width = 0.0;
    double length = 0.0;
    // Photon wedge: wedge factor at the thin edge of the largest field, half of maxFieldWidth
    // from the central axis; used for a linear off-axis correction when there is no off-axis
    // table.
    double thinEndFactor = 0.0;
    // Photon wedge: wedge factor at the thick edge of the largest field.
    double thickEndfactor = 0.0;
    // Wedge: true when the file gave no thin-end (thick-end) factor and the reader put in its
    // stand-in (1 at the thin end, 0.6 x the middle factor at the thick end; a cobalt-60 wedge
    // always). A factor blended toward a stand-in is not measured data, which the MU says
    // (WedgeFactors.h).
    bool thinEndEstimated = false;
    bool thickEndEstimated = false;
    // Photon wedge: signed off-axis positions along the wedge direction (cm at the isocentre),
    // increasing.
    std::vector<double> offaxisDistance;
    // Photon wedge: correction at offaxisDistance[k] that multiplies the central-axis wedge
    // factor; same length as offaxisDistance.
    std::vector<double> offaxisFactor;
    // Name of the modifier's picture in the beam data's pictures folder; empty for none.
    QString pictureName;
    // The modifier's picture, cached here each time the tray or miscellaneous picture is
    // drawn; a null image means none.
    QImage modifierPicture;
    // Photon wedge: up to 16 further names under which the wedge is found.
    std::vector<QString> altNames;

    // Resets the identity and the maximum field (40 x 40 cm) of the record. Leaves factor, key,
    // width, length, the two end factors (and whether they are estimated) and the four factor
    // lists as they are.
    void Init();
};
