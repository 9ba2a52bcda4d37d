#pragma once

#include "core/ConeClass.h"
#include "core/ModifierClass.h"
#include "core/OARClass.h"
#include "core/RateClass.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class MachineClass;

// One beam of a treatment unit: a photon energy, an electron energy or the cobalt-60 beam,
// with everything known about it. The beam-data reader creates it, calls Init and fills it at
// start-up; afterwards it is read-only except for the cached machinePicture.
//
// Lengths are in cm and angles in degrees. Field sizes of the depth-dose tables are sides of
// square fields: in PDD at the surface at calibssd, in TMR and TAR at the depth of the point.
class BeamClass
{
public:
    // --- Identity and kind ---

    // Beam name as listed in the energy menus; looked up exactly, letter case included.
    QString name;
    // Name of the unit the beam belongs to.
    QString machine;
    // Position of the beam in its unit's beam list.
    int32_t index = 0;
    // Up to 16 further names of the beam.
    std::vector<QString> altNames;
    // modality: the radiation of the beam, coded as a field's (FieldClass::kModality...).
    static constexpr int32_t kModalityPhoton = 0; // photons, cobalt-60 included
    static constexpr int32_t kModalityElectron = 1;
    int32_t modality = kModalityPhoton;
    // subType: the kind of unit the beam comes from.
    static constexpr int32_t kSubTypeLinac = 0;
    static constexpr int32_t kSubTypeCobalt60 = 1; // MU are minutes at the decayed dose rate
    int32_t subType = kSubTypeLinac;
    // Which table the beam data gave (0 PDD, 1 TMR, 2 TAR); the others are derived from it.
    int32_t dataType = 0;
    // Free text given with the beam data.
    QString site;
    // MD5 digest of the lines of the beam-data file the beam was read from.
    QString checksum;
    // Back reference to the owning unit. Nothing sets it, so it stays empty and the unit is
    // found through machine; weak so that it could never keep its owner alive.
    std::weak_ptr<MachineClass> pMachine;

    // --- Calibration and dosimetric constants ---

    // Source-axis distance (cm).
    double isocenter = 0.0;
    // Source-surface distance of the calibration set-up (cm); the PDD field sizes are defined
    // at the surface at this distance.
    double calibssd = 0.0;
    // Calibration depth (cm); for photons also the Dmax depth of a prescription to Dmax.
    double calibdepth = 0.0;
    // Output at the calibration point under calibration conditions (cGy/MU); for cobalt-60 the
    // dose rate (cGy/min) at noon of the calibration date.
    double calibfactor = 0.0;
    // Inverse-square factor ((calibssd + calibdepth) / isocenter)^2, computed by the reader.
    double SADFactor = 0.0;
    // Side of the square reference (calibration) field (cm).
    double refFieldSize = 0.0;
    // Phantom-scatter (backscatter) factor of the reference field; BSF = relSp x refSp.
    double refSp = 0.0;
    // Half-value layer of lead (cm), for the transmission of lead and alloy blocks.
    double HVL = 0.0;
    // Transmission of the multileaf collimator (fraction).
    double MLCTrans = 0.0;

    // --- Geometry, limits and defaults ---

    // Largest field size in X and in Y (cm at the isocentre).
    double maxFieldWidth = 0.0;
    double maxFieldLength = 0.0;
    // Jaw limits: distance of the jaw from the central axis (cm at the isocentre), positive
    // when open, negative when the jaw crosses the axis. A field's jaw is clamped to
    // [lower, upper]. Init sets them from the maximum field once; they do not follow it.
    double X1upperLimit = 0.0;
    double X2upperLimit = 0.0;
    double Y2upperLimit = 0.0;
    double Y1upperLimit = 0.0;
    double X1lowerLimit = 0.0;
    double X2lowerLimit = 0.0;
    double Y2lowerLimit = 0.0;
    double Y1lowerLimit = 0.0;
    // The jaws move independently (asymmetric fields are offered).
    bool hasAsymJaws = false;
    // Beam-direction naming: 0 gVarianHFAngles, 1 the IEC table gIECHFAngles.
    int32_t gantryConfig = 0;
    // Default table, gantry and collimator angles (degrees) given with the beam data.
    int32_t defaultTable = 0;
    int32_t defaultGantry = 0;
    int32_t defaultCollimator = 0;

    // --- Jaw and wedge labels ---

    // Labels of the X and Y jaw pairs and of each jaw.
    QString jawXname;
    QString jawYname;
    QString jawX1name;
    QString jawX2name;
    QString jawY1name;
    QString jawY2name;
    // Labels of the wedge orientations 0 to 3: along X toward the X1 and X2 side, along Y
    // toward the Y1 and Y2 side.
    QString wedgeX1name;
    QString wedgeX2name;
    QString wedgeY1name;
    QString wedgeY2name;

    // --- Depth-dose tables ---
    //
    // All four have rows 0..numRows and columns 0..numColumns: row 0 from column 1 the field
    // sizes (in SAR the radius of the circle of equal area, size / sqrt(pi)), column 0 from
    // row 1 the depths (cm), cell (0, 0) 0, cell (j, i) the value at depth j and field size i.
    // Electron beams leave them 3 x 3 zeros and keep their depth doses in their cones.

    // Percentage depth dose (per cent).
    std::vector<std::vector<double>> PDD = ZeroTable();
    // Tissue-maximum ratio.
    std::vector<std::vector<double>> TMR = ZeroTable();
    // Tissue-air ratio: TMR times the backscatter factor of the field size.
    std::vector<std::vector<double>> TAR = ZeroTable();
    // Scatter-air ratio: TAR(j, i) - TAR(j, 1).
    std::vector<std::vector<double>> SAR = ZeroTable();
    // Number of field sizes and of depths of the tables; for electrons numRows is the number
    // of depths of every cone and numColumns stays 0.
    int32_t numColumns = 0;
    int32_t numRows = 0;

    // --- Rows over field size (photon and cobalt-60; empty for electrons) ---
    //
    // Entry 0 is 0; entry i belongs to the field size in column i of the tables.

    // Total scatter factor relative to the reference field.
    std::vector<double> relSpSc;
    // Phantom-scatter factor relative to the reference field.
    std::vector<double> relSp;
    // Collimator-scatter factor relSpSc / relSp; 0 where relSp <= 0.
    std::vector<double> relSc;
    // Depth of maximum dose (cm).
    std::vector<double> Dmax;
    // Backscatter factor relSp x refSp.
    std::vector<double> BSF;
    // Radius of the circle with the area of the field size (cm), as row 0 of SAR.
    std::vector<double> EqCircle;

    // --- Electron constants ---

    // Most probable and mean electron energy at the surface (MeV).
    double Ep0 = 0.0;
    double E0 = 0.0;
    // Practical range (cm).
    double Rp = 0.0;
    // 0.88 x sqrt(Ep0) (cm): a block edge closer than this to the prescription point calls for
    // a measured output factor.
    double EReq = 0.0;
    // Virtual source distance of the electron beam (cm).
    double virtualSAD = 0.0;
    // The electron cones in load order, owned; entry k has index k.
    std::vector<std::shared_ptr<ConeClass>> cone;
    int32_t numCones = 0;
    // Number of SSDs in every cone's SSD-factor table.
    int32_t numGaps = 0;

    // --- Cobalt-60 decay ---

    // Calibration date: month 1 to 12, day, year.
    int32_t calibMonth = 0;
    int32_t calibDay = 0;
    int32_t calibYear = 0;
    // Half-life of the source (years).
    double halfLife = 0.0;
    // Decayed dose rate (cGy/min) at the moment the beam data were loaded; the calibration
    // factor of a cobalt-60 beam.
    double Co60doseRate = 0.0;

    // --- Modifiers, rates and off-axis data ---

    // Wedges, trays, miscellaneous modifiers and cutouts together in load order, owned; entry
    // k has index k.
    std::vector<std::shared_ptr<ModifierClass>> modifiers;
    int32_t numWedges = 0;
    // Number of field sizes in every wedge's factor row.
    int32_t numWedgeFieldSizes = 0;
    int32_t numTrays = 0;
    // Miscellaneous modifiers; for electron beams the number of cutouts.
    int32_t numMisc = 0;
    // Name under which the beam offers the enhanced dynamic wedge; empty for none.
    QString EDWName;
    // Dose rates in load order, owned; entry k has index k.
    std::vector<std::shared_ptr<RateClass>> rate;
    int32_t numRates = 0;
    // Off-axis ratio profiles measured along X and along Y, owned; created by Init.
    std::shared_ptr<OARClass> XOAR;
    std::shared_ptr<OARClass> YOAR;

    // --- Multileaf collimator ---

    bool hasMLC = false;
    QString MLCName;
    // Format name of the unit's MLC leaf files.
    QString MLCFileType;

    // --- Colours and pictures ---

    // Colour of the beam in displays.
    QColor beamColor = QColor(0, 0, 0);
    // Colour of the treatment head and gantry in the drawing of the unit.
    QColor unitColor = QColor(0, 0, 0);
    // Name of the unit's picture in the beam data's pictures folder; empty for none.
    QString machinePictureName;
    // The unit's picture, cached here each time it is drawn; a null image means none.
    QImage machinePicture;

    // Gives the beam its defaults before the reader fills it: identity and altNames cleared,
    // calibration 100 cm SSD / 1.5 cm depth / 1.0 cGy/MU, maximum field 40 x 40 cm with jaw
    // limits of +-20 cm, jaw and wedge labels from the preferences (their standard labels when
    // there is no preference record yet), the counts 0 except numRows, and two new empty
    // off-axis profile sets. Everything else (the tables, the rows over field size, the other
    // lists, numRows, subType, the cobalt-60 data, the default angles) is left as it is.
    void Init();

    // A 3 x 3 table of zeros, the shape of every depth-dose table of a new beam.
    static std::vector<std::vector<double>> ZeroTable();
};
