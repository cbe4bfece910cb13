/*
 * Reads the updater's command line into an Arguments structure. Flags are stored while scanning,
 * whereas options with a value are first gathered in a map and then converted, checked for unknown
 * names and tested for combinations that belong together. Members whose option is absent keep what
 * the caller's structure held.
 */
#include "updater/arguments.h"

#include <algorithm>
#include <array>
#include <map>

#include "update/update_constants.h"
#include "update/update_text.h"

namespace halcyra::updater {
namespace {

// The names accepted with a value. parseArguments compares the gathered map with this list, so a
// new option must be added here too.
constexpr std::array<std::string_view, 8> kValueOptions{
    "--install",      "--current",        "--parent",           "--manifest-file",
    "--package-file", "--inventory-file", "--object-directory", "--test-kill-after"};

}  // namespace

// Parses in 64 bits and then tests the range, and leaves the value untouched on failure.
bool parseDecimalArgument(std::string_view text, std::uint32_t& value) {
    std::uint64_t wide = 0;
    if (!update::parseDecimal64(text, wide) || wide > UINT32_MAX) return false;
    value = static_cast<std::uint32_t>(wide);
    return true;
}

bool parseArguments(const std::vector<std::string>& arguments, Arguments& parsed,
                    std::string& error) {
    if (arguments.size() < 2 || arguments[1] != "--apply") {
        error = "Usage: " + std::string(update::kUpdaterExecutableName) +
                " --apply --install <folder> --parent <pid> --current <release>";
        return false;
    }
    std::map<std::string, std::string> options;
    for (std::size_t i = 2; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        if (name == "--no-relaunch") {
            parsed.noRelaunch = true;
            continue;
        }
        if (name == "--test-no-ui") {
            parsed.testWithoutWindow = true;
            continue;
        }
        if (name == "--recover") {
            parsed.recover = true;
            continue;
        }
        // A value may not begin with "--", so "--install --recover" is an error and does not take
        // the flag as a folder. A second use of the same option is refused as well, while a
        // repeated flag does no harm.
        if (!name.starts_with("--") || i + 1 >= arguments.size() ||
            arguments[i + 1].starts_with("--") || options.count(name) != 0) {
            error = "The updater command line is invalid.";
            return false;
        }
        // The increment steps over the value, which would otherwise be read as the next option
        // name.
        options[name] = arguments[++i];
    }
    const auto install = options.find("--install");
    const auto current = options.find("--current");
    // Release 0 is refused here, in line with the manifest, whose releases start at 1.
    if (install == options.end() || current == options.end() ||
        !parseDecimalArgument(current->second, parsed.currentRelease) ||
        parsed.currentRelease == 0) {
        error = "The updater command line is missing the installation or release.";
        return false;
    }
    parsed.installFolder = install->second;
    if (const auto parent = options.find("--parent"); parent != options.end()) {
        if (!parseDecimalArgument(parent->second, parsed.parentProcessId)) {
            error = "The updater parent process is invalid.";
            return false;
        }
    }
    const auto copy = [&options](const char* name, std::filesystem::path& target) {
        if (const auto found = options.find(name); found != options.end()) target = found->second;
    };
    copy("--manifest-file", parsed.manifestFile);
    copy("--package-file", parsed.packageFile);
    copy("--inventory-file", parsed.inventoryFile);
    copy("--object-directory", parsed.objectDirectory);
    if (const auto kill = options.find("--test-kill-after"); kill != options.end()) {
        if (!parseDecimalArgument(kill->second, parsed.testKillAfter)) {
            error = "The updater command line is invalid.";
            return false;
        }
    }
    // Unknown names are found only now, so a missing installation or release is reported ahead of
    // them.
    for (const auto& [name, value] : options) {
        if (std::find(kValueOptions.begin(), kValueOptions.end(), name) == kValueOptions.end()) {
            error = "The updater command line contains an unknown option.";
            return false;
        }
    }
    // Comparing the two empty states finds the case where just one of the pair was given.
    if (parsed.manifestFile.empty() != parsed.packageFile.empty()) {
        error = "Local update testing requires both a manifest file and a package file.";
        return false;
    }
    // Inventory and object folder likewise go together, and they also need a manifest file,
    // because stageIncremental uses the local inventory only when one is set.
    if (parsed.inventoryFile.empty() != parsed.objectDirectory.empty() ||
        (!parsed.inventoryFile.empty() && parsed.manifestFile.empty())) {
        error =
            "Local incremental testing requires a manifest, package, inventory, and object "
            "directory.";
        return false;
    }
    return true;
}

}  // namespace halcyra::updater
