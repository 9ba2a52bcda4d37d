#pragma once

// The parsed trial, patient-setup and plan-info files of the chosen plan, each kept in its
// global tree (gPinnaclePlanFile, gPinnacleSetupFile, gPinnaclePlanInfoFile) and parsed at
// most once while its flag (gPinnaclePlanValid, gPinnacleSetupValid, gPinnaclePlanInfoValid)
// is set. The trial-list refresh clears the trial flag, the beam-list refresh all three.
//
// The files lie in the folder "VekPinnacle" beside the application, under the names of the
// preferences (pinnaclePlanTrialFilename, pinnaclePlanSetupFilename, pinnaclePlanInfoFilename;
// only their last component is used).

#include <QString>
#include <memory>

class PinnacleElementList;

// The folder the planning-server files are fetched into: "VekPinnacle" in the user's data
// folder, whether or not it exists yet.
QString PinnacleFolder();

// Makes the planning import folder when it is missing. Nothing interrupts the user for it (it
// is made on the first refresh of a list): the transfer log says where it was made. False when
// the folder neither exists nor could be made.
bool CreatePinnacleFolder();

// Each returns true when its tree holds its file: at once while its flag is set, else after
// parsing the file now (and setting the flag). False when the file is missing or unreadable
// (no message) or refused by the reader's limits (a message names the file); the tree then
// keeps what it held and the flag stays clear.
bool LoadPinnaclePlanTrialFile();
bool LoadPinnacleSetupFile();
bool LoadPinnaclePlanInfoFile();

// The three trees a beam mapping reads; a null tree is a file that is not available.
struct PinnaclePlanTrees
{
    std::shared_ptr<PinnacleElementList> trial;
    std::shared_ptr<PinnacleElementList> setup;
    std::shared_ptr<PinnacleElementList> planInfo;
};

// Runs the three loaders and hands over the trees that loaded.
PinnaclePlanTrees LoadPinnaclePlanTrees();
