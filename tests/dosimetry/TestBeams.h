#pragma once
#include "support/TestBeams.h"
