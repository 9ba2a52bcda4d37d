/*
 * Defines the user-edit flags, refresh requests and block-editor pointer state, gives them their
 * start values, and offers a reset and a lookup by name. Flags without an initializer are false
 * from program start because they have static storage, the indices start at -1 for none, and
 * gMachinePictureDirty starts true. ResetEditFlags brings every one of these globals back to
 * exactly those values. UserEditFlagsByName hands out pointers to the user-edit flags, so a flag
 * found by its name can be set.
 */
#include "core/EditFlags.h"

#include "core/JawCode.h"

#include <QHash>
#include <QString>

bool gModalityDirty, gPBeamDirty, gEBeamDirty, gWedgeDirty, gTrayDirty, gMiscDirty,
    gWedgeOrientationDirty, gBlockDirty, gEqFieldBtnDirty, gCutoutDirty, gConeDirty, gMachineDirty,
    gSetupDirty, gSSDDirty, gJawsDirty, gFieldLockDirty, gFSX1Dirty, gFSX2Dirty, gFSY1Dirty,
    gFSY2Dirty, gGantryDirty, gCollimatorDirty, gTableDirty, gRateDirty, gUserFactorDirty,
    gBolusDirty, gPatientOrientationDirty;
bool gFieldDirty, gFieldLabelDirty, gRxTPSMUDirty, gAxisDirty, gRxOffAxisDirty, gRxCalcDepthDirty,
    gRxPhysDepthDirty, gRxDepthSyncDirty, gRxIsodoseDirty, gRxDoseDirty;
bool gGenderDirty, gPrefGantryDirty, gPrefCollimatorDirty, gPrefTableDirty, gMarginDirty,
    gProximityDirty;
bool gBlockBtnDirty, gMLCBtnDirty, gMLCImportDirty, gOvalDirty, gEffSqFieldDirty, gEffFieldBtnDirty,
    gDosePointMenuDirty, gCalcPointDirty, gPDDDepthDirty;

// The set-up picture must be drawn once after start-up.
bool gMachinePictureDirty = true;
bool gSummaryDirty, gCalcDosePointRadii, gPreviewDirty, gStdBlocksDirty, gBlockTimerDirty,
    gPrefsDirty;
int32_t gFieldSizeChanged = JawCode::None;

bool gAddingBlock, gEditingBlock, gDeletingBlock, gDraggingBlock;
int32_t gMouseX = 0, gMouseY = 0;
bool gMouseValid;
// -1 marks no nearest point or edge; a reset returns them to -1, not 0.
int32_t gClosestPoint = -1, gClosestLine = -1;
bool gCloseToOffAxis, gCloseToX1Jaw, gCloseToX2Jaw, gCloseToY2Jaw, gCloseToY1Jaw;
int32_t gDragDosePointIndex = -1;
bool gDraggingDosePoint, gDraggingOffAxis, gDraggingX1Jaw, gDraggingX2Jaw, gDraggingY2Jaw,
    gDraggingY1Jaw;
int32_t gDragPointIndex = -1;
bool gDraggingPoint;
int32_t gDragLineIndex = -1;
double gDragStartX = 0.0, gDragStartY = 0.0;

void ResetEditFlags()
{
    // Lists every bool of this file except gMachinePictureDirty, which is set true below instead.
    // A new bool has to be added here, or it would keep its old value through a reset.
    for (bool *flag : {&gModalityDirty,
                       &gPBeamDirty,
                       &gEBeamDirty,
                       &gWedgeDirty,
                       &gTrayDirty,
                       &gMiscDirty,
                       &gWedgeOrientationDirty,
                       &gBlockDirty,
                       &gEqFieldBtnDirty,
                       &gCutoutDirty,
                       &gConeDirty,
                       &gMachineDirty,
                       &gSetupDirty,
                       &gSSDDirty,
                       &gJawsDirty,
                       &gFieldLockDirty,
                       &gFSX1Dirty,
                       &gFSX2Dirty,
                       &gFSY1Dirty,
                       &gFSY2Dirty,
                       &gGantryDirty,
                       &gCollimatorDirty,
                       &gTableDirty,
                       &gRateDirty,
                       &gUserFactorDirty,
                       &gBolusDirty,
                       &gPatientOrientationDirty,
                       &gFieldDirty,
                       &gFieldLabelDirty,
                       &gRxTPSMUDirty,
                       &gAxisDirty,
                       &gRxOffAxisDirty,
                       &gRxCalcDepthDirty,
                       &gRxPhysDepthDirty,
                       &gRxDepthSyncDirty,
                       &gRxIsodoseDirty,
                       &gRxDoseDirty,
                       &gGenderDirty,
                       &gPrefGantryDirty,
                       &gPrefCollimatorDirty,
                       &gPrefTableDirty,
                       &gMarginDirty,
                       &gProximityDirty,
                       &gBlockBtnDirty,
                       &gMLCBtnDirty,
                       &gMLCImportDirty,
                       &gOvalDirty,
                       &gEffSqFieldDirty,
                       &gEffFieldBtnDirty,
                       &gDosePointMenuDirty,
                       &gCalcPointDirty,
                       &gPDDDepthDirty,
                       &gSummaryDirty,
                       &gCalcDosePointRadii,
                       &gPreviewDirty,
                       &gStdBlocksDirty,
                       &gBlockTimerDirty,
                       &gPrefsDirty,
                       &gAddingBlock,
                       &gEditingBlock,
                       &gDeletingBlock,
                       &gDraggingBlock,
                       &gMouseValid,
                       &gCloseToOffAxis,
                       &gCloseToX1Jaw,
                       &gCloseToX2Jaw,
                       &gCloseToY2Jaw,
                       &gCloseToY1Jaw,
                       &gDraggingDosePoint,
                       &gDraggingOffAxis,
                       &gDraggingX1Jaw,
                       &gDraggingX2Jaw,
                       &gDraggingY2Jaw,
                       &gDraggingY1Jaw,
                       &gDraggingPoint})
        *flag = false;
    // Each value matches the global's initializer above, so a reset leaves the same state as
    // program start, with the set-up picture again due for one redraw.
    gFieldSizeChanged = JawCode::None;
    gMachinePictureDirty = true;
    gMouseX = 0;
    gMouseY = 0;
    gClosestPoint = -1;
    gClosestLine = -1;
    gDragDosePointIndex = -1;
    gDragPointIndex = -1;
    gDragLineIndex = -1;
    gDragStartX = 0.0;
    gDragStartY = 0.0;
}

// Builds a new hash on each call. Its values point at the global flags themselves, so they stay
// valid for the whole run, and writing through one sets the same flag the handlers read.
QHash<QString, bool *> UserEditFlagsByName()
{
// Stringizes the argument, so each key is the variable's own identifier: F(gSSDDirty) yields the
// pair "gSSDDirty", &gSSDDirty. Renaming a flag therefore changes its key.
#define F(flag)                                                                                    \
    {                                                                                              \
        QStringLiteral(#flag), &flag                                                               \
    }
    // Holds the 52 user-edit flags only; refresh requests and pointer state are left out and
    // cannot be set by name. A new user-edit flag needs an entry here as well as in
    // ResetEditFlags.
    return {
        F(gModalityDirty),
        F(gPBeamDirty),
        F(gEBeamDirty),
        F(gWedgeDirty),
        F(gTrayDirty),
        F(gMiscDirty),
        F(gWedgeOrientationDirty),
        F(gBlockDirty),
        F(gEqFieldBtnDirty),
        F(gCutoutDirty),
        F(gConeDirty),
        F(gMachineDirty),
        F(gSetupDirty),
        F(gSSDDirty),
        F(gJawsDirty),
        F(gFieldLockDirty),
        F(gFSX1Dirty),
        F(gFSX2Dirty),
        F(gFSY1Dirty),
        F(gFSY2Dirty),
        F(gGantryDirty),
        F(gCollimatorDirty),
        F(gTableDirty),
        F(gRateDirty),
        F(gUserFactorDirty),
        F(gBolusDirty),
        F(gPatientOrientationDirty),
        F(gFieldDirty),
        F(gFieldLabelDirty),
        F(gRxTPSMUDirty),
        F(gAxisDirty),
        F(gRxOffAxisDirty),
        F(gRxCalcDepthDirty),
        F(gRxPhysDepthDirty),
        F(gRxDepthSyncDirty),
        F(gRxIsodoseDirty),
        F(gRxDoseDirty),
        F(gGenderDirty),
        F(gPrefGantryDirty),
        F(gPrefCollimatorDirty),
        F(gPrefTableDirty),
        F(gMarginDirty),
        F(gProximityDirty),
        F(gBlockBtnDirty),
        F(gMLCBtnDirty),
        F(gMLCImportDirty),
        F(gOvalDirty),
        F(gEffSqFieldDirty),
        F(gEffFieldBtnDirty),
        F(gDosePointMenuDirty),
        F(gCalcPointDirty),
        F(gPDDDepthDirty),
    };
#undef F
}
