#pragma once
#include "support/MainWindowWorld.h"
using namespace gestures; // the gestures were the fixture's own members under these names
