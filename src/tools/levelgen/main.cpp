// levelgen DESCRIPTION FOLDER [--check]
//
// Turns the level description file into one level asset per level, FOLDER/<id>.json. With --check nothing is
// written: the folder is compared with what would be written, and the first differing file is named.
// Exit status: 0 done (or up to date), 1 the folder differs, 2 bad arguments, description or file.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/levelgen/LevelAssetFolder.h"
#include "tools/levelgen/LevelGenerator.h"

namespace {

constexpr const char* USAGE = "usage: levelgen DESCRIPTION.json FOLDER [--check]\n";

int Fail(const std::string& message, int status) {
    std::fprintf(stderr, "levelgen: %s\n", message.c_str());
    return status;
}

} // namespace

int main(int argc, char** argv) {
    using namespace Tools::LevelGen;

    std::vector<std::string_view> paths;
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        if (argument == "--check") {
            check = true;
        } else if (argument == "--help" || argument == "-h") {
            std::fputs(USAGE, stdout);
            return 0;
        } else if (argument.starts_with("-")) {
            std::fputs(USAGE, stderr);
            return Fail("unknown option " + std::string(argument), 2);
        } else {
            paths.push_back(argument);
        }
    }
    if (paths.size() != 2) {
        std::fputs(USAGE, stderr);
        return 2;
    }

    std::string descriptionPath(paths[0]);
    std::ifstream file(descriptionPath, std::ios::binary);
    if (!file) {
        return Fail(descriptionPath + ": cannot be read", 2);
    }
    std::string description((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());

    std::vector<LevelAsset> assets;
    try {
        assets = LevelGenerator::GenerateAll(description);
    } catch (const DescriptionError& error) {
        return Fail(descriptionPath + ": " + error.what(), 2);
    }

    std::string folder(paths[1]);
    if (check) {
        if (std::optional<std::string> difference = LevelAssetFolder::FindFirstDifference(folder, assets)) {
            return Fail(folder + "/" + *difference + " (run levelgen without --check to regenerate)", 1);
        }
        std::printf("levelgen: %zu levels up to date in %s\n", assets.size(), folder.c_str());
        return 0;
    }
    if (std::optional<std::string> error = LevelAssetFolder::Write(folder, assets)) {
        return Fail(*error, 2);
    }
    for (const std::string& extra : LevelAssetFolder::ExtraFiles(folder, assets)) {
        std::fprintf(stderr, "levelgen: %s/%s is not in the description; remove it if the level is gone\n",
                     folder.c_str(), extra.c_str());
    }
    std::printf("levelgen: wrote %zu levels to %s\n", assets.size(), folder.c_str());
    return 0;
}
