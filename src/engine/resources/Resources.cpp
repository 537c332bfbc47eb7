/*
 * Finds the asset root, keeps one type-erased loader per C++ type, and feeds file texts to
 * visitors supplied by the templates in the header. A load looks up the loader first, then
 * resolves the path against the root, reads the text and calls the visitor, which runs the loader
 * and keeps the value. Failures become log lines here, so one bad file does not stop the rest of a
 * folder. The root and the loader table are shared by the whole process, and loaders must be
 * registered before the first load of their type.
 */
#include "engine/resources/Resources.h"

#include "engine/core/TypeName.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <system_error>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/resources/TextFile.h"

namespace Engine {

namespace {
namespace fs = std::filesystem;

struct LoaderEntry {
    std::shared_ptr<const void> Loader; // a const AssetLoader<T> for the key's T
    std::string Extension;              // empty: any file
};

std::unordered_map<std::type_index, LoaderEntry>& Loaders() {
    static std::unordered_map<std::type_index, LoaderEntry> loaders;
    return loaders;
}

// Resolved is separate from Path so that a root set by SetRoot counts as found whatever its value,
// and the search is not run over it.
struct RootState {
    fs::path Path;
    bool Resolved = false;
};

RootState& RootSetting() {
    static RootState root;
    return root;
}

void ReportUnloadable(const fs::path& path, std::string_view reason) {
    Log::Error("Resources: could not load '" + path.generic_string() + "': " + std::string(reason));
}

// Reads the file and hands its text to visit; reports and returns false when either fails.
bool LoadOne(const fs::path& path, const detail::AssetVisitor& visit) {
    std::string error;
    std::optional<std::string> text = ReadTextFile(path, error);
    if (!text) {
        ReportUnloadable(path, error);
        return false;
    }
    bool parsed = false;
    // An exception derived from std::exception leaves parsed false and replaces the reason;
    // anything else thrown passes through to the caller.
    try {
        parsed = visit(*text, error);
    } catch (const std::exception& exception) {
        error = exception.what();
    }
    if (!parsed) {
        ReportUnloadable(path, error.empty() ? "it does not parse" : error);
    }
    return parsed;
}
} // namespace

const fs::path& Resources::Root() {
    RootState& root = RootSetting();
    if (!root.Resolved) {
        std::error_code ignored;
        // With an error code, both calls return an empty path on failure instead of throwing, for
        // example where /proc does not exist. FindRoot skips an empty argument.
        root.Path = FindRoot(fs::current_path(ignored), fs::read_symlink("/proc/self/exe", ignored));
        root.Resolved = true;
    }
    return root.Path;
}

void Resources::SetRoot(fs::path root) {
    RootSetting() = {std::move(root), true};
}

void Resources::ResetRoot() {
    RootSetting() = {};
}

fs::path Resources::FindRoot(const fs::path& workingDirectory, const fs::path& executable) {
    std::error_code ignored;
    if (!workingDirectory.empty() && fs::is_directory(workingDirectory / DEFAULT_FOLDER_NAME, ignored)) {
        return workingDirectory / DEFAULT_FOLDER_NAME;
    }
    if (!executable.empty()) {
        // For /opt/app/bin/game this tries /opt/app/bin, /opt/app, /opt and /, each with both
        // layouts before moving up. A relative path ends the loop when its parent becomes empty.
        for (fs::path folder = executable.parent_path(); !folder.empty(); folder = folder.parent_path()) {
            if (fs::is_directory(folder / DEFAULT_FOLDER_NAME, ignored)) {
                return folder / DEFAULT_FOLDER_NAME;
            }
            // An installed program: <prefix>/bin/glimmet finds <prefix>/share/glimmet/assets.
            const fs::path installed = folder / INSTALLED_FOLDER / DEFAULT_FOLDER_NAME;
            if (fs::is_directory(installed, ignored)) {
                return installed;
            }
            // The parent of "/" is "/" itself, so without this check the loop would never end.
            if (folder == folder.parent_path()) {
                break; // the file system's root
            }
        }
    }
    return fs::path(DEFAULT_FOLDER_NAME);
}

namespace detail {

void RegisterLoader(std::type_index type, std::shared_ptr<const void> loader, std::string extension) {
    Loaders().insert_or_assign(type, LoaderEntry{std::move(loader), std::move(extension)});
}

void UnregisterLoader(std::type_index type) {
    Loaders().erase(type);
}

std::shared_ptr<const void> FindLoader(std::type_index type, bool reportMissing) {
    auto it = Loaders().find(type);
    if (it != Loaders().end()) {
        // The returned shared_ptr keeps the loader alive for the caller even if it is replaced or
        // unregistered while it runs.
        return it->second.Loader;
    }
    if (reportMissing) {
        Log::Error("Resources: no loader is registered for " + TypeName(type));
    }
    return nullptr;
}

void VisitFolder(std::type_index type, std::string_view folder, const AssetVisitor& visit) {
    const fs::path path = Resources::Root() / fs::path(folder);
    std::error_code status;
    if (!fs::is_directory(path, status)) {
        Log::Error(fs::exists(path, status)
                       ? "Resources: '" + path.generic_string() + "' is a file, not an asset folder"
                       : "Resources: asset folder '" + path.generic_string() + "' does not exist");
        return;
    }
    auto entry = Loaders().find(type);
    const std::string extension = entry != Loaders().end() ? entry->second.Extension : std::string();

    std::vector<fs::path> files;
    // The error code overloads keep listing from throwing. A failure part way ends the loop, is
    // reported once below, and the files gathered so far still load.
    for (fs::directory_iterator it(path, status), end; !status && it != end; it.increment(status)) {
        const fs::path& file = it->path();
        const std::string name = file.filename().string();
        std::error_code typeStatus; // an entry that vanished or dangles is reported when it is read
        if (name.starts_with('.') || it->is_directory(typeStatus)) {
            continue;
        }
        // The comparison is exact, case and dot included: ".json" accepts "1.json" but not
        // "1.JSON", and "json" would match nothing.
        if (!extension.empty() && file.extension() != extension) {
            continue;
        }
        files.push_back(file);
    }
    if (status) {
        Log::Error("Resources: could not list '" + path.generic_string() + "': " + status.message());
    }
    // Directory iteration has no specified order. The list is complete and sorted before a loader
    // runs, so loaders do not run in the middle of the listing.
    std::sort(files.begin(), files.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename().string() < b.filename().string(); });
    for (const fs::path& file : files) {
        LoadOne(file, visit);
    }
}

void VisitFile(std::string_view path, const AssetVisitor& visit) {
    // The loader's extension is not checked for a single file, and an absolute path replaces the
    // root when joined with it.
    LoadOne(Resources::Root() / fs::path(path), visit);
}

} // namespace detail

} // namespace Engine
