#pragma once
// One whole update of a portable installation, from the installed release to the manifest's.

#include <cstdint>
#include <string>

#include "update/manifest.h"
#include "updater/arguments.h"
#include "updater/update_types.h"

namespace halcyra::updater {

// Exit codes of a run, one per failing step.
enum UpdateExit : int {
    kExitSuccess = 0,
    kExitInstallFolder = 10,
    kExitManifest = 11,
    kExitCurrentRelaunch = 12,
    kExitWorkFolderLink = 13,
    kExitWorkFolder = 14,
    kExitDownload = 15,
    kExitLocalPackage = 16,
    kExitPackageSize = 17,
    kExitPackageDigest = 18,
    kExitToolFolder = 19,
    kExitToolMissing = 20,
    kExitListing = 21,
    kExitExtraction = 22,
    kExitStagedList = 23,
    kExitStagedFiles = 24,
    kExitInstalledList = 25,
    kExitParentWait = 26,
    kExitInstall = 27,
    kExitRelaunch = 28,
    kExitRecovery = 29,  // an interrupted install could be neither finished nor rolled back
};

struct RunReport {
    // False only when a failed run could not put the previous build back whole.
    bool previousBuildIntact = true;
};

int runUpdate(Arguments arguments, std::string& error, const ProgressCallback& progress,
              const UpdateEnvironment& environment, RunReport* report = nullptr);

bool obtainManifest(const Arguments& arguments, update::Manifest& manifest, std::string& error,
                    const UpdateEnvironment& environment);
// Makes the install folder absolute and canonical; false unless it is a folder (not a link).
bool locateInstallFolder(Arguments& arguments, std::string& error);
// The located folder holds the client, the updater and the managed-file list as regular files.
bool checkInstallFolder(Arguments& arguments, std::string& error);
bool relaunchGame(const Arguments& arguments, std::string& error);

}  // namespace halcyra::updater
