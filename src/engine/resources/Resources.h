#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace Engine {

// Turns one asset file's text into a T. On failure it returns none and sets error to the reason, one line that the
// report shows after the file's path. A loader may also throw; the exception's text is then the reason.
template <typename T>
using AssetLoader = std::function<std::optional<T>(std::string_view text, std::string& error)>;

namespace detail {
// Receives the text of one asset file and keeps what it parses; false, with error set, when the text does not parse.
using AssetVisitor = std::function<bool(std::string_view text, std::string& error)>;

void RegisterLoader(std::type_index type, std::shared_ptr<const void> loader, std::string extension);
void UnregisterLoader(std::type_index type);
// The registered AssetLoader of the type, type-erased; none (after an error line naming the type) when there is none.
std::shared_ptr<const void> FindLoader(std::type_index type, bool reportMissing);
void VisitFolder(std::type_index type, std::string_view folder, const AssetVisitor& visit);
void VisitFile(std::string_view path, const AssetVisitor& visit);
} // namespace detail

// Content files under one asset root, turned into values by loaders registered per type: our resource folders.
// Asset paths are relative to the root and written with '/' ("Data/Levels", "Data/Levels/1.json").
//
// LoadAll lists a folder's files (not its subfolders) in plain byte order of their names, so "10.json" comes before
// "2.json", the same on every machine; callers that want another order sort what they get. Files whose name starts
// with '.' are left out, and so are files without the loader's extension when it was registered with one. A file
// that cannot be read or does not parse is reported with one error line naming its path and the reason, and skipped;
// the others still load. A folder that does not exist gives an empty list and an error line.
//
// The root and the loaders are process-wide, as the files on disk are. The root defaults to the first "assets"
// folder found in the working directory, then beside the executable or in a folder above it (a build tree inside a
// checkout finds the checkout's content), or in share/glimmet of a folder above it (an installed program finds the
// installed content); SetRoot points elsewhere (tests use their fixtures).
class Resources {
public:
    static constexpr std::string_view DEFAULT_FOLDER_NAME = "assets";
    static constexpr std::string_view INSTALLED_FOLDER = "share/glimmet"; // under an install prefix

    static const std::filesystem::path& Root(); // found on first use unless set
    static void SetRoot(std::filesystem::path root);
    static void ResetRoot(); // back to the default search, done again on the next use
    // The default search, given a working directory and the executable's path: workingDirectory/assets, then
    // assets (or share/glimmet/assets) in the executable's folder and each folder above it. "assets" (relative, so
    // reports name it) when none exists.
    static std::filesystem::path FindRoot(const std::filesystem::path& workingDirectory,
                                          const std::filesystem::path& executable);

    // Replaces any loader of T. With an extension (".json"), LoadAll skips files that lack it.
    template <typename T>
    static void RegisterLoader(AssetLoader<T> loader, std::string extension = "") {
        detail::RegisterLoader(typeid(T), std::make_shared<const AssetLoader<T>>(std::move(loader)),
                               std::move(extension));
    }
    template <typename T>
    static void UnregisterLoader() {
        detail::UnregisterLoader(typeid(T));
    }
    template <typename T>
    static bool HasLoader() {
        return detail::FindLoader(typeid(T), false) != nullptr;
    }

    // Every asset of the folder that parses, in name order (see above).
    template <typename T>
    static std::vector<T> LoadAll(std::string_view folder) {
        std::vector<T> assets;
        if (auto loader = FindLoader<T>()) {
            detail::VisitFolder(typeid(T), folder, [&](std::string_view text, std::string& error) {
                std::optional<T> asset = (*loader)(text, error);
                if (asset) {
                    assets.push_back(std::move(*asset));
                }
                return asset.has_value();
            });
        }
        return assets;
    }

    // One asset file; none, after an error line, when it is missing or does not parse.
    template <typename T>
    static std::optional<T> Load(std::string_view path) {
        std::optional<T> asset;
        if (auto loader = FindLoader<T>()) {
            detail::VisitFile(path, [&](std::string_view text, std::string& error) {
                asset = (*loader)(text, error);
                return asset.has_value();
            });
        }
        return asset;
    }

private:
    template <typename T>
    static std::shared_ptr<const AssetLoader<T>> FindLoader() {
        return std::static_pointer_cast<const AssetLoader<T>>(detail::FindLoader(typeid(T), true));
    }
};

} // namespace Engine
