// Any text as a level asset, read by the level system's asset loader (LevelData::FromJson, what Resources runs for
// each file of Data/Levels), and every field value of a read level as the loader reads it: a transform, the
// animation player's data and the plain member kinds. The text itself is also read as a field value, so the fuzzer
// reaches those readers without escaping its way through a string.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "engine/math/Vector.h"
#include "levels/data/LevelData.h"
#include "levels/data/LevelObjectAnimationData.h"
#include "levels/data/TransformData.h"
#include "levels/utils/JsonParser.h"

namespace {

using LevelSystem::Utils::JsonParser;

template <typename T>
void CheckValue(std::string_view text) {
    Fuzz::CheckRoundTrip<T>(
        text,
        [](std::string_view json, T& value, std::string& error) { return JsonParser::TryFromJson(json, value, error); },
        [](const T& value) { return JsonParser::ToJson(value); });
}

void CheckFieldValue(std::string_view text) {
    CheckValue<LevelSystem::TransformData>(text);
    CheckValue<LevelSystem::LevelObjectAnimationData>(text);
    CheckValue<float>(text);
    CheckValue<int32_t>(text);
    CheckValue<bool>(text);
    CheckValue<std::vector<std::string>>(text);
    CheckValue<Engine::Vector3>(text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::QuietLog();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<LevelSystem::LevelData> level = Fuzz::CheckRoundTrip<LevelSystem::LevelData>(
        text,
        [](std::string_view json, LevelSystem::LevelData& out, std::string& error) {
            std::optional<LevelSystem::LevelData> read = LevelSystem::LevelData::FromJson(json, error);
            if (read) {
                out = std::move(*read);
            }
            return read.has_value();
        },
        [](const LevelSystem::LevelData& level) { return JsonParser::ToJson(level); });

    if (level) {
        for (const LevelSystem::ObjectInstanceData& object : level->ObjectInstanceDataList) {
            for (const LevelSystem::InstanceFieldData& field :
                 object.InstanceFieldDataContainer.InstanceFieldDataList) {
                CheckFieldValue(field.fieldJsonValue);
            }
        }
    }
    CheckFieldValue(text);
    return 0;
}
