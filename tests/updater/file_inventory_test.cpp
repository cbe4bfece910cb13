/*
 * Checks the parser for the list of files that make up a release. The text is a header followed by
 * one tab-separated record per file, and the header must agree with the manifest from
 * testManifest. The helpers build such text, so that a case can change one detail and leave the
 * rest valid. A last test covers the object name derived from a file's digest.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "updater/incremental_update.h"

namespace halcyra::updater {
namespace {

// kHeader repeats the digest, release, protocol and version set here. If one side changes, the
// other must follow, or the cases end in a mismatch instead of the error they are meant to reach.
update::Manifest testManifest() {
    update::Manifest manifest;
    manifest.release = 229;
    manifest.protocol = 139;
    manifest.version = "0.9.229";
    manifest.sha256 = std::string(64, 'c');
    manifest.size = 1000;
    return manifest;
}

const std::string kHeader = "ZEV-FILES/1\narchive=" + std::string(64, 'c') +
                            "\nrelease=229\nprotocol=139\nversion=0.9.229\n";

std::string record(const std::string& path, const std::string& size = "10",
                   const std::string& digest = std::string(64, 'd')) {
    return digest + "\t" + size + "\t" + path + "\n";
}

// The accepted cases build on these four records. At 10 bytes each they add 40 to the total size,
// and the cases around 2 GiB count on that.
const std::string kRequired = record("ZEV_MANAGED_FILES.txt") + record("HalcyraArena") +
                              record("ZEVUpdater") + record("zev_release.txt");

TEST(ParseFileInventory, ValidInventory) {
    FileInventory inventory;
    std::string error;
    ASSERT_TRUE(
        parseFileInventory(kHeader + kRequired + record("assets/a.png", "0", std::string(64, 'F')),
                           testManifest(), inventory, error))
        << error;
    ASSERT_EQ(inventory.records.size(), 5u);
    EXPECT_EQ(inventory.records[4].path, "assets/a.png");
    // The digest went in with upper-case letters and comes out in lower case, so code that uses
    // the record can compare digests as plain text.
    EXPECT_EQ(inventory.records[4].sha256, std::string(64, 'f'));
    EXPECT_EQ(inventory.records[4].size, 0u);
}

TEST(ParseFileInventory, Errors) {
    std::string many = kRequired;
    // Together with the four required records these make 1024, the largest number accepted.
    for (int i = 0; i < 1020; ++i)
        many += record("f" + std::to_string(i));
    const std::string unsafe = "File inventory contains an unsafe path, size, or checksum.";
    const std::string mismatch = "File inventory does not match the selected release.";
    const std::string malformed = "File inventory record is malformed.";
    std::string upperArchive = kHeader;
    upperArchive.replace(upperArchive.find('c'), 64, std::string(64, 'C'));
    std::string leadingZero = kHeader;
    // 0229 is the same number as 229 and is still refused, so the release cannot be compared by
    // value alone.
    leadingZero.replace(leadingZero.find("release=229"), 11, "release=0229");
    struct Case {
        const char* name;
        std::string text;
        std::string error;
    };
    // The size cases meet the limit from both sides: 40 + 2147483608 = 2147483648 is exactly 2 GiB
    // and passes, one byte more fails. 18446744073709551616 is one more than 64 bits can hold and
    // must not wrap to 0. Paths are compared without regard to case: Data.pak clashes with
    // data.PAK, and the folder in Data/x with a file called data, since neither pair can exist
    // side by side where the file system ignores case.
    const std::vector<Case> cases = {
        {"1024 records", kHeader + many, ""},
        {"1025 records", kHeader + many + record("one-more"), unsafe},
        {"crlf lines", kHeader + "a\r\n", malformed},
        {"empty", "", "File inventory size is invalid."},
        {"nul", kHeader + kRequired + std::string(1, '\0'), "File inventory size is invalid."},
        {"too long", kHeader + std::string(393217 - kHeader.size(), '\n'),
         "File inventory size is invalid."},
        {"upper-case archive digest", upperArchive + kRequired, mismatch},
        {"release with a leading zero", leadingZero + kRequired, mismatch},
        {"header cut short", "ZEV-FILES/1\narchive=" + std::string(64, 'c') + "\n", mismatch},
        {"inner empty line", kHeader + record("a") + "\n" + kRequired, malformed},
        {"one tab", kHeader + std::string(64, 'd') + "\t10\n", malformed},
        {"short digest", kHeader + kRequired + record("x", "1", std::string(63, 'd')), unsafe},
        {"size with sign", kHeader + kRequired + record("x", "+1"), unsafe},
        {"empty size", kHeader + kRequired + record("x", ""), unsafe},
        {"size overflow", kHeader + kRequired + record("x", "18446744073709551616"), unsafe},
        {"sum exactly 2 GiB", kHeader + kRequired + record("x", "2147483608"), ""},
        {"sum over 2 GiB", kHeader + kRequired + record("x", "2147483609"), unsafe},
        {"unsafe path", kHeader + kRequired + record("../x"), unsafe},
        {"work folder", kHeader + kRequired + record(".zev-update/x"), unsafe},
        {"trailing slash", kHeader + kRequired + record("dir/"), unsafe},
        {"case duplicate", kHeader + kRequired + record("Data.pak") + record("data.PAK"),
         "File inventory contains a reserved or duplicate path."},
        {"file and folder", kHeader + kRequired + record("data") + record("data/x"),
         "File inventory has conflicting file and directory paths."},
        {"folder then file in other case", kHeader + kRequired + record("Data/x") + record("data"),
         "File inventory has conflicting file and directory paths."},
        {"no release file",
         kHeader + record("ZEV_MANAGED_FILES.txt") + record("HalcyraArena") + record("ZEVUpdater"),
         "File inventory is missing release metadata."},
        {"no client",
         kHeader + record("ZEV_MANAGED_FILES.txt") + record("ZEVUpdater") +
             record("zev_release.txt"),
         "Managed-file list is missing a required runtime."},
    };
    for (const Case& c : cases) {
        FileInventory inventory;
        // The leftover text shows that a successful parse clears the error itself.
        std::string error = "stale";
        EXPECT_EQ(parseFileInventory(c.text, testManifest(), inventory, error), c.error.empty())
            << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
}

TEST(ObjectFileName, NamesObjectsByDigest) {
    EXPECT_EQ(objectFileName(std::string(64, 'a')), "ZEV-file-" + std::string(64, 'a') + ".bin");
}

}  // namespace
}  // namespace halcyra::updater
