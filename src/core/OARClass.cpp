#include "core/OARClass.h"

void OARClass::Init()
{
    // After this numProfiles can disagree with profile.size(); code counting by numProfiles sees
    // no profiles.
    numProfiles = 0;
}
