/*
 * Follows a save from a store to text or a file and back. Export and reading must preserve each
 * key, type and value, and reading also brings an older file to the current version. A long table
 * of bad files shows that reading refuses with a single line naming the fault, and a separate test
 * that it touches neither the current store nor the log. The last tests replace the content of a
 * store on disk and write a real file, each reading the result back. Most of them share one
 * comparison helper for the entries.
 */
#include "data/transfer/SaveTransfer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "data/transfer/SaveFile.h"
#include "data/transfer/SaveFormat.h"
#include "engine/core/Log.h"
#include "engine/prefs/InMemoryPreferences.h"
#include "engine/prefs/SqlitePreferences.h"
#include "engine/prefs/TempFolder.h"

namespace {

using PlayerDataSystem::Transfer::SaveEntries;
using PlayerDataSystem::Transfer::SaveFormat;
using PlayerDataSystem::Transfer::SaveTransfer;

// Equal entries, floats compared bit for bit so that a NaN matches itself.
void ExpectSameEntries(const SaveEntries& expected, const SaveEntries& actual) {
    // Equal sizes, together with each expected key being found below, mean that the actual entries
    // hold no extra key.
    ASSERT_EQ(expected.size(), actual.size());
    for (const auto& [key, value] : expected) {
        SCOPED_TRACE(key);
        const auto found = actual.find(key);
        ASSERT_NE(actual.end(), found);
        // The types must match before std::get below, which would throw on another alternative.
        ASSERT_EQ(value.index(), found->second.index());
        if (const float* real = std::get_if<float>(&value)) {
            const float other = std::get<float>(found->second);
            // A comparison with == would fail for NaN and would accept 0.0 in place of -0.0.
            EXPECT_EQ(0, std::memcmp(real, &other, sizeof(float)));
        } else {
            EXPECT_EQ(value, found->second);
        }
    }
}

// A save file around the given entries text, of the current version.
std::string SaveWith(const std::string& entries) {
    return R"({"format": "glimmet-save", "formatVersion": 1, "entries": {)" + entries + "}}";
}

TEST(SaveTransfer, ExportThenReadGivesEveryKeyWithItsTypeAndValue) {
    Engine::InMemoryPreferences store;
    // Reading adds the version entry to its result. Without the same key in the store, the
    // comparison at the end would find one entry too many.
    store.SetInt(SaveFormat::SAVE_FORMAT_VERSION_KEY, SaveFormat::CURRENT_VERSION);
    store.SetInt("Level", 7);
    store.SetInt("Extreme", std::numeric_limits<int32_t>::min());
    // Thirty digits do not fit in 64 bits, so the balance survives only if it stays text
    // throughout.
    store.SetString("Coin", "123456789012345678901234567890");
    // Reading checks this key's content as well, so the value has to be valid JSON of the expected
    // form and not just any string.
    store.SetString("GridStateContainer", R"({"GridState":{"slotStates":[]}})");
    store.SetString("Quoted \"key\"", "line one\nline \"two\"\t\u00e9\u6f22");
    store.SetString("Empty", "");
    // The explicit length keeps the zero byte and the b after it; built from the literal alone,
    // the string would end at "a".
    store.SetString("Nul", std::string("a\0b", 3));
    store.SetFloat("Tenth", 0.1f);
    // The smallest and largest floats and 0.1 come back bit for bit only if the number is written
    // with enough digits.
    store.SetFloat("Tiny", std::numeric_limits<float>::denorm_min());
    store.SetFloat("Huge", std::numeric_limits<float>::max());
    // JSON has no number form for NaN or the infinities, so these three test the format's own way
    // of writing them.
    store.SetFloat("NotANumber", std::numeric_limits<float>::quiet_NaN());
    store.SetFloat("Up", std::numeric_limits<float>::infinity());
    store.SetFloat("Down", -std::numeric_limits<float>::infinity());
    store.SetFloat("Zero.X", -0.0f);

    std::string error;
    const std::optional<SaveEntries> read = SaveTransfer::ReadSave(SaveTransfer::ExportText(store), error);
    ASSERT_TRUE(read) << error;
    ExpectSameEntries(PlayerDataSystem::Transfer::ReadEntries(store), *read);
}

TEST(SaveTransfer, AFileWithoutAVersionIsVersionZeroAndMigratedOnTheWayIn) {
    std::string error;
    // The text carries no formatVersion and no version entry, yet the result must hold both the
    // level and version 1, added by the migration.
    const std::optional<SaveEntries> read = SaveTransfer::ReadSave(
        R"({"format": "glimmet-save", "entries": {"Level": {"type": "int", "value": 4}}})", error);
    ASSERT_TRUE(read) << error;
    const SaveEntries expected{{"Level", 4}, {std::string(SaveFormat::SAVE_FORMAT_VERSION_KEY), 1}};
    ExpectSameEntries(expected, *read);
}

struct BadFile {
    const char* Name;
    std::string Text;
    const char* Says; // a part of the one error line
};

TEST(SaveTransfer, ABadFileIsRefusedWithOneLineNamingWhatIsWrong) {
    // One byte over the limit: with the 256 named in the expected message, this is 257 letters.
    const std::string longKey(SaveTransfer::MAX_KEY_BYTES + 1, 'k');
    // The rows go from the outside in: the text as JSON, the top members, the keys, the form of an
    // entry, its value against its type, and last the rules for particular keys. The cut at 60
    // characters keeps the 59 of the opening part and the first quote of "Level", so the JSON ends
    // inside a string. The int 2147483648 is one more than int32_t can hold, and 1e39 lies beyond
    // the largest float, about 3.4e38. In the row on the version entry, the file says 1 and the
    // entry 0.
    const BadFile rows[] = {
        {"empty", "", "not JSON"},
        {"cut short", SaveWith(R"("Level": {"type": "int", "value": 4})").substr(0, 60), "not JSON"},
        {"an array", "[]", "not a JSON object"},
        {"no mark", R"({"formatVersion": 1, "entries": {}})", "\"format\" is not \"glimmet-save\""},
        {"another mark", R"({"format": "other", "entries": {}})", "\"format\" is not"},
        {"two entry lists",
         R"({"format": "glimmet-save", "entries": {}, "entries": {"Level": {"type": "int", "value": 0}}})",
         "\"entries\" appears more than once"},
        {"unknown top member", R"({"format": "glimmet-save", "entries": {}, "extra": 1})", "unknown member \"extra\""},
        {"newer version", R"({"format": "glimmet-save", "formatVersion": 2, "entries": {}})",
         "format version 2, newer than this game knows (1)"},
        {"negative version", R"({"format": "glimmet-save", "formatVersion": -1, "entries": {}})", "formatVersion"},
        {"version as text", R"({"format": "glimmet-save", "formatVersion": "1", "entries": {}})", "formatVersion"},
        {"fractional version", R"({"format": "glimmet-save", "formatVersion": 1.5, "entries": {}})", "formatVersion"},
        {"no entries", R"({"format": "glimmet-save", "formatVersion": 1})", "\"entries\" is missing"},
        {"entries an array", R"({"format": "glimmet-save", "formatVersion": 1, "entries": []})", "\"entries\""},
        {"empty key", SaveWith(R"("": {"type": "int", "value": 1})"), "empty key"},
        {"control character", SaveWith(R"("Le\nvel": {"type": "int", "value": 1})"), "control character"},
        {"long key", SaveWith("\"" + longKey + R"(": {"type": "int", "value": 1})"), "longer than 256 bytes"},
        {"same key twice", SaveWith(R"("A": {"type": "int", "value": 1}, "A": {"type": "int", "value": 2})"),
         "\"A\" appears more than once"},
        {"entry not an object", SaveWith(R"("A": 5)"), "the entry \"A\" is not an object"},
        {"entry member misspelt", SaveWith(R"("A": {"type": "int", "vaule": 5})"), "unknown member \"vaule\""},
        {"no type", SaveWith(R"("A": {"value": 5})"), "no \"type\""},
        {"no value", SaveWith(R"("A": {"type": "int"})"), "no \"value\""},
        {"unknown type", SaveWith(R"("A": {"type": "long", "value": 5})"), "unknown type \"long\""},
        {"int with a fraction", SaveWith(R"("A": {"type": "int", "value": 1.5})"), "\"A\" is of type \"int\""},
        {"int too big", SaveWith(R"("A": {"type": "int", "value": 2147483648})"), "\"A\" is of type \"int\""},
        {"int as text", SaveWith(R"("A": {"type": "int", "value": "1"})"), "\"A\" is of type \"int\""},
        {"int null", SaveWith(R"("A": {"type": "int", "value": null})"), "\"A\" is of type \"int\""},
        {"float out of range", SaveWith(R"("A": {"type": "float", "value": 1e39})"), "\"A\" is of type \"float\""},
        {"float as other text", SaveWith(R"("A": {"type": "float", "value": "nan"})"), "\"A\" is of type \"float\""},
        {"string as number", SaveWith(R"("A": {"type": "string", "value": 5})"), "\"A\" is of type \"string\""},
        {"string null", SaveWith(R"("A": {"type": "string", "value": null})"), "\"A\" is of type \"string\""},
        {"version entry differs", SaveWith(R"("SaveFormatVersion": {"type": "int", "value": 0})"),
         "\"SaveFormatVersion\" does not match"},
        {"level 0", SaveWith(R"("Level": {"type": "int", "value": 0})"), "\"Level\": expected a level of 1 or more"},
        {"level as text", SaveWith(R"("Level": {"type": "string", "value": "3"})"), "\"Level\": expected an integer"},
        {"negative coin", SaveWith(R"("Coin": {"type": "string", "value": "-5"})"), "\"Coin\": expected a balance"},
        {"coin not a number", SaveWith(R"("Coin": {"type": "string", "value": "12a"})"),
         "\"Coin\": expected a decimal integer"},
        {"diamond as int", SaveWith(R"("Diamond": {"type": "int", "value": 5})"), "\"Diamond\""},
        {"negative time", SaveWith(R"("TimeSpent": {"type": "string", "value": "-1"})"), "\"TimeSpent\""},
        {"negative spawners", SaveWith(R"("SpawnerCount": {"type": "int", "value": -1})"), "\"SpawnerCount\""},
        {"tutorial step past the last", SaveWith(R"("TutorialStep": {"type": "int", "value": 8})"), "\"TutorialStep\""},
        {"sound as float", SaveWith(R"("SoundEnabled": {"type": "float", "value": 1})"), "\"SoundEnabled\""},
        {"grid not JSON", SaveWith(R"("GridStateContainer": {"type": "string", "value": "{"})"),
         "\"GridStateContainer\": expected its JSON form"},
        {"upgrades of another shape", SaveWith(R"("UpgradeStateContainer": {"type": "string", "value": "[1]"})"),
         "\"UpgradeStateContainer\""},
    };
    for (const BadFile& row : rows) {
        SCOPED_TRACE(row.Name);
        // Declared inside the loop so that a message left by one row cannot satisfy the next.
        std::string error;
        EXPECT_FALSE(SaveTransfer::ReadSave(row.Text, error));
        EXPECT_NE(std::string::npos, error.find(row.Says)) << error;
        // The row with a control character makes this matter: its key contains a line break once
        // decoded, which must not reach the message unescaped.
        EXPECT_EQ(std::string::npos, error.find('\n')) << error;
        EXPECT_EQ(std::string::npos, error.find("moved to")) << error; // nothing was kept aside anywhere
    }
}

TEST(SaveTransfer, CheckingTheFileWritesNothingToTheStoreInUseNorToTheLog) {
    Engine::InMemoryPreferences store;
    store.SetString("Coin", "10");
    // With this store as the current one, a check that wrote its values through the current store
    // would leave traces in it.
    Engine::Preferences::SetCurrent(&store);
    const Engine::CapturingLogSink log;
    std::string error;
    // A negative balance is well-formed text, so the refusal comes only from checking the key's
    // meaning, the step that could disturb the store or the log.
    EXPECT_FALSE(SaveTransfer::ReadSave(SaveWith(R"("Coin": {"type": "string", "value": "-5"})"), error));
    EXPECT_EQ(&store, &Engine::Preferences::Current());
    EXPECT_EQ(std::vector<std::string>{"Coin"}, store.Keys());
    EXPECT_EQ("10", store.GetString("Coin"));
    EXPECT_TRUE(log.Entries().empty());
    // The store is a local variable, and the global pointer would dangle after the test. The
    // checks above are EXPECT and not ASSERT, so a failed one still reaches this line.
    Engine::Preferences::SetCurrent(nullptr);
}

TEST(SaveTransfer, ReplacingTheStoreLeavesExactlyTheImportedKeysOnDisk) {
    const Engine::Testing::TempFolder folder;
    {
        // The inner scope destroys this store before the folder is opened again below, so the
        // second store has to take its content from disk.
        Engine::SqlitePreferences store(folder.Path());
        store.SetString("Coin", "999");
        store.SetInt("OldOnly", 3);
        // Puts the old keys on disk first. Otherwise OldOnly would exist only as an unsaved
        // change, and its removal from the file would not be tested.
        store.Flush(Engine::FlushReason::Save);
        const SaveEntries entries{{"Coin", std::string("5")}, {"Level", 2}, {"Speed.X", 1.5f}};
        std::string error;
        ASSERT_TRUE(SaveTransfer::ReplaceStore(store, entries, error)) << error;
        EXPECT_FALSE(store.HasUnsavedChanges()); // written at once, not at the next write-behind tick
    }
    const Engine::SqlitePreferences reopened(folder.Path());
    // The helper also compares the number of entries, so this fails if OldOnly survived or if
    // replacing added a key of its own, such as the version.
    ExpectSameEntries({{"Coin", std::string("5")}, {"Level", 2}, {"Speed.X", 1.5f}},
                      PlayerDataSystem::Transfer::ReadEntries(reopened));
}

TEST(SaveFile, WritesThroughATemporaryAndReadsBackTheSameSave) {
    const Engine::Testing::TempFolder folder;
    Engine::InMemoryPreferences store;
    store.SetInt("Level", 3);
    store.SetString("Coin", "40");
    const std::filesystem::path file = folder.Path() / "save.json";
    std::string error;
    ASSERT_TRUE(PlayerDataSystem::Transfer::WriteSaveFile(store, file, error)) << error;
    // The file is first written under this name, and a successful write must not leave it behind.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "save.json.part"));
    const std::optional<SaveEntries> read = PlayerDataSystem::Transfer::ReadSaveFile(file, error);
    ASSERT_TRUE(read) << error;
    // The store held no version, so the third entry comes from writing or reading the save.
    ExpectSameEntries({{"Level", 3}, {"Coin", std::string("40")}, {"SaveFormatVersion", 1}}, *read);

    // The folder "missing" does not exist and is not created: the write returns false and names
    // the path in the error instead of throwing.
    EXPECT_FALSE(PlayerDataSystem::Transfer::WriteSaveFile(store, folder.Path() / "missing" / "save.json", error));
    EXPECT_NE(std::string::npos, error.find("missing/save.json")) << error;
    // A file that is not there is reported in the same way, with a message of its own and no
    // exception.
    EXPECT_FALSE(PlayerDataSystem::Transfer::ReadSaveFile(folder.Path() / "none.json", error));
    EXPECT_NE(std::string::npos, error.find("no save file at")) << error;
}

} // namespace
