/*
 * Copies a store file, together with its "-wal" journal if that holds data, to a new time-stamped
 * name in the same folder. The copy is all or nothing: when a step fails, what was copied is
 * removed and the reason goes into error.
 */
#include "ui/debug/StoreCopy.h"

#include <cstdint>
#include <ctime>
#include <system_error>

namespace Game::UI::Debug {

namespace {

constexpr std::string_view JOURNAL_SUFFIX = "-wal";

// Local time to the second, 15 characters long, so two copies within one second get the same
// stamp.
std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool Exists(const std::filesystem::path& path) {
    std::error_code error;
    // Looks at a link itself, not its target, so a dangling link still counts as a taken name.
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path result = path;
    result += std::string(suffix);
    return result;
}

} // namespace

std::optional<std::filesystem::path> CopyStoreBeside(const std::filesystem::path& file, std::string_view label,
                                                     std::string& error) {
    const std::string stem = file.string() + "." + std::string(label) + "-" + TimeStamp();
    std::filesystem::path copy = stem;
    // Both names must be free, or an old journal would end up paired with the new copy. If the
    // plain stem is taken, the next tries end in "-2", "-3" and so on.
    for (int n = 2; Exists(copy) || Exists(WithSuffix(copy, JOURNAL_SUFFIX)); ++n) {
        copy = stem + "-" + std::to_string(n);
    }

    std::error_code failure;
    std::filesystem::copy_file(file, copy, std::filesystem::copy_options::none, failure);
    if (failure) {
        error = "cannot copy \"" + file.string() + "\" to \"" + copy.string() + "\": " + failure.message();
        // A separate code keeps the clean-up's outcome apart from the failure being reported.
        std::error_code ignored;
        std::filesystem::remove(copy, ignored);
        return std::nullopt;
    }
    const std::filesystem::path journal = WithSuffix(file, JOURNAL_SUFFIX);
    // A missing journal counts as size 0 and, like an empty one, isn't copied.
    const uintmax_t journalSize = Exists(journal) ? std::filesystem::file_size(journal, failure) : 0;
    if (failure) {
        error = "cannot read the size of \"" + journal.string() + "\": " + failure.message();
        std::error_code ignored;
        std::filesystem::remove(copy, ignored);
        return std::nullopt;
    }
    if (journalSize > 0) {
        const std::filesystem::path journalCopy = WithSuffix(copy, JOURNAL_SUFFIX);
        std::filesystem::copy_file(journal, journalCopy, std::filesystem::copy_options::none, failure);
        if (failure) {
            error =
                "cannot copy \"" + journal.string() + "\" to \"" + journalCopy.string() + "\": " + failure.message();
            std::error_code ignored;
            std::filesystem::remove(journalCopy, ignored);
            // Both files go, so no copy is left without its journal.
            std::filesystem::remove(copy, ignored);
            return std::nullopt;
        }
    }
    return copy;
}

} // namespace Game::UI::Debug
