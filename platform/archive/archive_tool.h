#pragma once
// The system archive tool: bsdtar, which reads ZIP as well as tar, by absolute path.

#include <filesystem>
#include <string>
#include <vector>

namespace halcyra::platform {

std::filesystem::path archiveToolPath();

// Full argument vectors (argv[0] is the tool). Never -P, so bsdtar keeps refusing absolute
// paths, ".." and extraction through links; as root, owners and modes from the package are
// not applied.
std::vector<std::string> archiveListArguments(const std::filesystem::path& tool,
                                              const std::filesystem::path& package);
// The verbose listing, one line an entry: mode, links, owner and group as numbers (never names
// from the package, which could hold blanks), then the size that extraction will write.
std::vector<std::string> archiveSizeListArguments(const std::filesystem::path& tool,
                                                  const std::filesystem::path& package);
std::vector<std::string> archiveExtractArguments(const std::filesystem::path& tool,
                                                 const std::filesystem::path& package,
                                                 const std::filesystem::path& folder);

}  // namespace halcyra::platform
