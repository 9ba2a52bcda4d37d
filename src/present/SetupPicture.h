#pragma once

// The set-up picture: a small drawing of the treatment unit of a field, with the gantry and head
// turned to the field's gantry angle and, for photons, the physical or dynamic wedge on it with
// its angle written in the top right corner. The main window shows it (gMachinePicture), and
// every calculation sheet, paper, PDF and preview, prints the picture of its own field, all
// drawn by DrawSetupPicture.
//
// Drawing frame of the picture's parts: origin at the picture's centre, x to the right, y
// upward, lengths in pixels of the picture. A frame point (x, y) lands on pixel
// (width / 2 + x, height / 2 - y), the fraction dropped. The unit turns clockwise on the picture
// by the gantry angle on the IEC scale.

#include "core/GeometryValues.h"

#include <QImage>
#include <cstdint>
#include <memory>

class BeamClass;
class FieldClass;
class ModifierClass;
class QPainter;
class SetupClass;

// Side of the set-up picture, pixels (points on paper).
constexpr int kSetupPictureSide = 80;

// Sets the point's x, then its y (pixels of the drawing frame).
void SetPoint2D(Point2D &p, double x, double y);
// Turns the point about the frame's origin clockwise on the picture (y grows upward) by the angle
// whose sine is s and cosine c: x' = c x + s y, y' = c y - s x, both from the old values.
void RotatePoint2D(Point2D &p, double s, double c);

// The angle (degrees, 0..359 for the Varian scale) by which the picture turns the unit: the
// gantry angle itself on the IEC scale (convention 1), 180 - gantry angle brought into 0..359 for
// any other convention.
int64_t SetupPictureAngle(int32_t gantryConvention, int64_t gantryAngle);

// Stand, turned gantry arm with the head outline, and couch, all sized from the picture's height
// (pixels), filled in the beam's unit colour and outlined medium grey; the couch grey over
// everything. Nothing without a beam. Leaves the pen dark grey.
void DrawLinacGantry(const std::shared_ptr<BeamClass> &beam, int32_t gantryConvention,
                     int64_t gantryAngle, QPainter &g, int width, int height);

// The field's physical wedge over the unit, half the picture's width long, its thin-end angle
// half the wedge's angle, turned with the gantry: a triangle with its thick end on the X1 (X2)
// side for orientation 0 (1), a rectangle for Y1 (2, a darker brass) and Y2 (3); the beam's
// name of the orientation written bold on a white plate along the picture's bottom edge, clear
// of the gantry at its centre, never turned; with `labelOut` the name is handed back instead,
// for a caller that writes it beside the picture. Nothing without a beam.
void AddWedgeToPicture(const FieldClass &field, const std::shared_ptr<BeamClass> &beam,
                       int32_t gantryConvention, int64_t gantryAngle, const ModifierClass &wedge,
                       QPainter &g, int width, int height, QString *labelOut = nullptr);

// The dynamic wedge of angle wedgeAngle (degrees, above 0 and below 180) over the unit: a pale
// brass triangle, thick end towards Y1 (orientation 2, left before turning) or Y2 (3, right),
// turned with the gantry, and the orientation's name as for the physical wedge (handed back in
// `labelOut` instead when given). Other orientations draw only an empty label.
void AddVarianEDWToPicture(const FieldClass &field, const std::shared_ptr<BeamClass> &beam,
                           int32_t gantryConvention, int64_t gantryAngle, double wedgeAngle,
                           QPainter &g, int width, int height, QString *labelOut = nullptr);

// Redraws `picture` as the set-up picture of `field` on the beam `beam` for the modality shown
// (0 photons: unit and wedge; 1 electrons: unit only; other values: nothing): a white background
// (white is left out when the picture is shown), then the unit, the wedge and the wedge's angle
// ("###", bold 12 pixels) in the top right corner. Without a beam or a field only the white
// background. Reads the field and the beam data; writes nothing else. With `wedgeLabel` the
// wedge's orientation name is not written over the unit but handed back (empty without a
// wedge), so that the calculation sheet prints it under the picture.
void DrawSetupPicture(QImage &picture, const std::shared_ptr<BeamClass> &beam,
                      const std::shared_ptr<FieldClass> &field, int32_t modality,
                      QString *wedgeLabel = nullptr);

// The main window's picture gMachinePicture: redrawn for the set-up's field and beam only while
// gMachinePictureDirty is set, which it clears first.
void DrawLinacPicture(const std::shared_ptr<SetupClass> &setup, int32_t modality);
