/*
 * Converts between the JSON text of a script and typed Step values, without running any step.
 * ParseScript parses the whole text and passes each element to ReadStep, which picks the kind by
 * member name, checks the value and leaves debug steps to ReadDebugStep. The first bad step ends
 * the parse, so a caller gets either the complete list or a message. Describe goes the other way
 * through WriteStep, using the same member names, so a new kind of step needs a branch in both
 * directions.
 */
#include "tools/sim/Script.h"

#include <cmath>
#include <limits>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace Game::Sim {

namespace {

constexpr double MAX_WAIT_SECONDS = 60.0 * 60 * 24;      // a day of game time
constexpr double MAX_AWAY_SECONDS = 60.0 * 60 * 24 * 30; // a month of wall-clock time, either way
// The largest count a frames or buy step may ask for; the limit itself is accepted.
constexpr int MAX_COUNT = 1'000'000;

// The value as JSON without line breaks or indentation, for quoting input in messages. Texts keep
// their quotes, so an empty one still shows as "".
std::string Compact(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return buffer.GetString();
}

// Takes an array of exactly two numbers. x and y are written only on success.
bool ReadPoint(const rapidjson::Value& value, float& x, float& y) {
    if (!value.IsArray() || value.Size() != 2 || !value[0].IsNumber() || !value[1].IsNumber()) {
        return false;
    }
    const double px = value[0].GetDouble();
    const double py = value[1].GetDouble();
    // A point is kept as floats: a number past their range would become an infinite pointer position.
    constexpr double FLOAT_MAX = std::numeric_limits<float>::max();
    // Checked as doubles, before the cast: 1e39 is a finite double but lies past the largest
    // float, about 3.4e38.
    if (!std::isfinite(px) || !std::isfinite(py) || std::abs(px) > FLOAT_MAX || std::abs(py) > FLOAT_MAX) {
        return false;
    }
    x = static_cast<float>(px);
    y = static_cast<float>(py);
    return true;
}

// Both bounds are inclusive, and count stays untouched on failure. A number written as 2.0 is
// refused like 2.5, because RapidJSON stores it as a double and IsInt is false for it.
bool ReadCount(const rapidjson::Value& value, int minimum, int& count) {
    if (!value.IsInt() || value.GetInt() < minimum || value.GetInt() > MAX_COUNT) {
        return false;
    }
    count = value.GetInt();
    return true;
}

// {"debug": option} or {"debug": option, "value": true, 7, 0.5 or a text}.
std::optional<Step> ReadDebugStep(const rapidjson::Value& object, std::string& error) {
    Steps::Debug debug;
    // Walking the members lets "debug" and "value" come in either order. ReadStep calls this only
    // when "debug" is present, so the option is set once the loop ends without an error.
    for (auto member = object.MemberBegin(); member != object.MemberEnd(); ++member) {
        const std::string name = member->name.GetString();
        const rapidjson::Value& value = member->value;
        if (name == "debug") {
            if (!value.IsString() || value.GetStringLength() == 0) {
                error = "\"debug\" takes the name of a debug option, got " + Compact(value);
                return std::nullopt;
            }
            debug.option = value.GetString();
        } else if (name == "value") {
            if (value.IsBool()) {
                debug.value = value.GetBool();
            } else if (value.IsNumber() && std::isfinite(value.GetDouble())) {
                // Whole numbers are stored as doubles too: 7 is kept as 7.0, and Describe prints
                // it that way.
                debug.value = value.GetDouble();
            } else if (value.IsString()) {
                // Built with its length, so a text holding an escaped null character is kept
                // whole.
                debug.value = std::string(value.GetString(), value.GetStringLength());
            } else {
                error = "\"value\" of a debug step takes true, false, a number or a text, got " + Compact(value);
                return std::nullopt;
            }
        } else {
            error = "a debug step has \"debug\" and, for a value, \"value\"; got \"" + name + "\" too";
            return std::nullopt;
        }
    }
    return debug;
}

// One step from its object; none with error set.
std::optional<Step> ReadStep(const rapidjson::Value& object, std::string& error) {
    // Must come before the one-member check, which would refuse a debug step that carries a value.
    if (object.IsObject() && object.HasMember("debug")) {
        return ReadDebugStep(object, error);
    }
    if (!object.IsObject() || object.MemberCount() != 1) {
        error = "a step is an object with one member, got " + Compact(object);
        return std::nullopt;
    }
    const std::string name = object.MemberBegin()->name.GetString();
    const rapidjson::Value& value = object.MemberBegin()->value;
    // Sets the error and returns the empty result, so a branch can reject in one statement.
    // {"buy": 0} gives: "buy" takes a whole number of purchases from 1, got 0.
    const auto bad = [&](const char* expected) {
        error = "\"" + name + "\" takes " + expected + ", got " + Compact(value);
        return std::nullopt;
    };
    if (name == "wait") {
        // The type test comes first because GetDouble may only be called on a number. Both 0 and
        // exactly 86400 seconds pass.
        if (!value.IsNumber() || !std::isfinite(value.GetDouble()) || value.GetDouble() < 0 ||
            value.GetDouble() > MAX_WAIT_SECONDS) {
            return bad("seconds from 0 to a day");
        }
        return Steps::Wait{value.GetDouble()};
    }
    if (name == "frames") {
        Steps::Frames frames;
        // Zero frames are allowed, whereas a buy step needs a count of at least 1.
        if (!ReadCount(value, 0, frames.count)) {
            return bad("a whole number of frames from 0");
        }
        return frames;
    }
    if (name == "press" || name == "drag" || name == "release") {
        Steps::Pointer pointer;
        pointer.phase = name == "press"  ? Steps::Pointer::Phase::Press
                        : name == "drag" ? Steps::Pointer::Phase::Drag
                                         : Steps::Pointer::Phase::Release;
        if (!ReadPoint(value, pointer.x, pointer.y)) {
            return bad("[x, y] in screen pixels");
        }
        return pointer;
    }
    if (name == "tap") {
        if (!value.IsString() || value.GetStringLength() == 0) {
            return bad("the name of a scene object");
        }
        return Steps::Tap{value.GetString()};
    }
    if (name == "move") {
        // Two members with both names present leave no room for a third, so a misspelled or extra
        // member is refused.
        if (!value.IsObject() || value.MemberCount() != 2 || !value.HasMember("from") || !value.HasMember("to") ||
            !value["from"].IsString() || !value["to"].IsString()) {
            return bad("{\"from\": slot id, \"to\": slot id}");
        }
        return Steps::Move{value["from"].GetString(), value["to"].GetString()};
    }
    if (name == "buy") {
        Steps::Buy buy;
        if (!ReadCount(value, 1, buy.count)) {
            return bad("a whole number of purchases from 1");
        }
        return buy;
    }
    if (name == "upgrade") {
        if (!value.IsString() || value.GetStringLength() == 0) {
            return bad("an upgrade id");
        }
        return Steps::Upgrade{value.GetString()};
    }
    if (name == "continue") {
        // The step has no parameter, so only the literal true is taken; false or 1 is an error
        // rather than a step quietly skipped.
        if (!value.IsTrue()) {
            return bad("true");
        }
        return Steps::Continue{};
    }
    if (name == "key") {
        // The length is tested before the character, so "AB" is refused instead of being read as
        // A. Lower case is refused too.
        if (!value.IsString() || value.GetStringLength() != 1 || value.GetString()[0] < 'A' ||
            value.GetString()[0] > 'Z') {
            return bad("one capital letter");
        }
        return Steps::Key{value.GetString()[0]};
    }
    if (name == "restart") {
        if (!value.IsTrue()) {
            return bad("true");
        }
        return Steps::Restart{};
    }
    if (name == "away") {
        // Unlike wait, this takes negative seconds: -3600 passes, as the limit applies to the size
        // of the number only.
        if (!value.IsNumber() || !std::isfinite(value.GetDouble()) || std::fabs(value.GetDouble()) > MAX_AWAY_SECONDS) {
            return bad("seconds within a month either way");
        }
        return Steps::Away{value.GetDouble()};
    }
    if (name == "dump") {
        // An empty label is accepted, unlike an empty name in a tap step.
        if (!value.IsString()) {
            return bad("a label");
        }
        return Steps::Dump{value.GetString()};
    }
    // Reached when no name above matched. The comparison is exact, so "Wait" ends up here as well.
    error = "unknown step \"" + name + "\"";
    return std::nullopt;
}

// Writes the step in the form ReadStep takes. The branch is chosen at compile time for each
// alternative of the variant, and the last else takes whatever is left over, so an alternative
// without a branch of its own compiles only if it has a label to write.
template <typename Writer>
void WriteStep(Writer& writer, const Step& step) {
    writer.StartObject();
    std::visit(
        [&writer](const auto& s) {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, Steps::Wait>) {
                writer.Key("wait");
                writer.Double(s.seconds);
            } else if constexpr (std::is_same_v<S, Steps::Frames>) {
                writer.Key("frames");
                writer.Int(s.count);
            } else if constexpr (std::is_same_v<S, Steps::Pointer>) {
                writer.Key(s.phase == Steps::Pointer::Phase::Press  ? "press"
                           : s.phase == Steps::Pointer::Phase::Drag ? "drag"
                                                                    : "release");
                writer.StartArray();
                // Coordinates are floats widened to double, so one read from 0.1 prints as
                // 0.10000000149011612.
                writer.Double(s.x);
                writer.Double(s.y);
                writer.EndArray();
            } else if constexpr (std::is_same_v<S, Steps::Tap>) {
                writer.Key("tap");
                writer.String(s.name.c_str());
            } else if constexpr (std::is_same_v<S, Steps::Move>) {
                writer.Key("move");
                writer.StartObject();
                writer.Key("from");
                writer.String(s.from.c_str());
                writer.Key("to");
                writer.String(s.to.c_str());
                writer.EndObject();
            } else if constexpr (std::is_same_v<S, Steps::Buy>) {
                writer.Key("buy");
                writer.Int(s.count);
            } else if constexpr (std::is_same_v<S, Steps::Upgrade>) {
                writer.Key("upgrade");
                writer.String(s.id.c_str());
            } else if constexpr (std::is_same_v<S, Steps::Continue>) {
                writer.Key("continue");
                writer.Bool(true);
            } else if constexpr (std::is_same_v<S, Steps::Key>) {
                writer.Key("key");
                // The writer expects a null-terminated text, so the single character gets its own
                // terminator.
                const char key[2] = {s.key, 0};
                writer.String(key);
            } else if constexpr (std::is_same_v<S, Steps::Restart>) {
                writer.Key("restart");
                writer.Bool(true);
            } else if constexpr (std::is_same_v<S, Steps::Away>) {
                writer.Key("away");
                writer.Double(s.seconds);
            } else if constexpr (std::is_same_v<S, Steps::Debug>) {
                writer.Key("debug");
                writer.String(s.option.c_str());
                // Left out when the step has none, which keeps a bare option distinct from one
                // given false or an empty text.
                if (s.value) {
                    writer.Key("value");
                    std::visit(
                        [&writer](const auto& value) {
                            using V = std::decay_t<decltype(value)>;
                            if constexpr (std::is_same_v<V, bool>) {
                                writer.Bool(value);
                            } else if constexpr (std::is_same_v<V, double>) {
                                writer.Double(value);
                            } else {
                                writer.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
                            }
                        },
                        *s.value);
                }
            } else {
                writer.Key("dump");
                writer.String(s.label.c_str());
            }
        },
        step);
    writer.EndObject();
}

} // namespace

// One step on one line, such as {"wait":1.5}.
std::string Describe(const Step& step) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    WriteStep(writer, step);
    return buffer.GetString();
}

// Returns the steps in script order, or nothing with error set. An empty array is a valid script
// and gives an empty list.
std::optional<std::vector<Step>> ParseScript(std::string_view text, std::string& error) {
    rapidjson::Document document;
    // Full precision makes each number the nearest double to its text, at some cost in speed. The
    // size is passed because a string_view need not be null-terminated.
    document.Parse<rapidjson::kParseFullPrecisionFlag>(text.data(), text.size());
    if (document.HasParseError()) {
        error = std::string("not JSON at offset ") + std::to_string(document.GetErrorOffset()) + ": " +
                rapidjson::GetParseError_En(document.GetParseError());
        return std::nullopt;
    }
    if (!document.IsArray()) {
        error = "a script is a JSON array of steps";
        return std::nullopt;
    }
    std::vector<Step> steps;
    for (rapidjson::SizeType i = 0; i < document.Size(); ++i) {
        std::string why;
        std::optional<Step> step = ReadStep(document[i], why);
        if (!step) {
            // Steps are counted from 1 in messages: a bad third element gives, for example, step
            // 3: unknown step "jump". The steps read before it are dropped.
            error = "step " + std::to_string(i + 1) + ": " + why;
            return std::nullopt;
        }
        steps.push_back(std::move(*step));
    }
    return steps;
}

} // namespace Game::Sim
