#pragma once

// The program-wide state lives in topic headers beside this one (treatment units, patients,
// settings, constant tables, drawings, imports, database); each file includes the topics it
// uses. This header declares the two functions that set the whole state up.

#include <QString>
#include <cstdint>

// Gives the global state its working values at start-up: creates the service objects, fills
// the constant tables and colours and resets every flag. Runs before anything else reads the
// state; running it again rebuilds the same tables without duplicating anything.
void InitGlobals();

// The version text: "major.minor.bugfix", followed by " (<stage>)" for stage codes 0 to 2.
QString BuildVersionText(int32_t major, int32_t minor, int32_t bugFix, int32_t stageCode);
