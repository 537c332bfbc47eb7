/*
 * Writes generated level assets to a folder as JSON files, and checks whether a folder still holds
 * exactly those files. Writing and checking both take names from FileName and treat contents as
 * raw bytes, so freshly written assets compare equal. The check looks at missing and differing
 * assets first and only then asks ExtraFiles for leftovers, which Write does not remove.
 */
#include "tools/levelgen/LevelAssetFolder.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

namespace Tools::LevelGen {

namespace {

// 1-based line of the first byte where the two texts part.
size_t FirstDifferingLine(const std::string& a, const std::string& b) {
    auto [itA, itB] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return static_cast<size_t>(std::count(a.begin(), itA, '\n')) + 1;
}

// The file's bytes exactly as they are (no newline or byte-order-mark handling: the comparison is byte for byte).
std::optional<std::string> ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace

std::optional<std::string> LevelAssetFolder::Write(const std::filesystem::path& folder,
                                                   const std::vector<LevelAsset>& assets) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        return folder.string() + ": cannot create the folder: " + error.message();
    }
    for (const LevelAsset& asset : assets) {
        std::filesystem::path path = folder / FileName(asset);
        // Binary mode keeps '\n' from turning into "\r\n" on Windows, which would break the byte
        // comparison.
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(asset.Json.data(), static_cast<std::streamsize>(asset.Json.size()));
        // Closing flushes the buffer, so the one test below covers a failed open, write or flush.
        // Assets written before the failure stay on disk.
        file.close();
        if (!file) {
            return path.string() + ": cannot be written";
        }
    }
    return std::nullopt;
}

std::optional<std::string> LevelAssetFolder::FindFirstDifference(const std::filesystem::path& folder,
                                                                 const std::vector<LevelAsset>& assets) {
    for (const LevelAsset& asset : assets) {
        std::optional<std::string> committed = ReadBytes(folder / FileName(asset));
        if (!committed) {
            return FileName(asset) + ": missing";
        }
        if (*committed != asset.Json) {
            return FileName(asset) + ": differs from the generated text at line " +
                   std::to_string(FirstDifferingLine(*committed, asset.Json));
        }
    }
    std::vector<std::string> extra = ExtraFiles(folder, assets);
    if (!extra.empty()) {
        return extra.front() + ": not generated from the description";
    }
    return std::nullopt;
}

std::vector<std::string> LevelAssetFolder::ExtraFiles(const std::filesystem::path& folder,
                                                      const std::vector<LevelAsset>& assets) {
    std::set<std::string> expected;
    for (const LevelAsset& asset : assets) {
        expected.insert(FileName(asset));
    }
    std::vector<std::string> extra;
    // With an error code, a folder that cannot be opened yields no entries instead of an
    // exception.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && entry.path().extension() == ".json" && !expected.contains(name)) {
            extra.push_back(name);
        }
    }
    // Directory order is unspecified; sorting by text makes the first leftover reported the same
    // on each run.
    std::sort(extra.begin(), extra.end());
    return extra;
}

} // namespace Tools::LevelGen
