#pragma once

#include <QStringList>
#include <memory>

class BeamClass;
class CountedBlockReader;

// Reads the X then the Y off-axis profiles of a photon or cobalt-60 beam into its XOAR and
// YOAR sets, whose numProfiles the beam reader has already set from "numXOARProfiles" and
// "numYOARprofiles". Each profile: depth (cm), colour, and its points, x the distance from the
// central axis (cm, sign dropped) and y the off-axis ratio. Nothing is sorted; `file` notes a
// profile whose depth, point count, distances or ratios are missing or end before the counts
// say (the colour, which only draws the chart, may be left out).
void ReadOffAxisProfiles(const std::shared_ptr<BeamClass> &beam, CountedBlockReader &file);
