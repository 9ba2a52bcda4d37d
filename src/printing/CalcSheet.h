#pragma once

// The calculation sheet of one field: the page that goes into the patient's chart and is
// signed. One routine draws it into a QPainter whose unit is 1/72 inch (a "point"), so the
// printer, a PDF file and the print preview show the same page (the caller scales the painter
// to its device).
//
// What a sheet shows comes from a calculation of its own field made right before it is drawn
// (CalculateSheet): formula, validity, factors, dose points, the prescription point's distance
// to the nearest edge, the summary sentences, the warnings. Drawing writes nothing into the
// document.

#include "document/SummaryClass.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <memory>
#include <vector>

class DosePointClass;
class FieldClass;
class JobPictures;
class QPainter;
class SetupClass;

// What one sheet prints besides the field's own records, all from one calculation of it.
struct SheetValues
{
    bool calculated = false;  // the set-up had a patient, unit, beam and field
    double MU = 0.0;          // monitor units; minutes for a cobalt-60 beam
    double tpsRatio = 0.0;    // MU / TPSMU when the TPS comparison is on and TPSMU > 0, else 0
    bool valid = false;       // the calculation formed a valid MU
    QString formula;          // the MU formula text
    SummaryClass summary;     // the four sentences
    QString warnings;         // the warning text (empty when there is nothing to say)
    double diagramZoom = 0.0; // zoom of the field diagram; 0 takes the field's printZoom
};

// Runs CalcMU for the set-up's field with its unit and beam, then builds the summary and the
// warnings from that calculation. The result globals describe this field afterwards. The
// field's stored MU and flags stay as they were (a calculation writes neither).
SheetValues CalculateSheet(const std::shared_ptr<SetupClass> &setup);

// The page's frame, all in points (1/72 inch) of the painter: the page rectangle, the sheet
// inside the preference margins (cm, turned into points with 0.3937 inch per cm and the fraction
// dropped), and the drawing area 4 points inside the sheet.
struct SheetLayout
{
    int pageLeft = 0, pageTop = 0, pageWidth = 0, pageHeight = 0;
    int sheetLeft = 0, sheetTop = 0, sheetRight = 0, sheetBottom = 0;
    int innerLeft = 0, innerTop = 0, innerRight = 0, innerBottom = 0;
    int innerWidth = 0;
    int centreX = 0;
};

// The frame of a page rectangle (points) for margins in cm at a resolution of dotsPerInch.
SheetLayout ComputeSheetLayout(const QRect &page, double leftMargin, double topMargin,
                               double rightMargin, double bottomMargin, double dotsPerInch = 72.0);

// One thing the sheet drew (a text block or a picture) and the rectangle it covers, points.
struct SheetBlock
{
    QString what; // "header", "result", "dose point 3", "diagram", ...
    QRect rect;
};

// The part of a page rectangle (points) inside the preferences' margins: where every printout
// draws, so that no printer clips it.
QRect PageInsideMargins(const QRect &page);

// Where the sheet placed its parts, for the tests and for the callers that draw below the
// footer's top.
struct SheetGeometry
{
    int page = 0;                   // the page drawn, from 0
    int pageCount = 1;              // pages the sheet needs: the first, then its continuation pages
    std::vector<SheetBlock> blocks; // everything the page drew, none overlapping another
    SheetLayout layout;
    int lineHeight = 0, lineAscent = 0;
    int resultBaseline = 0; // baseline of the boxed result line
    int diagramTop = 0;     // top of the room the field diagram is centred in
    int footerTop = 0;      // lowest y the page body may use (raised 32 points for a wedge)
    int diagramSide = 0;    // photon: side of the square diagram (points)
    double pixelsPerCm = 0.0;
    QRect picture;      // where the diagram picture landed on the page; empty when none
    QRect setupPicture; // where the set-up picture of the field landed
};

// The text of the boxed result line: "MU = 301", with the TPS comparison appended only when
// the field's TPS comparison is switched on and its TPS MU is above 0; for a cobalt-60 beam on
// the photon sheet "Min. = 2.50" (minutes). An invalid calculation appends kInvalidMark so the
// number cannot be taken for a valid one, also in a black-and-white copy.
QString ResultLineText(const FieldClass &field, double MU, double tpsRatio, bool cobaltMinutes,
                       bool valid);
inline const QString kInvalidMark = QStringLiteral(" INVALID - see WARNINGS");

// The line of one dose point (index from 0) on the photon sheet: "Point #1 (name): X=-2.5, ..."
// with every factor of its dose and the dose in cGy; " (point in air)" appended for a point the
// calculation found under an air block, " (outside the field)" for a point beyond the jaws
// (its dose is the field's scatter alone), kBlockNotCountedNote for a point under the outline of
// a field whose block is not counted (its dose is the open field's), and " INVALID: " with the
// cause for a point whose own entries make its dose meaningless (DosePointInvalidCause). A point
// whose field was not calculated (notCalculated) prints its place only, with
// kPointNotCalculated: no factor and no dose of an earlier calculation.
QString DosePointLineText(int index, const FieldClass &field, const DosePointClass &point);
inline const QString kPointNotCalculated =
    QStringLiteral(", no dose: the field was not calculated (see WARNINGS)");

// Why a dose point's dose is meaningless: values of the point that its patient file did not
// give (lostValues); its own SSD of 0 or less, or a negative (or
// not-a-number) depth; else the warnings of its last calculation's look-ups outside the beam
// data followed by the sentence of a wedge factor estimated without data; empty when there is
// none.
QString DosePointInvalidCause(const DosePointClass &point);

// What the pages of one sheet share, which DrawPage would otherwise make again for each page:
// the warnings and dose-point lines, formatted, wrapped and measured, and where the text of the
// first and of a continuation page begins. Made by the first page drawn with it and read by the
// sheet's other pages; a print job keeps one per sheet. It serves only the set-up, values and
// page it was made with (DrawPage makes it again for others), and none of them may change
// between the sheet's pages, as within one job they do not.
class SheetPlan
{
public:
    SheetPlan();
    ~SheetPlan();
    SheetPlan(const SheetPlan &) = delete;
    SheetPlan &operator=(const SheetPlan &) = delete;

    struct Parts; // what the pages share, defined beside DrawPage
    std::unique_ptr<Parts> parts;
};

// Draws page `pageIndex` (from 0) of the sheet of the set-up into `page` (points of the painter)
// with the values of its calculation; a set-up without patient, unit, beam or field gives a
// white page saying "No beam energy selected". A page of no height draws nothing. `geometry`
// (optional) receives where the parts went and how many pages the sheet needs.
//
// The first page holds the header, the summary sentences, the formula, the boxed result, then
// the warnings and the dose-point lines as they fit, and below them the field diagram with the
// set-up picture, above the footer. Text never runs into the diagram: when the warnings and dose
// points need more room than the page leaves above the diagram's least room, the first page
// ends with a line saying on which page they continue, and the continuation pages (the same
// header, "continued" and the page number, the footer) carry the rest. Every dose point of the
// field (up to 256) is printed.
//
// `pictures` (optional) are the print job's: a picture it holds already is drawn from there.
// `plan` (optional) is the sheet's: the pages of one sheet drawn with the same plan format and
// measure their lines once; each page is the same as without it.
void DrawPage(const std::shared_ptr<SetupClass> &setup, QPainter &g, const QRect &page,
              const SheetValues &values, SheetGeometry *geometry = nullptr, int pageIndex = 0,
              JobPictures *pictures = nullptr, SheetPlan *plan = nullptr);
// The number of pages DrawPage needs for the sheet of the set-up on `page` (1 for a set-up that
// cannot be calculated).
int SheetPageCount(const std::shared_ptr<SetupClass> &setup, const QRect &page,
                   const SheetValues &values);

// The header from `top` down, wrapped between left and right: patient (with the gender only
// when it is set), comment, field line and a bar in the beam's colour. Returns the baseline at
// which the body text begins. Leaves the painter's font and colour changed.
int DrawPageHeader(const std::shared_ptr<SetupClass> &setup, QPainter &g, int left, int top,
                   int right, int bottom);
// The footer from `bottom` up: the 32 x 32 logo and, with a patient, the staff line and the
// line with the clinic, the program's name and version, date and time. Returns the lowest y the
// page body may use. Also used by the other printouts (depth-dose graphs, gap calculator).
int DrawPageFooter(const std::shared_ptr<SetupClass> &setup, QPainter &g, int left, int top,
                   int right, int bottom);

// The beam's-eye diagram of the set-up's photon or electron field as a picture of
// diagramSide points (photon: square; electron: the beam's largest field at the same scale),
// pixelsPerCm = zoom x diagramSide / largest field side. Null when the size is not positive or
// the picture cannot be made.
// zoom 0 takes the field's printZoom.
QImage DrawFieldDiagram(const std::shared_ptr<SetupClass> &setup, int diagramSide, double zoom,
                        double *pixelsPerCm = nullptr);

// The sheet's body font: "System", `points` high, plain or bold.
QFont SheetFont(int points, bool bold = false);
