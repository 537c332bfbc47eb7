/*
 * Reads a whole file into a string and turns each failure into a short reason: the path is
 * examined first, so a missing file and a folder get their own wording, then the bytes are read in
 * blocks and a leading mark is cut off.
 */
#include "engine/resources/TextFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <system_error>

namespace Engine {

namespace {
constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
} // namespace

std::optional<std::string> ReadTextFile(const std::filesystem::path& path, std::string& error) {
    std::error_code status;
    const std::filesystem::file_status type = std::filesystem::status(path, status);
    // Tested before the error code, since a missing path can set that too and would then get the
    // vaguer message.
    if (type.type() == std::filesystem::file_type::not_found) {
        error = "no such file";
        return std::nullopt;
    }
    if (status) {
        error = "cannot be opened: " + status.message(); // e.g. a folder on the way that may not be searched
        return std::nullopt;
    }
    // On POSIX systems fopen can open a folder for reading, and only the first read would then
    // fail.
    if (std::filesystem::is_directory(type)) {
        error = "is a folder, not a file";
        return std::nullopt;
    }
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        error = std::string("cannot be opened: ") + std::strerror(errno);
        return std::nullopt;
    }
    std::string text;
    char buffer[16384];
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        text.append(buffer, read);
    }
    // fread returns 0 both at the end and on an error; without this test a half-read file would
    // pass as whole.
    if (std::ferror(file.get())) {
        error = std::string("cannot be read: ") + std::strerror(errno);
        return std::nullopt;
    }
    if (std::string_view(text).starts_with(UTF8_BOM)) {
        text.erase(0, UTF8_BOM.size());
    }
    return text;
}

} // namespace Engine
