#pragma once

#include <QStringList>
#include <memory>

class BeamClass;

// Reads the X then the Y off-axis profiles of a photon or cobalt-60 beam into its XOAR and
// YOAR sets, whose numProfiles the beam reader has already set from "numXOARProfiles" and
// "numYOARprofiles". Each profile: depth (cm), colour, and its points, x the distance from the
// central axis (cm, sign dropped) and y the off-axis ratio. Nothing is sorted or checked.
void ReadOffAxisProfiles(const std::shared_ptr<BeamClass> &beam, const QStringList &lines);
