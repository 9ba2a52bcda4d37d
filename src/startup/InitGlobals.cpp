/*
 * Sets the program's shared globals to their start-up values: service objects, the Pinnacle import
 * lists, constants derived from pi, angle tables, the standard block shapes built from them,
 * version and label texts, colours, working flags and the document objects. InitGlobals runs its
 * helpers in a fixed order because later steps read earlier results. gPi feeds gD2R, and gD2R
 * feeds the sine and cosine tables. Those tables give the circle blocks, and gStageCodes must be
 * filled before the version text is built. The containers are assigned or cleared rather than
 * appended to, so a second run starts over.
 */
#include "core/Colors.h"
#include "core/ConstantTables.h"
#include "core/DatabaseState.h"
#include "core/DrawingState.h"
#include "core/EditFlags.h"
#include "core/Globals.h"
#include "core/ImportState.h"
#include "core/PatientState.h"
#include "core/SettingsState.h"
#include "core/TreatmentUnitsState.h"

#include "beamdata/VarianEDWClass.h"
#include "database/NamedValueListClass.h"
#include "database/PersonsListClass.h"
#include "document/SetupClass.h"
#include "document/SummaryClass.h"
#include "planimport/PinnacleElementList.h"
#include "platform/AppVersion.h"
#include "platform/NumberFormat.h"
#include "platform/PrinterSetup.h"
#include "settings/WindowsStateClass.h"

#include <cmath>

namespace {

void InitServiceObjects()
{
    gVarianEDW = std::make_shared<VarianEDWClass>();
    gVarianEDW->Init();
    gWindowsStates = std::make_shared<WindowsStateClass>();
    gWindowsStates->Init();
    for (auto *list : {&gDoctors, &gResidents, &gPlanners, &gPhysicists}) {
        *list = std::make_shared<PersonsListClass>();
        (*list)->Init();
    }
    gFieldLabels = std::make_shared<NamedValueListClass>();
    gFieldLabels->Init();
    for (auto *file : {&gPinnacleInstitutionFile, &gPinnaclePatientFile, &gPinnaclePlanFile,
                       &gPinnacleSetupFile, &gPinnaclePlanInfoFile, &gPinnacleFile})
        *file = std::make_shared<PinnacleElementList>();
    for (auto *file : {&gPinnacleInstitutionFile, &gPinnaclePatientFile, &gPinnaclePlanFile,
                       &gPinnaclePlanInfoFile, &gPinnacleSetupFile, &gPinnacleFile})
        (*file)->item.clear();
}

void InitSectorTables()
{
    // The sector directions derive from the ten-digit gPi, so cos 90 degrees is about -2e-10,
    // not 0; the scatter tables were computed with these very values.
    for (int i = 0; i <= 71; ++i) {
        // Entry i is the direction i times 5 degrees, so the 72 entries cover 0 to 355 degrees;
        // gD2R must already be set.
        double a = (gD2R * 5.0) * double(i);
        gSinA[size_t(i)] = std::sin(a);
        gCosA[size_t(i)] = std::cos(a);
    }
}

void InitStandardBlocks()
{
    // Each shape starts with its point count, then x and y pairs in units where -1 and 1 reach the
    // opening's edges; gStdBlock8's 27 numbers are the count 13 and 13 pairs.
    gStdBlock1 = {4, -1, -1, -1, 1, 0, 1, 0, -1};
    gStdBlock2 = {4, -1, -1, -1, 0, 1, 0, 1, -1};
    gStdBlock3 = {8, -0.5, -1, -1, -0.5, -1, 0.5, -0.5, 1, 0.5, 1, 1, 0.5, 1, -0.5, 0.5, -1};
    gStdBlock4 = {8, -0.5, -1, -0.5, -0.2, -1, 0.2, -1, 1, 1, 1, 1, 0.2, 0.5, -0.2, 0.5, -1};
    gStdBlock7 = {8, -0.3, -1, -0.3, 0, -1, 0.6, -1, 1, 0.2, 1, 0.2, 0.8, 1, 0, 1, -1};
    gStdBlock8 = {13,  -0.5, -1,  -0.5, -0.2, -1, 0.2, -1, 1,   -0.2, 1,    -0.2, 0.7, 0,
                  0.7, 0.2,  0.7, 0.2,  1,    1,  1,   1,  0.2, 0.5,  -0.2, 0.5,  -1};
    // The circles are rebuilt from scratch, so a second start-up run cannot append copies.
    gStdBlock5 = {24};
    gStdBlock6 = {24};
    // Circle point k uses sector 3k, that is 15k degrees, so 24 points close the turn; x is r sin
    // and y is -r cos, so point 0 lies at (0, -r), with r 0.5 for gStdBlock5 and 1 for gStdBlock6.
    for (int k = 0; k <= 23; ++k) {
        double s = gSinA[size_t(3 * k)];
        double c = gCosA[size_t(3 * k)];
        gStdBlock5.push_back(0.5 * s);
        gStdBlock5.push_back(-0.5 * c);
        gStdBlock6.push_back(1.0 * s);
        gStdBlock6.push_back(-1.0 * c);
    }
}

void InitDirectionNames()
{
    // Each whole angle 0 to 359 gets a name: exactly 0, 90, 180 and 270 give PA, L, AP and R, and
    // the angles between them the oblique names, so 45 gives LPO.
    for (int a = 0; a <= 359; ++a) {
        const char *name = a == 0     ? "PA"
                           : a < 90   ? "LPO"
                           : a == 90  ? "L"
                           : a < 180  ? "LAO"
                           : a == 180 ? "AP"
                           : a < 270  ? "RAO"
                           : a == 270 ? "R"
                                      : "RPO";
        gVarianHFAngles[size_t(a)] = QString::fromLatin1(name);
    }
    // The same quarters with front and back swapped: 0 gives AP and 180 PA, so 45 is LAO here.
    for (int a = 0; a <= 359; ++a) {
        const char *name = a == 0     ? "AP"
                           : a < 90   ? "LAO"
                           : a == 90  ? "L"
                           : a < 180  ? "LPO"
                           : a == 180 ? "PA"
                           : a < 270  ? "RPO"
                           : a == 270 ? "R"
                                      : "RAO";
        gIECHFAngles[size_t(a)] = QString::fromLatin1(name);
    }
}

void InitWorkingState()
{
    gPrintSettings.clear();
    gBufferNumLines = 0;
    gBufferOffset = 0;
    gMLCFieldNum = 1;
    gMLCNumFields = 1;
    gMLCImportInfo = false;
    ResetEditFlags();
    gCopyValid = false;
    gcx = 0;
    gcy = 0;
}

} // namespace

// Joins the three numbers with dots, each formatted with the mask "##". The stage name is added in
// brackets only for codes 0 to 2, so code 1 adds " (Alpha)". Code 3, Final, and any other code add
// nothing. gStageCodes must be filled first.
QString BuildVersionText(int32_t major, int32_t minor, int32_t bugFix, int32_t stageCode)
{
    const QString mask = QStringLiteral("##");
    QString text = FormatNumber(major, mask) + u'.' + FormatNumber(minor, mask) + u'.' +
                   FormatNumber(bugFix, mask);
    if (stageCode >= 0 && stageCode <= 2)
        text += QStringLiteral(" (") + gStageCodes[size_t(stageCode)] + u')';
    return text;
}

void InitGlobals()
{
    gBlockWndwValid = false;
    gPrefsListIndex = 0;

    InitServiceObjects();

    gPinnacleFileList.clear();
    gFTPMessageCount = 0;
    gFileTranfserComplete = false;
    gDirTranfserComplete = false;
    gPDEStack.clear();
    gPinnaclePlanValid = false;
    gPinnacleSetupValid = false;
    gPinnaclePlanInfoValid = false;

    gPatientFileDirty = false;
    gFileCount = 0;
    gNumFiles = 100;

    // The sector tables and the standard circles are computed from this value, and gD2R and
    // gSqrtPi from it just below, so it must come first.
    gPi = 3.141592654;
    gD2R = gPi / 180.0;
    gSqrtPi = std::sqrt(gPi);
    InitSectorTables();

    gStageCodes[0] = QStringLiteral("Development");
    gStageCodes[1] = QStringLiteral("Alpha");
    gStageCodes[2] = QStringLiteral("Beta");
    gStageCodes[3] = QStringLiteral("Final");
    AppVersion version = CurrentAppVersion();
    gVersion = BuildVersionText(version.major, version.minor, version.bugFix, version.stageCode);

    gGenderStrg = {QStringLiteral("M"), QStringLiteral("F"), QStringLiteral("?"),
                   QStringLiteral("?")};
    gLabelIncrements = {10, 5, 5, 5, 5, 5, 2, 2, 2, 2, 1};

    InitStandardBlocks();
    InitDirectionNames();

    // Six orientation texts; gFieldTopStrg and gFieldBtmStrg below hold six entries each as well.
    gOrientationStrg = {QStringLiteral("head toward gantry, supine"),
                        QStringLiteral("head toward gantry, prone"),
                        QStringLiteral("feet toward gantry, supine"),
                        QStringLiteral("feet toward gantry, prone"),
                        QStringLiteral("_____"),
                        QString()};
    gFieldTopStrg = {QStringLiteral("S"), QStringLiteral("S"), QStringLiteral("I"),
                     QStringLiteral("I"), QStringLiteral("_"), QStringLiteral(" ")};
    gFieldBtmStrg = {QStringLiteral("I"), QStringLiteral("I"), QStringLiteral("S"),
                     QStringLiteral("S"), QStringLiteral("_"), QStringLiteral(" ")};

    InitColors();
    InitWorkingState();

    gSetup = std::make_shared<SetupClass>();
    gPS = std::make_shared<PrinterSetup>();
    gSummary = std::make_shared<SummaryClass>();
    // An 80 by 80 picture starts all white; the gap and isodose pictures start empty.
    gMachinePicture = std::make_shared<QImage>(80, 80, QImage::Format_RGB32);
    gMachinePicture->fill(Qt::white);
    gGapPicture.reset();
    gIsodosePicture.reset();
    gPlotGrid = true;
    gPlotIntensity = false;
    gPlotIsodoseLines = true;
    gConnectionID.clear();
}
