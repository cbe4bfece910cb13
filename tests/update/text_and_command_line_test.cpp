/*
 * Pins down the text helpers behind starting the updater: quoting arguments, building its argument
 * list, cutting text into lines, and handling error text and numbers. The tests are independent
 * and use literal input. The argument list expected here has the form that the parser accepts in
 * arguments_test.cpp.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "update/command_line.h"
#include "update/update_text.h"

namespace halcyra::update {
namespace {

TEST(QuoteArgument, Table) {
    struct Case {
        std::string text;
        std::string quoted;
    };
    // Backslashes are doubled only in front of a quote, and the closing quote counts. Two before
    // an inner quote become four, plus one to escape the quote, while the one in a\b stays single.
    const std::vector<Case> cases = {
        {"", "\"\""},
        {"plain", "\"plain\""},
        {"C:\\Games\\Halcyra Arena\\", "\"C:\\Games\\Halcyra Arena\\\\\""},
        {"a\\\\\"b", "\"a\\\\\\\\\\\"b\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"a\\b", "\"a\\b\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(quoteArgument(c.text), c.quoted) << c.text;
}

TEST(UpdaterArgumentVector, HandsOverTheInstallationAsOneArgument) {
    const std::vector<std::string> argv =
        updaterArgumentVector("/tmp/x/ZEVUpdater-77", "/home/pilot/Halcyra Arena/", 77, 228);
    EXPECT_EQ(argv, (std::vector<std::string>{"/tmp/x/ZEVUpdater-77", "--apply", "--install",
                                              "/home/pilot/Halcyra Arena/", "--parent", "77",
                                              "--current", "228"}));
    EXPECT_EQ(quotedCommandLine({"a b", "c\\"}), "\"a b\" \"c\\\\\"");
}

TEST(TakeLine, DropsOneCarriageReturnAndAdvances) {
    std::string_view text = "one\r\ntwo\r\r\nthree";
    EXPECT_EQ(takeLine(text), "one");
    EXPECT_EQ(takeLine(text), "two\r");
    EXPECT_EQ(takeLine(text), "three");
    EXPECT_TRUE(text.empty());
    std::string_view ended = "last\n";
    EXPECT_EQ(takeLine(ended), "last");
    // Nothing remains after the final newline, so a loop that runs until the text is empty sees no
    // extra blank line.
    EXPECT_TRUE(ended.empty());
}

TEST(UpdateText, ErrorSuffixWideningAndFirstErrorWins) {
    EXPECT_EQ(appendSystemError("Unable to start", 2), "Unable to start (error 2)");
    // The single byte E9 becomes its two-byte UTF-8 form, C3 A9.
    EXPECT_EQ(widenText("a\xe9"), "a\xc3\xa9");
    std::string error;
    setErrorOnce(error, "first");
    setErrorOnce(error, "second");
    EXPECT_EQ(error, "first");
    std::uint64_t value = 0;
    EXPECT_TRUE(parseDecimal64("18446744073709551615", value));
    EXPECT_EQ(value, UINT64_MAX);
    EXPECT_FALSE(parseDecimal64("18446744073709551616", value));
    EXPECT_FALSE(parseDecimal64("", value));
    EXPECT_FALSE(parseDecimal64("-1", value));
}

}  // namespace
}  // namespace halcyra::update
