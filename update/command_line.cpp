/*
 * Builds the updater's arguments as plain, unquoted elements and, separately, renders a list of
 * arguments as one line, passing each element through quoteArgument.
 */
#include "update/command_line.h"

namespace halcyra::update {

std::string quoteArgument(std::string_view text) {
    std::string out = "\"";
    std::size_t backslashes = 0;
    for (const char c : text) {
        if (c == '\\') {
            // Backslashes are only counted here, because the character after them decides whether
            // they are doubled.
            ++backslashes;
            continue;
        }
        if (c == '"') {
            // Doubles the pending backslashes and adds one for the quote itself: one backslash and
            // a quote become three backslashes and a quote.
            out.append(backslashes * 2 + 1, '\\');
        } else {
            out.append(backslashes, '\\');
        }
        out.push_back(c);
        backslashes = 0;
    }
    // Without the doubling, a folder ending in a backslash would escape the closing quote.
    out.append(backslashes * 2, '\\');
    out.push_back('"');
    return out;
}

std::vector<std::string> updaterArgumentVector(const std::filesystem::path& updaterCopy,
                                               const std::filesystem::path& installFolder,
                                               std::uint32_t parentProcessId,
                                               std::uint32_t currentRelease) {
    return {updaterCopy.string(), "--apply",
            "--install",          installFolder.string(),
            "--parent",           std::to_string(parentProcessId),
            "--current",          std::to_string(currentRelease)};
}

std::string quotedCommandLine(const std::vector<std::string>& arguments) {
    std::string out;
    for (const std::string& argument : arguments) {
        if (!out.empty()) out.push_back(' ');
        out += quoteArgument(argument);
    }
    return out;
}

}  // namespace halcyra::update
