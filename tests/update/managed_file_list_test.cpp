/*
 * Checks which relative paths an update may name, and how a list of such paths is read from text.
 * The first test runs isSafeRelativePath over a table of accepted and refused paths. The others
 * run parseManagedFileList over whole texts, expecting the paths in their original order or one
 * exact error message.
 */
#include "update/managed_file_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace halcyra::update {
namespace {

TEST(IsSafeRelativePath, Table) {
    struct Case {
        std::string path;
        // A closing slash, as for a folder, passes only where the caller asks for it.
        bool trailingSlashAllowed;
        bool safe;
    };
    // Device names are matched in any letter case and up to the first dot, so aux.tar.gz is
    // refused while lpt10 and console.txt pass. The length limit of 240 counts a trailing slash:
    // 239 letters and a slash pass, 240 and a slash do not. The path with a zero byte is built
    // with its length of 3, as otherwise it would end at the zero and become the valid "a".
    const std::vector<Case> cases = {
        {"a/b", false, true},
        {".hidden", false, true},
        {"a.b.c", false, true},
        {"console.txt", false, true},
        {"lpt10", false, true},
        {"com1x", false, true},
        {" leading blank", false, true},
        {"assets/ships/hull_01.png", false, true},
        {std::string(240, 'a'), false, true},
        {"a//b", false, false},
        {"./a", false, false},
        {"a/../b", false, false},
        {"..", false, false},
        {"a.", false, false},
        {"a ", false, false},
        {"/a", false, false},
        {"\\a", false, false},
        {"a\\b", false, false},
        {"C:a", false, false},
        {"con", false, false},
        {"Con.txt", false, false},
        {"aux.tar.gz", false, false},
        {"NUL", false, false},
        {"com1.log", false, false},
        {"LPT9", false, false},
        {"sub/prn", false, false},
        {".zev-update", false, false},
        {".zev-update/x", false, false},
        {"x/.ZEV-Update/y", false, false},
        {"caf\xc3\xa9", false, false},
        {std::string("a\0b", 3), false, false},
        {"a\tb", false, false},
        {"a*b", false, false},
        {std::string(241, 'a'), false, false},
        {"", false, false},
        {"dir/", true, true},
        {"dir/sub/", true, true},
        {"/", true, false},
        {"dir//", true, false},
        {"dir/", false, false},
        {std::string(239, 'a') + "/", true, true},
        {std::string(240, 'a') + "/", true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isSafeRelativePath(c.path, c.trailingSlashAllowed), c.safe)
            << '"' << c.path << "\" trailing slash allowed: " << c.trailingSlashAllowed;
    }
}

// The names a list needs here to be complete. Cases add to it so that they meet the rule they are
// about and not the missing runtime error.
const std::string kRequired = "ZEV_MANAGED_FILES.txt\nHalcyraArena\nZEVUpdater\n";

// Both line ends may be mixed in one text and blank lines are skipped, but a leading blank belongs
// to the name and is kept.
TEST(ParseManagedFileList, AcceptsCrLfBlankLinesAndNoFinalLineEnd) {
    ManagedFileList list;
    std::string error;
    ASSERT_TRUE(parseManagedFileList(
        "ZEV_MANAGED_FILES.txt\r\n\r\nHalcyraArena\n\n spaced name.txt\nZEVUpdater\r\nassets/a.png",
        list, error))
        << error;
    EXPECT_EQ(list.paths,
              (std::vector<std::string>{"ZEV_MANAGED_FILES.txt", "HalcyraArena", " spaced name.txt",
                                        "ZEVUpdater", "assets/a.png"}));
}

TEST(ParseManagedFileList, Errors) {
    std::string full = kRequired;
    // Adds 1021 names to the three required ones, which makes exactly 1024. The text stays near 5
    // KB, so one more path breaks the count rule and not the size rule.
    for (int i = 0; i < 1021; ++i)
        full += "f" + std::to_string(i) + "\n";
    struct Case {
        const char* name;
        std::string text;
        const char* error;
    };
    // The long text is filled up to 131073 bytes, one more than 128 KiB, and is refused by size
    // although its extra lines are blank. Names are compared by exact letter case, both for
    // duplicates and for the required files. A zero byte is reported as a size error.
    const std::vector<Case> cases = {
        {"letter case is not a duplicate", kRequired + "a.txt\nA.txt\n", ""},
        {"1024 paths", full, ""},
        {"1025 paths", full + "one-more\n", "Managed-file list is too large."},
        {"empty", "", "Managed-file list size is invalid."},
        {"too long", kRequired + std::string(131073 - kRequired.size(), '\n'),
         "Managed-file list size is invalid."},
        {"nul", kRequired + std::string(1, '\0'), "Managed-file list size is invalid."},
        {"exact duplicate", kRequired + "a\na\n",
         "Managed-file list contains an unsafe or duplicate path."},
        {"unsafe", kRequired + "../escape\n",
         "Managed-file list contains an unsafe or duplicate path."},
        {"trailing slash", kRequired + "dir/\n",
         "Managed-file list contains an unsafe or duplicate path."},
        {"no updater", "ZEV_MANAGED_FILES.txt\nHalcyraArena\n",
         "Managed-file list is missing a required runtime."},
        {"updater in other case", "ZEV_MANAGED_FILES.txt\nHalcyraArena\nzevupdater\n",
         "Managed-file list is missing a required runtime."},
        {"blank lines only", "\n\r\n\n", "Managed-file list is missing a required runtime."},
    };
    for (const Case& c : cases) {
        ManagedFileList list;
        // Starts with old text so that the accepted lists also prove that success clears the
        // error.
        std::string error = "stale";
        EXPECT_EQ(parseManagedFileList(c.text, list, error), std::string_view(c.error).empty())
            << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
}

}  // namespace
}  // namespace halcyra::update
