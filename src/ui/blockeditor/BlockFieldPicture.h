#pragma once
// The block editor's field picture, composed off-screen: white ground, the wedge's bands, the
// field raster (its white made transparent so the bands show in the open field), the axes with
// the 1-cm grid and ticks, the sector radii of the prescription point and of the selected dose
// point, the field-centre cross, the prescription point with its "Rx" label, the dose points,
// the jaw edges, the border and the block polygon with the marks of the editing mode.
//
// Drawn with antialiasing and smoothing off, so every pixel holds one of the layer colours.
// The hover, drag and editing state is the block editor's pointer state (core/EditFlags.h).

#include "blocks/BlockFieldLayers.h"

#include <QImage>
#include <memory>

class BeamClass;
class FieldClass;

// Composes every layer into `picture` (frame.pictureWidth x frame.pictureHeight, 32-bit),
// reading `field` and `beam` and changing neither. `transparentRaster` is the field's raster
// with its white pixels transparent (WhiteMadeTransparent of the field's buffer); `proximity`
// is the preference's edge distance (cm at the isocentre).
void ComposeBlockFieldPicture(QImage &picture, const BlockFieldFrame &frame,
                              const QImage &transparentRaster,
                              const std::shared_ptr<FieldClass> &field,
                              const std::shared_ptr<BeamClass> &beam, double proximity);
