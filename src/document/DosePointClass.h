#pragma once

#include "document/PatientFileValues.h"

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <cstdint>
#include <vector>

// An extra calculation point of a field: position, SSD and depths, name and colour, the sector
// crossings of the field shape seen from the point, each factor of its dose and the dose.
//
// x and y are cm in the isocentre plane, origin on the central axis; x grows toward the X2
// jaw, y grows upward in the field raster (the opposite way from the block polygon's y). The
// crossing tables are in the raster's frame, cm, vertical growing downward: row i is sector
// ray i (5 × i degrees), column 0 the point itself, then the successive boundary crossings.
class DosePointClass
{
public:
    static constexpr int32_t kNumEffFields = 8;

    double x = 0.0;         // cm
    double y = 0.0;         // cm, growing upward
    double SSD = 0.0;       // source-to-surface distance at the point, cm
    double calcDepth = 0.0; // depth of the depth-dose and scatter look-ups, cm
    QString name;
    QColor rgb = QColor(0, 0, 0);
    // Position in the field's dosePoint list (as read from a file, not checked against it).
    int32_t index = 0;
    // The raster pixel of the point is not the white of the open field.
    bool underBlock = false;
    // The point lies under the drawn outline inside the jaws, whether or not the block is
    // counted: a point under a block that is not counted says so. Not stored.
    bool underOutline = false;
    // The crossing tables. A point read from a file keeps its tables' lines as text until they
    // are needed (EnterStoredCrossings): the first calculation casts the rays again, so most
    // points never need the stored values except to write them back.
    CrossingTable hCrossing = NewCrossingTable(); // cm, 73 rays by 9 positions
    CrossingTable vCrossing = NewCrossingTable(); // cm, growing downward
    // Number of positions recorded for each ray (entries 0..72).
    std::vector<double> xCount = std::vector<double>(size_t(kCrossingRows), 0.0);
    double dose = 0.0; // cGy for the field's MU
    // The last calculation of the point's field formed no dose for it (the field was refused,
    // or read with another modality's tables): it shows and prints no dose, never one of an
    // earlier calculation. Set by every calculation of the field, cleared by the point's own.
    // Not stored.
    bool notCalculated = false;
    int32_t h = 0; // raster pixel of the point
    int32_t v = 0;
    bool showRadii = false;
    QColor startPixel = QColor(0, 0, 0); // raster colour at the point's pixel
    std::vector<double> effFields = std::vector<double>(size_t(kNumEffFields), 0.0); // cm
    double effectiveField = 0.0; // cm, scatter method
    int32_t numEffFields = 0;
    // effFieldMode, coded as the block's: geometric equivalent square or scatter.
    static constexpr int32_t kEffFieldGeometric = 0;
    static constexpr int32_t kEffFieldScatter = 1;
    int32_t effFieldMode = kEffFieldGeometric;
    double geometricField = 0.0; // cm
    double OAR = 0.0;
    double SSDFactor = 0.0;
    // Transmission of the block over the point (fraction); 0 for a point in air.
    double BlockFactor = 0.0;
    double PDD = 0.0;
    double Sp = 0.0;
    double TARd0 = 0.0;
    double SARsum = 0.0;
    double wedgeFactor = 0.0;
    double BSFsum = 0.0;
    double FFactor = 0.0;
    // Under an enabled block of material "Air": the dose is 0. Not stored, not transferred.
    bool inAir = false;
    // One warning line per look-up of the last dose calculation that lay outside the beam data
    // (a depth beyond a table, an off-axis distance beyond a profile or a wedge's data): the dose
    // was computed from clamped values; and one for a value the beam data do not hold that the
    // dose rests on (the MLC transmission of a unit without an MLC). Not stored, not
    // transferred.
    QStringList outOfData;
    // Why the last dose calculation took a wedge factor at the point that the beam data do not
    // give (a sentence naming the wedge, the point's distance along it and that the factor was
    // estimated without data); empty when it did not. Not stored, not transferred.
    QString wedgeEstimate;
    // Why the last dose calculation's dose rests on values of this point that its patient file
    // did not give and nobody has set since (its depth, its place); empty when none. Not
    // stored, not transferred.
    QString lostValues;
    double Sc = 0.0;
    double trayFactor = 0.0;
    double miscFactor = 0.0;
    double userFactor = 0.0;
    double rateFactor = 0.0;
    double physDepth = 0.0; // cm, depth of the off-axis-ratio look-up

    // Start values; SSD, calcDepth and physDepth come from the current field when there is one
    // (else 100, 5, 5). h, v, effFields, effectiveField, numEffFields, geometricField, TARd0,
    // SARsum, BSFsum and FFactor are not touched.
    void Init(int32_t newIndex);
    // Takes over the source's values, except inAir, outOfData, wedgeEstimate, lostValues and
    // entry 7 of
    // effFields.
    void Copy(const DosePointClass &source);
    // As Copy, with x negated; everything else (pixel, crossings, factors) unchanged.
    void Oppose(const DosePointClass &source);

    // Writes the point's 43 lines, each key starting with `prefix` ("FieldN.dosePointI.").
    // Crossing-table lines still held as text are written as entering them would leave the
    // tables, so a point read and saved unchanged writes the same bytes.
    void Save(const QString &prefix, QTextStream &out) const;
    // True while a crossing-table line read from the file is not yet entered in the tables.
    bool HoldsStoredCrossings() const;
    // Enters the crossing-table lines held since reading into hCrossing and vCrossing, as
    // reading them at once would have; a cell the ray cast has written since keeps the cast's
    // value. Does nothing when no line is held.
    void EnterStoredCrossings();
    // Before the ray cast writes into the tables: the cells the held lines would fill are marked
    // unread, so that the lines need not be read for the cells the cast overwrites.
    void PrepareCrossingsForCast();
    // Before a reader of the crossings up to xCount (the sector integration, the radii drawn in
    // the block editor): enters the held lines unless a cast has written those cells since.
    void EnterStoredCrossingsUnlessCast();
    // Reads the crossing-table line of `key` into hCrossing / vCrossing; false, with `error`
    // set, when the line declares more rows or columns than the table has.
    bool ReadDPhcrossing(QStringView key, const KeyWordText &lines, QString &error);
    bool ReadDPvcrossing(QStringView key, const KeyWordText &lines, QString &error);
    // Reads the point's lines in the current read window; false with `error` naming the key
    // when a count read is out of range.
    bool Read(const QString &prefix, const KeyWordText &lines, QString &error);

private:
    void Transfer(const DosePointClass &source, double xSign);

    // The hCrossing and vCrossing lines of the file in UTF-8, not yet entered (empty: nothing
    // held).
    QByteArray m_storedHCrossing, m_storedVCrossing;
    // The cells the held lines fill are marked unread and a cast has written over the mark.
    bool m_storedCellsMarked = false;
};
