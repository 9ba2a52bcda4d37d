#include "core/BeamClass.h"

#include "core/PrefsClass.h"
#include "core/SettingsState.h"

namespace {

// A preference record holding only the default jaw and wedge labels.
const PrefsClass &DefaultLabels()
{
    static const PrefsClass defaults = [] {
        PrefsClass prefs;
        prefs.InitLinacSettings();
        return prefs;
    }();
    return defaults;
}

} // namespace

std::vector<std::vector<double>> BeamClass::ZeroTable()
{
    return std::vector<std::vector<double>>(3, std::vector<double>(3, 0.0));
}

void BeamClass::Init()
{
    index = 0;
    modality = 0;
    dataType = 0;

    name.clear();
    site.clear();
    checksum.clear();
    machinePictureName.clear();
    machinePicture = QImage();
    altNames.clear();

    beamColor = QColor(0, 0, 0);
    unitColor = QColor(224, 224, 224);

    calibdepth = 1.5;
    calibfactor = 1.0;
    calibssd = 100.0;
    HVL = 0.0;
    isocenter = 100.0;
    virtualSAD = 100.0;
    MLCTrans = 0.03;
    SADFactor = 1.0;

    MLCFileType.clear();
    MLCName.clear();
    EDWName.clear();
    gantryConfig = 0;
    hasAsymJaws = false;
    hasMLC = false;
    Ep0 = 0.0;
    E0 = 0.0;
    Rp = 0.0;
    EReq = 0.0;

    // The limits are derived once, here; a later change of the maximum field does not move them.
    maxFieldWidth = 40.0;
    X1upperLimit = 0.5 * maxFieldWidth;
    X2upperLimit = 0.5 * maxFieldWidth;
    X1lowerLimit = -0.5 * maxFieldWidth;
    X2lowerLimit = -0.5 * maxFieldWidth;
    maxFieldLength = 40.0;
    Y2upperLimit = 0.5 * maxFieldLength;
    Y1upperLimit = 0.5 * maxFieldLength;
    Y2lowerLimit = -0.5 * maxFieldLength;
    Y1lowerLimit = -0.5 * maxFieldLength;

    // Start-up loads the preferences before the beam data. Without a preference record (a
    // test, or a reader used on its own) the labels are the preferences' own defaults, so a
    // beam never shows unnamed jaws.
    const PrefsClass &prefs = gPrefs ? *gPrefs : DefaultLabels();
    jawXname = prefs.jawXname;
    jawX1name = prefs.jawX1name;
    jawX2name = prefs.jawX2name;
    jawYname = prefs.jawYname;
    jawY1name = prefs.jawY1name;
    jawY2name = prefs.jawY2name;
    wedgeX1name = prefs.wedgeX1name;
    wedgeX2name = prefs.wedgeX2name;
    wedgeY1name = prefs.wedgeY1name;
    wedgeY2name = prefs.wedgeY2name;

    numColumns = 0;
    numCones = 0;
    numGaps = 0;
    numMisc = 0;
    numRates = 0;
    numTrays = 0;
    numWedgeFieldSizes = 0;
    numWedges = 0;
    refSp = 0.0;
    refFieldSize = 0.0;

    XOAR = std::make_shared<OARClass>();
    XOAR->Init();
    YOAR = std::make_shared<OARClass>();
    YOAR->Init();
}
