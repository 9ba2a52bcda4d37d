#pragma once

#include "document/FieldRecord.h"
#include "document/Showing.h"

#include <QColor>
#include <QImage>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

class BeamClass;
class MachineClass;

// One treatment field: its stored record (FieldRecord) and the working state made from it, the
// field raster and the isodose matrix, none of which the patient file holds.
class FieldClass : public FieldRecord
{
public:
    static constexpr int32_t kMatrixSize = 82; // isodose grid indices 0..81

    // --- Isodose matrix (not stored) ---
    std::vector<double> XMatrix = std::vector<double>(size_t(kMatrixSize), 0.0); // cm
    std::vector<double> YMatrix = std::vector<double>(size_t(kMatrixSize), 0.0); // cm
    std::vector<std::vector<double>> DoseMatrix = std::vector<std::vector<double>>(
        size_t(kMatrixSize), std::vector<double>(size_t(kMatrixSize), 0.0)); // cGy
    double MaxDose = 0.0;
    bool DoseMatrixValid = false;
    // Why the MU the matrix's doses rest on is not valid: the causes its calculation listed when
    // the matrix was computed, empty for a valid MU. Meant only while DoseMatrixValid.
    QStringList DoseMatrixWarnings;
    int32_t matrixH = 0;
    int32_t matrixV = 0;
    bool matrixHiRes = false;
    // --- Field raster (not stored) ---
    int32_t bufferWidth = 0;  // pixels
    int32_t bufferHeight = 0; // pixels
    // The raster picture, 32-bit RGB, created on first use by Buffer() so that a patient's
    // sixteen fields do not hold sixteen pictures before any is drawn. Pixel access is the
    // picture's own; drawing uses a QPainter with antialiasing off.
    std::shared_ptr<QImage> buffer;
    double hFactor = 0.0, vFactor = 0.0;       // pixels per cm
    int32_t hc = 0, vc = 0;                    // pixel of the central axis
    double invhFactor = 0.0, invvFactor = 0.0; // cm per pixel
    int32_t xLeft = 0, xRight = 0, yTop = 0, yBtm = 0;
    QColor startPixel = QColor(0, 0, 0);
    bool underBlock = false;
    bool radiiValid = false;
    std::shared_ptr<BeamClass> pBeam;       // not owned: an entry of gMachines' beams
    std::shared_ptr<MachineClass> pMachine; // not owned: an entry of gMachines
    int32_t bufferhc = 0, buffervc = 0;
    int32_t hLeft = 0, vTop = 0, hWidth = 0, vHeight = 0; // jaw opening in the raster, pixels
    bool bufferDirty = false;
    // Whether the field's block was not counted (BlockNotCounted: "Irreg.eq.field" unticked)
    // when the raster's values were made: the blocked share, xStart and the prescription point's
    // and dose points' crossings are those of that state. A field whose state differs now is
    // drawn again before they are used, also when nothing marked it out of date, so the MU
    // never rests on the other state's integration.
    bool rasterBlockNotCounted = false;
    // Whether the prescription point lies under the outline the windows show, as the raster
    // found it where it cast the point's rays (the dose points' underOutline likewise).
    bool rxUnderOutline = false;
    // What the boxes show of the field: made anew by Init, Clear and NewShowing, shared by a copy.
    std::shared_ptr<const Showing> showing = std::make_shared<const Showing>();

    FieldClass();
    ~FieldClass();

    // Start values of a field at position `newIndex` (-1 for the clipboard), taking names,
    // dose and angles from gPrefs and depths, SSD and angles from the default beam when it is
    // loaded. Creates and initialises the block; the raster is created later, on first use.
    void Init(int32_t newIndex);
    // Back to the start values, keeping index, the block object (cleared) and the raster. The
    // field then holds no value a file did not give (lostKeys is emptied, as by Init).
    void Clear();
    // Makes the field's values a new showing: the door through which they are written calls it
    // for every write that is not a box's own typing (MarkFieldWritten), so every box forgets
    // what was typed for the values another writer replaced.
    void NewShowing();

    // The raster picture of bufferWidth × bufferHeight pixels, created at the first call.
    QImage &Buffer();

    // The record's Read; the raster, the sector radii and the isodose matrix then describe the
    // field as it was, so they are marked to be made again.
    bool Read(int32_t position, const KeyWordText &lines, QString &error);

private:
    void Reset(bool keepObjects);
};
