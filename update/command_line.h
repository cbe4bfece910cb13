#pragma once
// How the client hands over to the updater: the argument vector and its quoted display form.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace halcyra::update {

// One argument in the quoted form that standard command-line splitting turns back into text:
// always quoted, backslashes doubled only before a quote or the closing quote.
std::string quoteArgument(std::string_view text);

// The updater's argv as the client starts it; processes get the vector, never a command line.
std::vector<std::string> updaterArgumentVector(const std::filesystem::path& updaterCopy,
                                               const std::filesystem::path& installFolder,
                                               std::uint32_t parentProcessId,
                                               std::uint32_t currentRelease);

// The vector joined by blanks with every element quoted, for logs and error texts.
std::string quotedCommandLine(const std::vector<std::string>& arguments);

}  // namespace halcyra::update
