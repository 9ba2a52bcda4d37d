#pragma once

// User-edit flags, refresh requests and the block editor's pointer state.
//
// A user-edit flag (name ending in Dirty) belongs to one input control or a small group of
// them: the control's user-only signal sets it just before its change handler runs; the
// handler acts only while it is set and clears it first. Code that fills controls from the
// model never sets a flag, so a refresh never writes back into the model.
//
// A refresh request is set by any number of producers and cleared by its one consumer, which
// then does the deferred work once.

#include <QHash>
#include <QString>
#include <cstdint>

// ---- User-edit flags: main window, field set-up panel ----
extern bool gModalityDirty, gPBeamDirty, gEBeamDirty, gWedgeDirty, gTrayDirty, gMiscDirty,
    gWedgeOrientationDirty, gBlockDirty, gEqFieldBtnDirty, gCutoutDirty, gConeDirty, gMachineDirty,
    gSetupDirty, gSSDDirty, gJawsDirty, gFieldLockDirty, gFSX1Dirty, gFSX2Dirty, gFSY1Dirty,
    gFSY2Dirty, gGantryDirty, gCollimatorDirty, gTableDirty, gRateDirty, gUserFactorDirty,
    gBolusDirty, gPatientOrientationDirty;

// ---- User-edit flags: main window, patient and prescription panel; print preview ----
extern bool gFieldDirty, gFieldLabelDirty, gRxTPSMUDirty, gAxisDirty, gRxOffAxisDirty,
    gRxCalcDepthDirty, gRxPhysDepthDirty, gRxDepthSyncDirty, gRxIsodoseDirty, gRxDoseDirty;

// ---- User-edit flags: patient window, preferences window ----
extern bool gGenderDirty, gPrefGantryDirty, gPrefCollimatorDirty, gPrefTableDirty, gMarginDirty,
    gProximityDirty;

// ---- User-edit flags: block editor, depth-dose window ----
extern bool gBlockBtnDirty, gMLCBtnDirty, gMLCImportDirty, gOvalDirty, gEffSqFieldDirty,
    gEffFieldBtnDirty, gDosePointMenuDirty, gCalcPointDirty, gPDDDepthDirty;

// ---- Refresh requests ----
extern bool gMachinePictureDirty; // redraw the set-up picture; starts true
extern bool gSummaryDirty;        // rebuild the summary sentences
extern bool gCalcDosePointRadii;  // the field drawing also recomputes the dose points' crossings
extern bool gPreviewDirty;        // the block editor changed what the preview shows
extern bool gStdBlocksDirty;      // repaint the standard-shape thumbnails
extern bool gBlockTimerDirty;     // the block editor's timer redraws its canvas
extern bool gPrefsDirty;          // the main window refreshes itself from the preferences
// The jaw typed last and not yet validated, a JawCode (JawCode::None for none).
extern int32_t gFieldSizeChanged;

// ---- Block editor pointer state ----
// Editing mode of the canvas; at most one is true.
extern bool gAddingBlock, gEditingBlock, gDeletingBlock, gDraggingBlock;
extern int32_t gMouseX, gMouseY;            // last pointer position in the canvas, pixels
extern bool gMouseValid;                    // the pointer is inside the canvas
extern int32_t gClosestPoint, gClosestLine; // nearest polygon point and edge, -1 for none
extern bool gCloseToOffAxis, gCloseToX1Jaw, gCloseToX2Jaw, gCloseToY2Jaw, gCloseToY1Jaw;
extern int32_t gDragDosePointIndex; // -1 for none
extern bool gDraggingDosePoint, gDraggingOffAxis, gDraggingX1Jaw, gDraggingX2Jaw, gDraggingY2Jaw,
    gDraggingY1Jaw;
extern int32_t gDragPointIndex; // -1 for none
extern bool gDraggingPoint;
extern int32_t gDragLineIndex;          // -1 for none
extern double gDragStartX, gDragStartY; // field coordinates (cm) at the start of the drag step

// Resets every flag, request and pointer state to its start value.
void ResetEditFlags();

// Every user-edit flag above under its own name, for the forms that name the flag a control sets.
QHash<QString, bool *> UserEditFlagsByName();
