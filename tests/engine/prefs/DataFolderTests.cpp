/*
 * Checks how the data folder is chosen and how it is made on disk. The choice goes through
 * DataFolderFor with plain strings, so no row depends on the environment of the test process,
 * while EnsureDataFolder works inside temporary folders. Both report failure as PreferencesError.
 */
#include "engine/prefs/DataFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "TempFolder.h"
#include "engine/prefs/Preferences.h"

namespace Engine {
namespace {

struct FolderCase {
    const char* XdgDataHome;
    const char* Home;
    const char* Expected;
};

// A relative first value is passed over just like an empty one: "relative/data" with "/home/ana"
// gives "/home/ana/.local/share/glimmet". The last row shows that an absolute first value needs no
// home.
constexpr FolderCase FOLDERS[] = {
    {"/data/user", "/home/ana", "/data/user/glimmet"},
    {"", "/home/ana", "/home/ana/.local/share/glimmet"},
    {"relative/data", "/home/ana", "/home/ana/.local/share/glimmet"},
    {"/data/user", "", "/data/user/glimmet"},
};

TEST(DataFolder, FollowsXdgDataHomeThenTheHomeFolder) {
    for (const FolderCase& row : FOLDERS) {
        SCOPED_TRACE(std::string(row.XdgDataHome) + " | " + row.Home);
        EXPECT_EQ(std::filesystem::path(row.Expected), DataFolderFor(row.XdgDataHome, row.Home));
    }
}

TEST(DataFolder, WithoutXdgDataHomeOrHomeIsAnError) {
    EXPECT_THROW(DataFolderFor("", ""), PreferencesError);
    EXPECT_THROW(DataFolderFor("relative", ""), PreferencesError);
}

TEST(DataFolder, MissingFoldersAreCreatedWithTheirParents) {
    Testing::TempFolder temp;
    const std::filesystem::path folder = temp.Path() / "a" / "b" / "glimmet";
    EnsureDataFolder(folder);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_NO_THROW(EnsureDataFolder(folder)); // already there
}

TEST(DataFolder, AFolderThatCannotBeMadeIsAnErrorNamingIt) {
    Testing::TempFolder temp;
    const std::filesystem::path file = temp.Path() / "occupied";
    std::ofstream(file) << "a file, not a folder";
    // Two ways to fail: the path itself is a file, or its parent is one.
    for (const std::filesystem::path& folder : {file, file / "glimmet"}) {
        SCOPED_TRACE(folder.string());
        try {
            EnsureDataFolder(folder);
            ADD_FAILURE() << "no error";
        } catch (const PreferencesError& error) {
            EXPECT_NE(std::string::npos, std::string(error.what()).find(folder.string())) << error.what();
        }
    }
}

} // namespace
} // namespace Engine
