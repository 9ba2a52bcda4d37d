#pragma once

// The warnings of one field for its printed calculation sheet: missing staff names or field
// label, a prescription point under or near a jaw or block, a block without tray, without
// its equivalent field or of unknown transmission, a field too large for its wedge, the electron
// set-ups this calculation does not handle, and the causes CalcMU gave for an invalid result.

#include <QString>
#include <memory>

class SetupClass;
struct FieldResult;

// The line end of the warning text.
inline const QString kWarningLineEnd = QStringLiteral("\n");

// The warning text of the set-up's field: "WARNINGS for field <index + 1>: " and a line end,
// then one message and a line end per finding; the empty text when there is nothing to say.
//
// Order of the lines: first the causes of an invalid MU in `result`, the calculation of this
// field with the set-up's unit and beam, and its notes (which leave the MU valid), then for a
// photon field wedge size, tray, prescription point, a block transmission that is unknown (a
// Cerrobend or lead block of thickness 0, an unknown material: it counts as 0), equivalent
// field, patient name, MR#,
// doctor, physicist, dosimetrist, field label; for an electron field no cone, cone jaws, field-size
// definition, blocked output factor, nearest block, off-axis, dose points, then the five staff
// lines and the field label.
//
// Jaws are compared in the isocentre plane (cm); proximity (gPrefs, cm) is the distance from
// a jaw or block edge within which the prescription point is reported. For an open photon
// field the call records the point's position against the jaws on the field, for the sheet
// drawn next: xStart (inside the jaws), and when inside minxRadius (cm from the nearest jaw
// edge) and minxIndex (0 within proximity of a jaw, else -1). The prescription point is
// (RxOffAxisX, RxOffAxisY) for an off-axis prescription (axisMode 1) and the central axis
// (0, 0) otherwise.
//
// For a blocked field the crossings are brought up to date first (EnsureFieldRasterCurrent)
// when its geometry changed since the raster last ran; they are then read as the raster left
// them.
//
// Without a field the text is empty. Without a patient or a beam, or for a modality other
// than photon or electron, only the calculation's causes are listed.
QString ValidateEverything(const std::shared_ptr<SetupClass> &setup, const FieldResult &result);
