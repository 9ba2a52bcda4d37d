#pragma once

#include <QString>
#include <cstdint>
#include <vector>

// One electron cone (applicator) of an electron beam: its depth doses and its output factors
// by SSD. All cones of a beam share the same depths and the same SSDs.
class ConeClass
{
public:
    // Cone name as listed in the cone menu.
    QString name;
    // Nominal size of the cone's field, as the cone is labelled (cm).
    double width = 0.0;
    double length = 0.0;
    // Output factor of the cone (fraction).
    double factor = 0.0;
    // Depth of maximum dose with this cone (cm); electron prescriptions to Dmax use it.
    double Dmax = 0.0;
    // Position in the beam's cone list.
    int32_t index = 0;
    // Jaw opening that goes with the cone (cm at the isocentre): choosing the cone sets each
    // jaw of the pair to half of it.
    double xField = 0.0;
    double yField = 0.0;
    // Percentage depth dose (per cent) at depth[k].
    std::vector<double> PDD;
    // Depths (cm), increasing.
    std::vector<double> depth;
    // Number of entries of depth and PDD.
    int32_t numDepths = 0;
    // SSDs of the output-factor table (cm), increasing.
    std::vector<double> SSD;
    // Output factor of the cone at SSD[k] (fraction); used at the field's SSD.
    std::vector<double> SSDFactor;
    // Number of entries of SSD and SSDFactor.
    int32_t numSSDs = 0;

    // Resets every scalar to 0 and the name to empty; the four lists are kept.
    void Init();
};
