#pragma once
#include "support/TestWorld.h"
