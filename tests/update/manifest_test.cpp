/*
 * Checks the parser of update manifests and the reader of small metadata files. Helpers build a
 * valid manifest as a list of lines, change one of them and join the lines to text, so a failing
 * case differs from a valid one in a single respect. Value rules and structure rules each have a
 * table that pairs an input with the exact error text. The MetadataFile tests work on real files
 * in a folder made anew for each test.
 */
#include "update/manifest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "update/update_addresses.h"

namespace halcyra::update {
namespace {

// The prefix an archive URL must start with, passed to the parser in place of the built-in
// address, so that the tests do not depend on that address.
constexpr std::string_view kDownloads = "https://updates.example/downloads/";
const std::string kDigest(64, 'a');

// Writes the line end before each field and once more at the end, so the header and the last field
// are both closed: one field "a" gives "ZEV-UPDATE/1\na\n". Passing "\r\n" changes all the line
// ends at once.
std::string manifestText(const std::vector<std::string>& fields, std::string_view end = "\n") {
    std::string text = "ZEV-UPDATE/1";
    for (const std::string& field : fields) {
        text += end;
        text += field;
    }
    text += end;
    return text;
}

// The order matters to the tests: they change release as index 0 and url as index 6, and drop
// notes as the last entry.
std::vector<std::string> validFields() {
    return {"release=229",
            "version=0.9.1 alpha",
            "protocol=139",
            "mandatory=1",
            "size=1048576",
            "sha256=" + kDigest,
            "url=https://updates.example/downloads/ZEV-alpha-229.zip",
            "notes=Faster docking."};
}

// Matches the key together with its equals sign, so only a whole key is replaced. A key that is
// not there leaves the manifest valid, and a case that expects an error would then fail.
std::vector<std::string> withField(std::string_view key, const std::string& value) {
    std::vector<std::string> fields = validFields();
    for (std::string& field : fields) {
        if (field.starts_with(std::string(key) + "=")) field = std::string(key) + "=" + value;
    }
    return fields;
}

// The error is checked last to show that a successful parse leaves no message behind.
TEST(ParseManifest, ValidManifestFillsEveryField) {
    Manifest manifest;
    std::string error;
    ASSERT_TRUE(parseManifest(manifestText(validFields()), manifest, error, kDownloads)) << error;
    EXPECT_EQ(manifest.release, 229u);
    EXPECT_EQ(manifest.protocol, 139);
    EXPECT_TRUE(manifest.mandatory);
    EXPECT_EQ(manifest.size, 1048576u);
    EXPECT_EQ(manifest.version, "0.9.1 alpha");
    EXPECT_EQ(manifest.url, "https://updates.example/downloads/ZEV-alpha-229.zip");
    EXPECT_EQ(manifest.sha256, kDigest);
    EXPECT_EQ(manifest.notes, "Faster docking.");
    EXPECT_TRUE(error.empty());
}

// One value put into an otherwise valid manifest, and the result it must give.
struct ValueCase {
    const char* name;
    const char* key;
    std::string value;
    bool valid;
    const char* error;
};

TEST(ParseManifest, FieldValueRules) {
    const std::string upper(64, 'A');
    // Each 4 taken off stands for "ZEV-" and ".zip". The prefix has 34 bytes, so 512 - 34 - 4 - 4
    // leaves 470 letters for the longest valid URL, and the 471 used here make it 513 bytes.
    const std::string longUrl = std::string(kDownloads) + "ZEV-" +
                                std::string(512 - kDownloads.size() - 4 - 4 + 1, 'a') + ".zip";
    const std::string maxUrl = std::string(kDownloads) + "ZEV-" +
                               std::string(512 - kDownloads.size() - 4 - 4, 'a') + ".zip";
    // Numbers are plain digits: leading zeros pass, but a sign or a blank does not. Limits are
    // tested on both sides, such as 4294967295 and 4294967296 for a release, or 536870912 bytes
    // (512 MiB) and one more for the size. The size of 2 to the power of 64 must be refused and
    // not wrap round to a small number. An archive name needs at least one character between
    // "ZEV-" and ".zip", and no slash or percent sign, so it cannot lead to another folder.
    const std::vector<ValueCase> cases = {
        {"leading zeros", "release", "007", true, ""},
        {"release zero", "release", "0", false, "Manifest release is invalid."},
        {"release sign", "release", "+7", false, "Manifest release is invalid."},
        {"release overflow", "release", "4294967296", false, "Manifest release is invalid."},
        {"release max", "release", "4294967295", true, ""},
        {"protocol max", "protocol", "65535", true, ""},
        {"protocol overflow", "protocol", "65536", false, "Manifest protocol is invalid."},
        {"protocol blank", "protocol", " 139", false, "Manifest protocol is invalid."},
        {"size max", "size", "536870912", true, ""},
        {"size over", "size", "536870913", false, "Manifest archive size is invalid."},
        {"size zero", "size", "0", false, "Manifest archive size is invalid."},
        {"size 64-bit overflow", "size", "18446744073709551616", false,
         "Manifest archive size is invalid."},
        {"digest upper", "sha256", upper, true, ""},
        {"digest 63", "sha256", std::string(63, 'a'), false, "Manifest SHA-256 is invalid."},
        {"digest 65", "sha256", std::string(65, 'a'), false, "Manifest SHA-256 is invalid."},
        {"digest non hex", "sha256", std::string(63, 'a') + "g", false,
         "Manifest SHA-256 is invalid."},
        {"mandatory zero", "mandatory", "0", true, ""},
        {"mandatory word", "mandatory", "true", false, "Manifest mandatory flag is invalid."},
        {"version empty", "version", "", false, "Manifest version is invalid."},
        {"version 48", "version", std::string(48, 'v'), true, ""},
        {"version 49", "version", std::string(49, 'v'), false, "Manifest version is invalid."},
        {"version tab", "version", "a\tb", false, "Manifest version is invalid."},
        {"version high byte", "version", "caf\xc3\xa9", false, "Manifest version is invalid."},
        {"notes empty", "notes", "", true, ""},
        {"notes 240", "notes", std::string(240, 'n'), true, ""},
        {"notes 241", "notes", std::string(241, 'n'), false, "Manifest notes are invalid."},
        {"notes may hold =", "notes", "a=b", true, ""},
        {"url not zip", "url", std::string(kDownloads) + "ZEV-alpha.tar", false,
         "Manifest archive URL is invalid."},
        {"url slash after prefix", "url", std::string(kDownloads) + "ZEV-a/b.zip", false,
         "Manifest archive URL is invalid."},
        {"url percent", "url", std::string(kDownloads) + "ZEV-a%2e.zip", false,
         "Manifest archive URL is invalid."},
        {"url other host", "url", "https://evil.example/downloads/ZEV-alpha.zip", false,
         "Manifest archive URL is invalid."},
        {"url plain http", "url", "http://updates.example/downloads/ZEV-alpha.zip", false,
         "Manifest archive URL is invalid."},
        {"url short name", "url", std::string(kDownloads) + "ZEV-.zip", false,
         "Manifest archive URL is invalid."},
        {"url five bytes", "url", std::string(kDownloads) + "ZEV-a.zip", true, ""},
        {"url 512", "url", maxUrl, true, ""},
        {"url 513", "url", longUrl, false, "Manifest archive URL is invalid."},
    };
    for (const ValueCase& c : cases) {
        Manifest manifest;
        std::string error;
        EXPECT_EQ(
            parseManifest(manifestText(withField(c.key, c.value)), manifest, error, kDownloads),
            c.valid)
            << c.name;
        // Comparing the text as well makes sure that the value was refused by the rule under test
        // and not by another field.
        EXPECT_EQ(error, c.error) << c.name;
    }
}

// A whole manifest text; an empty error means that it must be accepted.
struct TextCase {
    const char* name;
    std::string text;
    const char* error;
};

TEST(ParseManifest, StructureRules) {
    std::vector<std::string> missing = validFields();
    // Removes the notes line. Notes may be empty, as the value rules show, but the field itself
    // must be present.
    missing.pop_back();
    std::vector<std::string> twice = validFields();
    twice.push_back("notes=Other.");
    std::vector<std::string> upperKey = validFields();
    upperKey[0] = "Release=229";
    std::vector<std::string> blankKey = validFields();
    // Keys are not trimmed, so the blank makes this an unknown key and not a release.
    blankKey[0] = "release =229";
    std::vector<std::string> noEquals = validFields();
    noEquals[0] = "release";
    std::vector<std::string> emptyKey = validFields();
    emptyKey[0] = "=229";
    std::vector<std::string> blankLine = validFields();
    // Puts an empty line between version and protocol. Unlike a managed-file list, a manifest may
    // not hold blank lines.
    blankLine.insert(blankLine.begin() + 2, "");
    std::vector<std::string> extra = validFields();
    extra.push_back("channel=beta");
    // The last line end is optional, but a second one starts an empty field and is malformed. A
    // zero byte is reported as a size error even when the rest is valid. A header alone passes the
    // header rule and then fails for its missing fields.
    const std::vector<TextCase> cases = {
        {"crlf everywhere", manifestText(validFields(), "\r\n"), ""},
        {"no final line end",
         manifestText(validFields()).substr(0, manifestText(validFields()).size() - 1), ""},
        {"two final line feeds", manifestText(validFields()) + "\n",
         "Manifest field is malformed."},
        {"empty", "", "Manifest size is invalid."},
        {"nul byte", manifestText(validFields()) + std::string(1, '\0'),
         "Manifest size is invalid."},
        {"header only", "ZEV-UPDATE/1", "Manifest is missing a required field."},
        {"header only with end", "ZEV-UPDATE/1\n", "Manifest is missing a required field."},
        {"wrong header", "ZEV-UPDATE/2\nrelease=1\n", "Manifest header is invalid."},
        {"missing field", manifestText(missing), "Manifest is missing a required field."},
        {"duplicate notes", manifestText(twice), "Manifest contains a duplicate field."},
        {"capital key", manifestText(upperKey), "Manifest contains an unknown field."},
        {"blank in key", manifestText(blankKey), "Manifest contains an unknown field."},
        {"unknown key", manifestText(extra), "Manifest contains an unknown field."},
        {"no equals", manifestText(noEquals), "Manifest field is malformed."},
        {"empty key", manifestText(emptyKey), "Manifest field is malformed."},
        {"inner blank line", manifestText(blankLine), "Manifest field is malformed."},
    };
    for (const TextCase& c : cases) {
        Manifest manifest;
        // Old text must be replaced by the new error, or cleared when the manifest is accepted.
        std::string error = "stale";
        const bool ok = parseManifest(c.text, manifest, error, kDownloads);
        EXPECT_EQ(ok, std::string_view(c.error).empty()) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
}

// No valid manifest reaches 8192 bytes, so the size rule is seen by the text that follows it.
TEST(ParseManifest, SizeLimitIsExactly8192Bytes) {
    std::string text = manifestText(validFields());
    // The valid text is far shorter, so this pads it with line feeds. The parser gets as far as
    // the first blank line at 8192 bytes; with one byte more, the size check answers before any
    // line is read.
    text.resize(8192, '\n');
    Manifest manifest;
    std::string error;
    EXPECT_FALSE(parseManifest(text, manifest, error, kDownloads));
    EXPECT_EQ(error, "Manifest field is malformed.");
    text.push_back('\n');
    EXPECT_FALSE(parseManifest(text, manifest, error, kDownloads));
    EXPECT_EQ(error, "Manifest size is invalid.");
}

TEST(ParseManifest, BuiltInAddressIsTheDefault) {
    std::vector<std::string> fields = validFields();
    // Index 6 is the url line. With the prefix argument left out, an archive under the built-in
    // downloads address must be accepted.
    fields[6] = "url=" + builtInDownloadsAddress() + "ZEV-alpha-229.zip";
    Manifest manifest;
    std::string error;
    EXPECT_TRUE(parseManifest(manifestText(fields), manifest, error)) << error;
}

class MetadataFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name keeps the tests of one run apart. The same seed and name give the same
        // folder again, so it is removed before it is created, or files from a run that broke off
        // would still be there.
        folder = std::filesystem::temp_directory_path() /
                 ("halcyra-metadata-" +
                  std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    // The stream is a temporary that closes at the end of its statement, so the bytes are on file
    // before the path is returned. Binary mode keeps "\r\n" as written.
    std::filesystem::path write(const std::string& name, const std::string& bytes) {
        std::ofstream(folder / name, std::ios::binary) << bytes;
        return folder / name;
    }
    std::filesystem::path folder;
};

// A limit of 4 takes the four bytes of "a\r\nb" unchanged and refuses five. Empty, missing and
// folder paths give the same message as too large a file, so the error is cleared between calls to
// show that each one sets it anew.
TEST_F(MetadataFile, ReadsWholeFilesWithinTheLimit) {
    std::string bytes;
    std::string error;
    EXPECT_TRUE(readMetadataFile(write("ok", "a\r\nb"), bytes, error, 4));
    EXPECT_EQ(bytes, "a\r\nb");
    EXPECT_FALSE(readMetadataFile(write("over", "12345"), bytes, error, 4));
    EXPECT_EQ(error, "An update metadata file has an invalid size.");
    error.clear();
    EXPECT_FALSE(readMetadataFile(write("empty", ""), bytes, error, 4));
    EXPECT_EQ(error, "An update metadata file has an invalid size.");
    error.clear();
    EXPECT_FALSE(readMetadataFile(folder / "missing", bytes, error, 4));
    EXPECT_EQ(error, "An update metadata file has an invalid size.");
    error.clear();
    EXPECT_FALSE(readMetadataFile(folder, bytes, error, 4));
    EXPECT_EQ(error, "An update metadata file has an invalid size.");
}

}  // namespace
}  // namespace halcyra::update
