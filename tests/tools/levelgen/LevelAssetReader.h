#pragma once

// Reads a level asset back for the tests: each object's template, unique id, named values and transform, and the
// box its collider would have under the layout's template sizes (a unit box scaled by the transform).

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <map>
#include <string>
#include <vector>

namespace LevelAssetReader {

struct Box {
    float MinX, MaxX, MinY, MaxY, MinZ, MaxZ;
    // Touching counts, as for the engine's trigger contacts.
    bool Intersects(const Box& o) const {
        return MinX <= o.MaxX && MaxX >= o.MinX && MinY <= o.MaxY && MaxY >= o.MinY && MinZ <= o.MaxZ && MaxZ >= o.MinZ;
    }
};

struct Object {
    std::string TemplateId;
    std::string UniqueId;
    std::map<std::string, std::string> Fields; // entry name -> JSON text
    float X = 0, Y = 0, Z = 0;
    float ScaleX = 1, ScaleY = 1, ScaleZ = 1;

    Box UnitBox() const {
        return {X - ScaleX / 2, X + ScaleX / 2, Y - ScaleY / 2, Y + ScaleY / 2, Z - ScaleZ / 2, Z + ScaleZ / 2};
    }
};

struct Level {
    std::string Id;
    std::vector<Object> Objects; // load order
};

inline float Member(const rapidjson::Value& object, const char* vector, const char* axis) {
    return object[vector][axis].GetFloat();
}

// Fails the current test (and returns what it read so far) when the text is not a level asset of the expected form.
inline Level Read(const std::string& json) {
    Level level;
    rapidjson::Document document;
    document.Parse<rapidjson::kParseFullPrecisionFlag>(json.c_str());
    if (document.HasParseError() || !document.IsObject() || !document.HasMember("id") || !document["id"].IsString() ||
        !document.HasMember("ObjectInstanceDataList") || !document["ObjectInstanceDataList"].IsArray()) {
        ADD_FAILURE() << "not a level asset";
        return level;
    }
    level.Id = document["id"].GetString();
    for (const auto& entry : document["ObjectInstanceDataList"].GetArray()) {
        Object object;
        object.TemplateId = entry["templateId"].GetString();
        object.UniqueId = entry["uniqueId"].GetString();
        for (const auto& field : entry["InstanceFieldDataContainer"]["InstanceFieldDataList"].GetArray()) {
            std::string name = field["fieldName"].GetString();
            EXPECT_FALSE(object.Fields.contains(name)) << name << " twice on " << object.UniqueId;
            object.Fields[name] = field["fieldJsonValue"].GetString();
        }
        auto transform = object.Fields.find("Transform");
        if (transform == object.Fields.end()) {
            ADD_FAILURE() << object.TemplateId << " " << object.UniqueId << " has no Transform";
            continue;
        }
        rapidjson::Document t;
        t.Parse(transform->second.c_str());
        if (t.HasParseError() || !t.IsObject() || !t.HasMember("position") || !t.HasMember("rotation") ||
            !t.HasMember("scale") || !t["rotation"].HasMember("w")) {
            ADD_FAILURE() << "bad Transform " << transform->second;
            continue;
        }
        object.X = Member(t, "position", "x");
        object.Y = Member(t, "position", "y");
        object.Z = Member(t, "position", "z");
        object.ScaleX = Member(t, "scale", "x");
        object.ScaleY = Member(t, "scale", "y");
        object.ScaleZ = Member(t, "scale", "z");
        level.Objects.push_back(std::move(object));
    }
    return level;
}

} // namespace LevelAssetReader
