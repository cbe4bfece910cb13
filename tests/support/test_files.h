#pragma once
// Whole-file reads and writes for tests that prepare or inspect files on disk.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace halcyra::testing {

// The file's bytes; empty when it cannot be read.
inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the file with the bytes, creating missing parent folders.
inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace halcyra::testing
