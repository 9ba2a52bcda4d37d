#pragma once

// Ties each staff list and the learned field labels to their file, their table and the
// preference flag that chooses between them. The flag is read from the live preference record
// at each call, so a caller may change it just before a call to choose the store for that
// call. The physicists list has no store of its own: it is filled from the planners' file or
// table, under the planners' flag, and is never saved.

void LoadDoctors();
void LoadResidents();
void LoadPlanners();
void LoadPhysicists();
void LoadFieldLabels();

// Each answers the list's own result: true when every entry was written.
bool SaveDoctors();
bool SaveResidents();
bool SavePlanners();
bool SaveFieldLabels();
