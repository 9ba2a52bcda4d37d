#pragma once

#include "database/ListMerge.h"

#include <QString>
#include <cstdint>
#include <vector>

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

// The list kept in `table` when in a table (kDoctorsTable, kResidentsTable, kPlannersTable,
// kFieldLabelsTable), the same list in its file otherwise:

// The user's changes of a list pane (ListMerge.h) made the list in use and saved to the store
// its flag names (PersonsListClass::SavePaneChanges; `options`: PaneSaveOptions). False
// (already reported, but for the conflicts handed back) when the save failed, the list then as
// it was, or when `table` names no list.
bool SaveListPaneChanges(const QString &table, const std::vector<const void *> &filledFrom,
                         const std::vector<PaneRow> &rows, const PaneSaveOptions &options = {});
// The same changes made the list in use, unsaved.
void TakeListPaneChanges(const QString &table, const std::vector<const void *> &filledFrom,
                         const std::vector<PaneRow> &rows);
// After a connect: the list read anew from the database now connected. What the list holds that
// no row holds (a label learnt while the server could not be reached, said to be "added to the
// list for this session") stays in it, for the session.
void ReloadListKeepingUnsaved(const QString &table);

// Saves the field label `index` just learnt: alone, as its row, when the labels are kept in a
// table, so no other row is written (a row another user deleted stays deleted); else the whole
// list to its file.
bool SaveLearntFieldLabel(int32_t index);

// The main window's Learn: `text` added to the field labels, unless the list holds it already
// (letter case ignored; said), and saved as SaveLearntFieldLabel saves it. A label that could
// not be saved stays in the list for the session, and the user is told so with the cause.
void LearnFieldLabel(const QString &text);
