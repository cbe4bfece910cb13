/*
 * Checks how the updater's command line is turned into an Arguments value, or into one exact error
 * message. parseArguments takes the whole vector including the program name, fills the result and
 * reports failure through its return value and the error text. parseDecimalArgument is tested
 * separately for the number format. The tables hold the limits and the precedence between errors,
 * so a changed message or a reordered check shows up here.
 */
#include "updater/arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace halcyra::updater {
namespace {

TEST(ParseArguments, ClientCommandLine) {
    Arguments parsed;
    std::string error;
    ASSERT_TRUE(parseArguments({"ZEVUpdater", "--apply", "--install", "/games/Halcyra Arena",
                                "--parent", "4321", "--current", "228"},
                               parsed, error))
        << error;
    EXPECT_EQ(parsed.installFolder, "/games/Halcyra Arena");
    EXPECT_EQ(parsed.parentProcessId, 4321u);
    EXPECT_EQ(parsed.currentRelease, 228u);
    EXPECT_FALSE(parsed.noRelaunch);
    EXPECT_FALSE(parsed.testWithoutWindow);
}

TEST(ParseArguments, TestOptions) {
    Arguments parsed;
    std::string error;
    // --test-no-ui and --no-relaunch stand alone while the other options after --apply take the
    // next word as their value, so a flag may sit between two pairs without shifting them. The
    // release 007 is read as decimal and gives 7.
    ASSERT_TRUE(parseArguments({"u", "--apply", "--test-no-ui", "--install", "/g", "--current",
                                "007", "--no-relaunch", "--manifest-file", "m", "--package-file",
                                "p", "--inventory-file", "i", "--object-directory", "o"},
                               parsed, error))
        << error;
    EXPECT_TRUE(parsed.testWithoutWindow);
    EXPECT_TRUE(parsed.noRelaunch);
    EXPECT_EQ(parsed.currentRelease, 7u);
    // No --parent was given, so the id stays 0. An explicit 0 is accepted too, which means that a
    // caller cannot tell the two apart.
    EXPECT_EQ(parsed.parentProcessId, 0u);
    EXPECT_EQ(parsed.manifestFile, "m");
    EXPECT_EQ(parsed.packageFile, "p");
    EXPECT_EQ(parsed.inventoryFile, "i");
    EXPECT_EQ(parsed.objectDirectory, "o");
    EXPECT_FALSE(parsed.recover);
    EXPECT_EQ(parsed.testKillAfter, 0u);
}

TEST(ParseArguments, RecoveryAndTheTestStop) {
    Arguments parsed;
    std::string error;
    ASSERT_TRUE(parseArguments({"u", "--apply", "--install", "/g", "--current", "228", "--parent",
                                "0", "--recover", "--test-kill-after", "12"},
                               parsed, error))
        << error;
    EXPECT_TRUE(parsed.recover);
    EXPECT_EQ(parsed.testKillAfter, 12u);
}

TEST(ParseArguments, Errors) {
    const std::string usage =
        "Usage: ZEVUpdater --apply --install <folder> --parent <pid> --current <release>";
    const std::string invalid = "The updater command line is invalid.";
    const std::string missing = "The updater command line is missing the installation or release.";
    const std::string local =
        "Local update testing requires both a manifest file and a package file.";
    const std::string incremental =
        "Local incremental testing requires a manifest, package, inventory, and object directory.";
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        // An empty text means that the arguments must be accepted; the loop derives the expected
        // return value from it.
        std::string error;
    };
    // The word after the program name must be --apply, otherwise the usage text is the answer.
    // After that, a missing value, a value that starts with two dashes, a bare word or a repeated
    // option makes the line invalid. A release that is 0, unreadable or above 4294967295 gets the
    // same message as one that was left out, whereas a bad parent id has a message of its own. If
    // an inventory is given without all its companions, the incremental message is used, even when
    // the manifest is missing as well.
    const std::vector<Case> cases = {
        {"no arguments", {"u"}, usage},
        {"install first", {"u", "--install", "/g", "--apply", "--current", "1"}, usage},
        {"apply twice is an option without value", {"u", "--apply", "--apply"}, invalid},
        {"parent zero accepted",
         {"u", "--apply", "--install", "/g", "--current", "1", "--parent", "0"},
         ""},
        {"no parent", {"u", "--apply", "--install", "/g", "--current", "1"}, ""},
        {"install twice",
         {"u", "--apply", "--install", "/g", "--install", "/h", "--current", "1"},
         invalid},
        {"value starts with --", {"u", "--apply", "--install", "--current", "1"}, invalid},
        {"option without value", {"u", "--apply", "--current", "1", "--install"}, invalid},
        {"bare word", {"u", "--apply", "install", "/g"}, invalid},
        {"current zero", {"u", "--apply", "--install", "/g", "--current", "0"}, missing},
        {"current overflow",
         {"u", "--apply", "--install", "/g", "--current", "4294967296"},
         missing},
        {"current max", {"u", "--apply", "--install", "/g", "--current", "4294967295"}, ""},
        {"current sign", {"u", "--apply", "--install", "/g", "--current", "+1"}, missing},
        {"current blank", {"u", "--apply", "--install", "/g", "--current", " 1"}, missing},
        {"no install", {"u", "--apply", "--current", "1"}, missing},
        {"parent text",
         {"u", "--apply", "--install", "/g", "--current", "1", "--parent", "x"},
         "The updater parent process is invalid."},
        {"parent overflow",
         {"u", "--apply", "--install", "/g", "--current", "1", "--parent", "4294967296"},
         "The updater parent process is invalid."},
        {"unknown option",
         {"u", "--apply", "--test-no-ui", "--install", "/g", "--current", "1", "--channel", "beta"},
         "The updater command line contains an unknown option."},
        {"option names are case-sensitive",
         {"u", "--apply", "--Install", "/g", "--install", "/g", "--current", "1"},
         "The updater command line contains an unknown option."},
        {"manifest without package",
         {"u", "--apply", "--install", "/g", "--current", "1", "--manifest-file", "m"},
         local},
        {"package without manifest",
         {"u", "--apply", "--install", "/g", "--current", "1", "--package-file", "p"},
         local},
        {"inventory without manifest",
         {"u", "--apply", "--install", "/g", "--current", "1", "--inventory-file", "i",
          "--object-directory", "o"},
         incremental},
        {"stop point that is not a number",
         {"u", "--apply", "--install", "/g", "--current", "1", "--test-kill-after", "-3"},
         invalid},
        {"inventory without objects",
         {"u", "--apply", "--install", "/g", "--current", "1", "--manifest-file", "m",
          "--package-file", "p", "--inventory-file", "i"},
         incremental},
    };
    // A fresh result and error for each row keep values from an earlier row from hiding a failure.
    for (const Case& c : cases) {
        Arguments parsed;
        std::string error;
        EXPECT_EQ(parseArguments(c.arguments, parsed, error), c.error.empty()) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
}

TEST(ParseArguments, TestFlagIsKnownWhenParsingFails) {
    Arguments parsed;
    std::string error;
    // The flag comes before the unknown option, and the result is filled while the words are read.
    // After a failure the caller can therefore still tell whether it was asked to run without a
    // window. Collecting everything first and storing it only on success would break this.
    EXPECT_FALSE(parseArguments({"u", "--apply", "--test-no-ui", "--bogus", "x"}, parsed, error));
    EXPECT_TRUE(parsed.testWithoutWindow);
}

TEST(ParseDecimalArgument, Table) {
    struct Case {
        const char* text;
        bool ok;
        std::uint32_t value;
    };
    // Only digits count, from the first character to the last: a sign, a trailing blank or a 0x
    // prefix is refused. Leading zeros are allowed and do not mean octal, so 0042 is 42. The
    // largest value is 4294967295, and one more is refused instead of wrapping to 0.
    const std::vector<Case> cases = {
        {"0", true, 0},           {"0042", true, 42}, {"4294967295", true, UINT32_MAX},
        {"4294967296", false, 0}, {"", false, 0},     {"-1", false, 0},
        {"1 ", false, 0},         {"0x10", false, 0}};
    for (const Case& c : cases) {
        // The start value matches no row, so a success that forgot to store its result would be
        // noticed. What the variable holds after a failure is left open.
        std::uint32_t value = 99;
        EXPECT_EQ(parseDecimalArgument(c.text, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

}  // namespace
}  // namespace halcyra::updater
