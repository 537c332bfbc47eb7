/*
 * Checks how pool definitions are read, first from JSON text and then from a folder of files.
 * Parsing reports failure through an empty optional and an error text that names the bad element
 * by its path. Loading a folder builds on that: a file that fails to parse is logged and left out,
 * and the rest are returned. The folder tests redirect the process-wide resource root, so they
 * must put it back before they finish.
 */
#include "core/pool/PoolContainer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace PoolSystem {
namespace {

TEST(PoolContainerJson, ReadsEntriesInOrder) {
    std::string error;
    const std::optional<PoolContainer> container = PoolContainer::FromJson(
        R"({"PoolDataList": [{"TemplateId": "miner", "Template": "Miner"}, {"TemplateId": "coin", "Template": "Coin"}]})",
        error);
    ASSERT_TRUE(container) << error;
    EXPECT_EQ((std::vector<PoolData>{{"miner", "Miner"}, {"coin", "Coin"}}), container->PoolDataList);
    // A missing list is accepted, while a list of the wrong type or a top level that is not an
    // object is refused in the next test.
    EXPECT_EQ(PoolContainer{}, PoolContainer::FromJson("{}", error)) << "no list is an empty list";
}

TEST(PoolContainerJson, SaysWhatIsWrongWithABrokenContainer) {
    struct Case {
        std::string Text;
        std::string Error;
    };
    // Offsets count from zero. The first text is 18 characters long, so offset 18 is the point
    // where it breaks off. In the second, 64 open brackets are accepted and the one at offset 64,
    // the 65th, is refused.
    const Case rows[] = {
        {R"({"PoolDataList": [)", "not JSON: Invalid value. at offset 18"},
        {std::string(200'000, '['), "not JSON: Arrays and objects nested deeper than 64 levels. at offset 64"},
        {R"({"PoolDataList": [{"TemplateId": 0e300, "Template": "A"}]})",
         "PoolDataList[0].TemplateId: expected non-empty text"},
        {R"({"PoolDataList": [{"TemplateId": null, "Template": "A"}]})",
         "PoolDataList[0].TemplateId: expected non-empty text"},
        {R"([])", "expected an object with a PoolDataList"},
        {R"({"PoolDataList": {}})", "PoolDataList: expected a list"},
        {R"({"PoolDataList": [{"TemplateId": "a", "Template": "A"}, 3]})", "PoolDataList[1]: expected an object"},
        {R"({"PoolDataList": [{"Template": "A"}]})", "PoolDataList[0].TemplateId: expected non-empty text"},
        {R"({"PoolDataList": [{"TemplateId": "a", "Template": ""}]})",
         "PoolDataList[0].Template: expected non-empty text"},
        {R"({"PoolDataList": [{"TemplateId": 7, "Template": "A"}]})",
         "PoolDataList[0].TemplateId: expected non-empty text"},
    };
    for (const Case& row : rows) {
        // One row is 200,000 characters long, so the trace is cut to keep failure output readable.
        SCOPED_TRACE(row.Text.substr(0, 80));
        std::string error;
        EXPECT_FALSE(PoolContainer::FromJson(row.Text, error));
        EXPECT_TRUE(error.starts_with(row.Error)) << error;
    }
}

TEST(PoolContainerAssets, LoadAllReadsTheFolderAndSkipsBrokenFiles) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "glimmet_pool_container_tests";
    // Clears what an aborted earlier run may have left, since an extra file would change the count
    // below.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Data/Pools");
    // Each stream is a temporary that closes at the end of its statement, so the files are fully
    // written before they are loaded.
    std::ofstream(root / "Data/Pools/a.json") << R"({"PoolDataList": [{"TemplateId": "a", "Template": "A"}]})";
    std::ofstream(root / "Data/Pools/b.json") << R"({"PoolDataList": [{"TemplateId": ""}]})";
    std::ofstream(root / "Data/Pools/c.json") << R"({"PoolDataList": [{"TemplateId": "c", "Template": "C"}]})";
    Engine::CapturingLogSink log;
    Engine::Resources::SetRoot(root);
    const std::vector<PoolContainer> containers = PoolContainer::LoadAll();
    // Restored before the assertions, because a failed ASSERT returns from the test at once and
    // would leave later tests reading from this folder.
    Engine::Resources::ResetRoot();
    std::filesystem::remove_all(root);

    ASSERT_EQ(2u, containers.size());
    EXPECT_EQ("a", containers[0].PoolDataList.at(0).TemplateId);
    EXPECT_EQ("c", containers[1].PoolDataList.at(0).TemplateId);
    EXPECT_TRUE(log.ContainsSubstring("Data/Pools/b.json"));
    EXPECT_TRUE(log.ContainsSubstring("PoolDataList[0].TemplateId: expected non-empty text"));
}

TEST(PoolContainerAssets, TheShippedContainersParse) {
    Engine::CapturingLogSink log;
    Engine::Resources::SetRoot(std::filesystem::path(GLIMMET_SOURCE_DIR) / "assets");
    const std::vector<PoolContainer> containers = PoolContainer::LoadAll();
    Engine::Resources::ResetRoot();
    EXPECT_FALSE(containers.empty());
    // A broken file is skipped rather than failing the load, so a non-empty result alone would not
    // reveal one; the error count does.
    EXPECT_EQ(0u, log.Count(Engine::LogLevel::Error));
}

} // namespace
} // namespace PoolSystem
