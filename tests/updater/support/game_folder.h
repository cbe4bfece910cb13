#pragma once
// Fixtures for updater tests: a real game folder on disk, release packages built with python's
// zipfile/tarfile, manifests and inventories, and runs of the real ZEVUpdater program.

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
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
    std::string kind;  // file, dir, link, fifo, sparse
    std::string name;
    std::string data;  // file bytes, link target, or a sparse file's size in decimal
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
        if (entry.kind == "link" || entry.kind == "sparse") entryList += "\t" + entry.data;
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

inline void addManagedList(FileMap& files) {
    files.erase(std::string(update::kManagedListName));
    files[std::string(update::kManagedListName)] =
        managedListOf(files) + std::string(update::kManagedListName) + "\r\n";
}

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
    addManagedList(files);
    return result;
}

// The fewest files that still show every kind of change: the two programs, the list and the
// release file, plus extra. The client notes each start in "launched.log" beside the game
// folder, and the updater is a script that runs the real ZEVUpdater, so that a client start in
// the folder reaches the real recovery.
inline ReleaseFiles makeSmallRelease(std::uint32_t release, FileMap extra = {}) {
    ReleaseFiles result;
    result.release = release;
    FileMap& files = result.files;
    const std::string number = std::to_string(release);
    files[std::string(update::kClientExecutableName)] =
        "#!/bin/sh\necho " + number + " >> \"${0%/*}/../launched.log\"\n";
    files[std::string(update::kUpdaterExecutableName)] =
        "#!/bin/sh\n# updater of release " + number +
        "\nexec '" HALCYRA_UPDATER_PROGRAM "' \"$@\"\n";
    files[std::string(update::kReleaseFileName)] = number + "\n";
    for (auto& [name, data] : extra)
        files[name] = data;
    addManagedList(files);
    return result;
}

inline void installRelease(const std::filesystem::path& folder, const ReleaseFiles& release) {
    for (const auto& [name, data] : release.files) {
        writeFile(folder / name, data);
        if (name == update::kClientExecutableName || name == update::kUpdaterExecutableName)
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

// A fresh folder in memory (/dev/shm) where the system has one, else like TemporaryFolder. Tests
// that run the updater dozens of times need not wait for its syncs to reach a disk; a kill loses
// nothing that the page cache holds, so what they see is what a disk would keep.
struct MemoryFolder {
    std::filesystem::path path;
    MemoryFolder() {
        std::string pattern = "/dev/shm/halcyra-test-XXXXXX";
        if (::access("/dev/shm", W_OK) == 0 && ::mkdtemp(pattern.data()) != nullptr) {
            path = pattern;
        } else {
            int code = 0;
            platform::makePrivateTempFolder("halcyra-test-", path, code);
        }
    }
    MemoryFolder(const MemoryFolder&) = delete;
    MemoryFolder& operator=(const MemoryFolder&) = delete;
    ~MemoryFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// A local full update to release, published in local: its package and its manifest.
inline bool publishLocally(const std::filesystem::path& local, const ReleaseFiles& release,
                           const std::string& form = "zip") {
    if (!makePackage(local / "package.zip", form, packageEntriesOf(release.files))) return false;
    writeFile(local / "manifest.txt", manifestText(release.release, readFile(local / "package.zip"),
                                                   update::builtInDownloadsAddress()));
    return true;
}

// The updater's arguments for the local update from release 228 in local, without a relaunch.
inline std::vector<std::string> localUpdateArguments(const std::filesystem::path& install,
                                                     const std::filesystem::path& local) {
    return {"--apply",         "--test-no-ui",
            "--install",       install.string(),
            "--current",       "228",
            "--manifest-file", (local / "manifest.txt").string(),
            "--package-file",  (local / "package.zip").string(),
            "--no-relaunch"};
}

// "" when every path that either release names holds one of the two releases' files for that
// path, whole, or nothing where only one release has it, and both programs are there: what an
// installation must look like at every moment of an update. Otherwise what is wrong.
inline std::string wholeFileFaults(const std::filesystem::path& folder, const ReleaseFiles& first,
                                   const ReleaseFiles& second) {
    std::string faults;
    FileMap every = first.files;
    every.insert(second.files.begin(), second.files.end());
    for (const auto& [name, unused] : every) {
        const auto one = first.files.find(name);
        const auto other = second.files.find(name);
        if (!std::filesystem::exists(folder / name)) {
            if (one != first.files.end() && other != second.files.end())
                faults += name + " is missing; ";
            continue;
        }
        const std::string data = readFile(folder / name);
        if ((one == first.files.end() || data != one->second) &&
            (other == second.files.end() || data != other->second))
            faults += name + " holds neither build's file; ";
    }
    return faults;
}

struct StopPointResult {
    bool stopped = false;  // the run was stopped there; false: it finished first
    std::string faults;    // empty when all was well
};

// visit(point) for every point at once, each on its own thread; results in the points' order.
inline std::vector<StopPointResult> visitInParallel(
    const std::vector<int>& points, const std::function<StopPointResult(int)>& visit) {
    std::vector<StopPointResult> results(points.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < points.size(); ++i)
        threads.emplace_back([&results, &visit, &points, i] { results[i] = visit(points[i]); });
    for (std::thread& thread : threads)
        thread.join();
    return results;
}

// Visits n = 1, 2, ... in parallel batches until a run finishes before its stop point, so that
// every file operation has been a stop point once. results[i] belongs to n = i + 1.
inline std::vector<StopPointResult> forEveryStopPoint(
    const std::function<StopPointResult(int)>& visit) {
    constexpr int kBatch = 8;
    constexpr int kMostStops = 400;
    std::vector<StopPointResult> results;
    for (int first = 1; first <= kMostStops; first += kBatch) {
        std::vector<int> points;
        for (int n = first; n < first + kBatch; ++n)
            points.push_back(n);
        const std::vector<StopPointResult> batch = visitInParallel(points, visit);
        results.insert(results.end(), batch.begin(), batch.end());
        if (!batch.back().stopped) break;
    }
    return results;
}

// Runs ZEVUpdater with arguments, ended with SIGKILL after stopAfter file operations of its
// install or recovery (0: never); true when it was ended there.
inline bool runUpdaterStoppedAfter(std::vector<std::string> arguments, int stopAfter,
                                   const std::filesystem::path& folder) {
    if (stopAfter > 0)
        arguments.insert(arguments.end(), {"--test-kill-after", std::to_string(stopAfter)});
    return runUpdaterProgram(arguments, folder).exitCode == 128 + 9;
}

}  // namespace halcyra::testing
