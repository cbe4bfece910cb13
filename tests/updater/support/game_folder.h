#pragma once
// Fixtures for updater tests: a real game folder on disk, release packages built with python's
// zipfile/tarfile, manifests and inventories, and runs of the real ZEVUpdater program.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/process/process.h"
#include "tests/support/test_files.h"
#include "tests/update/support/test_https_server.h"
#include "update/update_addresses.h"
#include "update/update_constants.h"

namespace halcyra::testing {

using FileMap = std::map<std::string, std::string>;

inline std::string sha256Of(const std::string& bytes) {
    return update::sha256Hex(bytes);
}

inline std::string hexOf(const std::string& bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (const char c : bytes) {
        out.push_back(kHex[static_cast<unsigned char>(c) >> 4]);
        out.push_back(kHex[static_cast<unsigned char>(c) & 15]);
    }
    return out;
}

// One entry of a package as make_package.py reads it.
struct PackageEntry {
    std::string kind;  // file, dir, link, fifo
    std::string name;
    std::string data;  // file bytes or link target
};

inline bool runTool(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                    int* exitCode = nullptr, std::string* output = nullptr) {
    platform::ChildProcess child;
    int code = 0;
    const std::filesystem::path log = folder / ".tool-output";
    if (!platform::startChild(arguments[0], arguments, folder, log, child, code)) return false;
    const int result = platform::waitChild(child);
    if (output != nullptr) *output = readFile(log);
    std::filesystem::remove(log);
    if (exitCode != nullptr) *exitCode = result;
    return result == 0;
}

inline bool makePackage(const std::filesystem::path& out, const std::string& form,
                        const std::vector<PackageEntry>& entries) {
    std::string entryList = form + "\n";
    for (const PackageEntry& entry : entries) {
        entryList += entry.kind + "\t" + entry.name;
        if (entry.kind == "file") entryList += "\t" + hexOf(entry.data);
        if (entry.kind == "link") entryList += "\t" + entry.data;
        entryList += "\n";
    }
    const std::filesystem::path entryListFile = out.string() + ".entries";
    writeFile(entryListFile, entryList);
    const bool ok = runTool(
        {"/usr/bin/python3", std::string(HALCYRA_TESTS_DIR) + "/updater/support/make_package.py",
         entryListFile.string(), out.string()},
        out.parent_path());
    std::filesystem::remove(entryListFile);
    return ok;
}

inline std::vector<PackageEntry> packageEntriesOf(const FileMap& files) {
    std::vector<PackageEntry> entries;
    for (const auto& [name, data] : files)
        entries.push_back({"file", name, data});
    return entries;
}

inline std::string managedListOf(const FileMap& files) {
    std::string list;
    for (const auto& [name, data] : files)
        list += name + "\r\n";
    return list;
}

struct ReleaseFiles {
    std::uint32_t release = 0;
    FileMap files;  // every file of the release, the managed-file list included
};

// A release with the two programs, its list, the release file and some assets. The client is a
// script that notes each start in launchLog, so a relaunch can be seen.
inline ReleaseFiles makeRelease(std::uint32_t release, const std::filesystem::path& launchLog,
                                FileMap extra = {}) {
    ReleaseFiles result;
    result.release = release;
    FileMap& files = result.files;
    files[std::string(update::kClientExecutableName)] =
        "#!/bin/sh\necho " + std::to_string(release) + " >> '" + launchLog.string() + "'\n";
    files[std::string(update::kUpdaterExecutableName)] =
        "updater of release " + std::to_string(release) + "\n";
    files[std::string(update::kReleaseFileName)] = std::to_string(release) + "\n";
    files["assets/ships/hull.png"] = "hull of " + std::to_string(release);
    files["assets/audio/engine.wav"] = std::string(4096, 'w');
    // Incompressible and the same in every release, so a package outweighs its changed files.
    std::string noise(60000, '\0');
    std::uint32_t state = 12345;
    for (char& c : noise) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 24);
    }
    files["assets/textures/nebula.bin"] = noise;
    for (auto& [name, data] : extra)
        files[name] = data;
    files.erase(std::string(update::kManagedListName));
    files[std::string(update::kManagedListName)] =
        managedListOf(files) + std::string(update::kManagedListName) + "\r\n";
    return result;
}

inline void installRelease(const std::filesystem::path& folder, const ReleaseFiles& release) {
    for (const auto& [name, data] : release.files) {
        writeFile(folder / name, data);
        if (name == update::kClientExecutableName)
            std::filesystem::permissions(folder / name, std::filesystem::perms(0755));
    }
}

inline std::string manifestText(std::uint32_t release, const std::string& package,
                                const std::string& downloadsAddress, bool mandatory = false) {
    return "ZEV-UPDATE/1\r\nrelease=" + std::to_string(release) + "\r\nversion=0.9." +
           std::to_string(release) + "\r\nprotocol=139\r\nmandatory=" + (mandatory ? "1" : "0") +
           "\r\nsize=" + std::to_string(package.size()) + "\r\nsha256=" + sha256Of(package) +
           "\r\nurl=" + downloadsAddress + "ZEV-alpha-" + std::to_string(release) +
           ".zip\r\nnotes=Test release.\r\n";
}

inline std::string inventoryText(const ReleaseFiles& release, const std::string& package) {
    std::string text = "ZEV-FILES/1\narchive=" + sha256Of(package) +
                       "\nrelease=" + std::to_string(release.release) +
                       "\nprotocol=139\nversion=0.9." + std::to_string(release.release) + "\n";
    for (const auto& [name, data] : release.files)
        text += sha256Of(data) + "\t" + std::to_string(data.size()) + "\t" + name + "\n";
    return text;
}

// The files of a folder (the work folder left out), for before/after comparisons.
inline FileMap snapshot(const std::filesystem::path& folder) {
    FileMap files;
    for (auto it = std::filesystem::recursive_directory_iterator(folder);
         it != std::filesystem::recursive_directory_iterator(); ++it) {
        const std::string relative = it->path().lexically_relative(folder).generic_string();
        if (relative.starts_with(update::kWorkFolderName)) {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file()) files[relative] = readFile(it->path());
    }
    return files;
}

// Waits until the file holds at least one whole line: the relaunched program's shell creates the
// file before it writes to it, so existing alone does not mean written.
inline bool waitForFile(const std::filesystem::path& path, int milliseconds = 20000) {
    for (int waited = 0; waited < milliseconds; waited += 20) {
        if (std::filesystem::exists(path)) {
            const std::string text = readFile(path);
            if (!text.empty() && text.back() == '\n') return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

struct ProgramRun {
    int exitCode = -1;
    std::string output;
};

// Runs the real ZEVUpdater with arguments (after the program name), optionally under a
// file-size limit in bytes.
inline ProgramRun runUpdaterProgram(const std::vector<std::string>& arguments,
                                    const std::filesystem::path& folder,
                                    std::uint64_t fileSizeLimit = 0) {
    std::vector<std::string> argv;
    if (fileSizeLimit != 0) {
        argv = {"/usr/bin/prlimit", "--fsize=" + std::to_string(fileSizeLimit), "--"};
    }
    argv.push_back(HALCYRA_UPDATER_PROGRAM);
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    ProgramRun run;
    runTool(argv, folder, &run.exitCode, &run.output);
    while (!run.output.empty() && run.output.back() == '\n')
        run.output.pop_back();
    return run;
}

}  // namespace halcyra::testing
