#pragma once

#include "core/ProfileClass.h"

#include <cstdint>
#include <memory>
#include <vector>

// The off-axis ratio profiles of one axis of a beam (X or Y), owned. The off-axis
// interpolation expects them in increasing depth.
class OARClass
{
public:
    std::vector<std::shared_ptr<ProfileClass>> profile;
    // Number of profiles in profile.
    int32_t numProfiles = 0;

    // Resets the count; the profile list itself is kept.
    void Init();
};
