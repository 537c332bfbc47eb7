#include "core/pool/PoolContainer.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "engine/resources/Resources.h"

namespace PoolSystem {

namespace {

constexpr const char* POOL_DATA_LIST = "PoolDataList";
constexpr const char* TEMPLATE_ID = "TemplateId";
constexpr const char* TEMPLATE = "Template";

bool ReadText(const rapidjson::Value& entry, const char* name, size_t index, std::string& out, std::string& error) {
    const auto member = entry.FindMember(name);
    if (member == entry.MemberEnd() || !member->value.IsString() || member->value.GetStringLength() == 0) {
        error = std::string(POOL_DATA_LIST) + "[" + std::to_string(index) + "]." + name + ": expected non-empty text";
        return false;
    }
    out.assign(member->value.GetString(), member->value.GetStringLength());
    return true;
}

} // namespace

std::optional<PoolContainer> PoolContainer::FromJson(std::string_view text, std::string& error) {
    rapidjson::Document document;
    document.Parse(text.data(), text.size());
    if (document.HasParseError()) {
        error = std::string("not JSON: ") + rapidjson::GetParseError_En(document.GetParseError()) + " at offset " +
                std::to_string(document.GetErrorOffset());
        return std::nullopt;
    }
    if (!document.IsObject()) {
        error = "expected an object with a PoolDataList";
        return std::nullopt;
    }
    PoolContainer container;
    const auto list = document.FindMember(POOL_DATA_LIST);
    if (list == document.MemberEnd()) {
        return container;
    }
    if (!list->value.IsArray()) {
        error = std::string(POOL_DATA_LIST) + ": expected a list";
        return std::nullopt;
    }
    for (rapidjson::SizeType i = 0; i < list->value.Size(); ++i) {
        const rapidjson::Value& entry = list->value[i];
        if (!entry.IsObject()) {
            error = std::string(POOL_DATA_LIST) + "[" + std::to_string(i) + "]: expected an object";
            return std::nullopt;
        }
        PoolData data;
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
    if (!Engine::Resources::HasLoader<PoolContainer>()) {
        RegisterLoader();
    }
    return Engine::Resources::LoadAll<PoolContainer>(folder);
}

} // namespace PoolSystem
