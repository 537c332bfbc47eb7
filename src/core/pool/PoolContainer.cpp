/*
 * Turns the JSON text of a pool container into a PoolContainer and plugs that parser into the
 * engine's Resources. Parsing is all or nothing: the first bad entry ends it with no container and
 * an error naming the spot, so a half-read list never reaches the caller. LoadAll makes sure a
 * loader exists before it asks Resources for the folder.
 */
#include "core/pool/PoolContainer.h"

#include <utility>

#include "engine/resources/Resources.h"
#include "util/json/Json.h"

namespace PoolSystem {

namespace {

using Nobbin::Utilities::Json::JsonDocument;
using Nobbin::Utilities::Json::JsonReadError;
using Nobbin::Utilities::Json::JsonValue;

constexpr const char* POOL_DATA_LIST = "PoolDataList";
constexpr const char* TEMPLATE_ID = "TemplateId";
constexpr const char* TEMPLATE = "Template";

// The checks run left to right, so member is read only once it is known to exist and be a string.
// The text goes through a local, which leaves out untouched on failure. Index 0 with name
// "Template" gives "PoolDataList[0].Template: expected non-empty text".
bool ReadText(const JsonValue& entry, const char* name, size_t index, std::string& out, std::string& error) {
    const std::optional<JsonValue> member = entry.FindMember(name);
    JsonReadError readError;
    std::string text;
    if (!member || !member->IsString() || !member->Read(text, readError) || text.empty()) {
        error = std::string(POOL_DATA_LIST) + "[" + std::to_string(index) + "]." + name + ": expected non-empty text";
        return false;
    }
    out = std::move(text);
    return true;
}

} // namespace

// Writes error only when it returns nothing. Repeated TemplateIds pass unchecked, and further
// members of an entry are not looked at.
std::optional<PoolContainer> PoolContainer::FromJson(std::string_view text, std::string& error) {
    JsonDocument document;
    std::string reason;
    size_t offset = 0;
    if (!document.Parse(text, reason, offset)) {
        error = "not JSON: " + reason + " at offset " + std::to_string(offset);
        return std::nullopt;
    }
    const JsonValue root = document.Root();
    if (!root.IsObject()) {
        error = "expected an object with a PoolDataList";
        return std::nullopt;
    }
    PoolContainer container;
    const std::optional<JsonValue> list = root.FindMember(POOL_DATA_LIST);
    if (!list) {
        return container;
    }
    if (!list->IsArray()) {
        error = std::string(POOL_DATA_LIST) + ": expected a list";
        return std::nullopt;
    }
    for (size_t i = 0; i < list->Size(); ++i) {
        const JsonValue entry = list->Element(i);
        if (!entry.IsObject()) {
            error = std::string(POOL_DATA_LIST) + "[" + std::to_string(i) + "]: expected an object";
            return std::nullopt;
        }
        PoolData data;
        // TemplateId is read first and the test stops there on failure, so an entry lacking both
        // texts is reported for its TemplateId alone.
        if (!ReadText(entry, TEMPLATE_ID, i, data.TemplateId, error) ||
            !ReadText(entry, TEMPLATE, i, data.Template, error)) {
            return std::nullopt;
        }
        container.PoolDataList.push_back(std::move(data));
    }
    return container;
}

void PoolContainer::RegisterLoader() {
    Engine::Resources::RegisterLoader<PoolContainer>(
        [](std::string_view text, std::string& error) { return FromJson(text, error); }, ".json");
}

std::vector<PoolContainer> PoolContainer::LoadAll(std::string_view folder) {
    // A loader registered earlier for this type stays in place.
    if (!Engine::Resources::HasLoader<PoolContainer>()) {
        RegisterLoader();
    }
    return Engine::Resources::LoadAll<PoolContainer>(folder);
}

} // namespace PoolSystem
