#pragma once
#include "support/MainWindowWorld.h"
