#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "util/OrderedDictionary.h"
#include "util/json/Json.h"

using Nobbin::Utilities::Json::Field;
using Nobbin::Utilities::Json::JsonParseError;
namespace Json = Nobbin::Utilities::Json;
using Nobbin::Utilities::OrderedDictionary;

namespace {

struct Piece {
    int32_t id = 0;
    float amount = 0;

    static constexpr auto JsonFields() { return std::tuple{Field("id", &Piece::id), Field("amt", &Piece::amount)}; }
};

struct Sample {
    std::string name;
    std::optional<Piece> piece;
    std::vector<Piece> pieces;
    OrderedDictionary<int32_t> counts;
    int64_t total = 0;
    bool flag = false;

    static constexpr auto JsonFields() {
        return std::tuple{Field("name", &Sample::name),     Field("piece", &Sample::piece),
                          Field("pieces", &Sample::pieces), Field("counts", &Sample::counts),
                          Field("total", &Sample::total),   Field("flag", &Sample::flag)};
    }
};

Sample MakeSample() {
    Sample sample;
    sample.name = "a \"b\"";
    sample.pieces = {{1, 0.5f}, {2, 0.1f}};
    sample.counts.Add("z", 3);
    sample.counts.Add("a", -1);
    sample.total = 9'007'199'254'740'993;
    sample.flag = true;
    return sample;
}

bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof(float)) == 0;
}

} // namespace

TEST(Json, WritesDeclaredMembersInOrderCompactlyWithNullForNone) {
    EXPECT_EQ(R"({"name":"a \"b\"","piece":null,"pieces":[{"id":1,"amt":0.5},{"id":2,"amt":0.1}],)"
              R"("counts":{"z":3,"a":-1},"total":9007199254740993,"flag":true})",
              Json::Write(MakeSample()));
    EXPECT_EQ("{\n    \"id\": 7,\n    \"amt\": 2.5\n}", Json::Write(Piece{7, 2.5f}, /*prettyPrint=*/true));
}

TEST(Json, ReadsBackWhatItWroteAndKeepsDefaultsForMissingMembers) {
    Sample sample = MakeSample();
    sample.piece = Piece{4, 1.25f};
    const Sample read = Json::Read<Sample>(Json::Write(sample));
    EXPECT_EQ(Json::Write(sample), Json::Write(read));
    ASSERT_EQ(2u, read.counts.Size());
    EXPECT_EQ("z", read.counts.begin()->first);

    const Sample sparse = Json::Read<Sample>(R"({"flag":true,"unknown":[1,{"x":2}],"piece":{"id":3}})");
    EXPECT_TRUE(sparse.flag);
    EXPECT_EQ("", sparse.name);
    ASSERT_TRUE(sparse.piece);
    EXPECT_EQ(3, sparse.piece->id);
    EXPECT_EQ(0.0f, sparse.piece->amount);
}

TEST(Json, FloatsAreWrittenShortestAndReadBackBitForBit) {
    struct Row {
        float Value;
        const char* Text;
    };
    const Row rows[] = {
        {0.1f, "[0.1]"},
        {1.0f / 3.0f, "[0.33333334]"},
        {16777216.0f, "[16777216]"},
        {std::numeric_limits<float>::max(), "[3.4028235e+38]"},
        {std::numeric_limits<float>::denorm_min(), "[1e-45]"},
        {std::numeric_limits<float>::min(), "[1.1754944e-38]"},
        {7.038531e-26f, "[7.038531e-26]"}, // its text parses to a double exactly halfway between two floats
        {-0.0f, "[-0.0]"},
        {-2.5f, "[-2.5]"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Text);
        const std::vector<float> values{row.Value};
        EXPECT_EQ(row.Text, Json::Write(values));
        const std::vector<float> read = Json::Read<std::vector<float>>(row.Text);
        ASSERT_EQ(1u, read.size());
        EXPECT_TRUE(SameBits(row.Value, read[0])) << read[0];
    }

    const std::vector<float> notFinite{std::numeric_limits<float>::quiet_NaN()};
    EXPECT_EQ("[null]", Json::Write(notFinite));
    EXPECT_TRUE(std::isnan(Json::Read<std::vector<float>>("[null]").at(0)));
}

TEST(Json, ReadErrorsNameTheProblemAndWhereItIs) {
    struct Row {
        const char* Json;
        const char* Error;
    };
    const Row rows[] = {
        {R"({"pieces":[{"id":1},{"id":1.5}]})", "expected a 32-bit integer at pieces[1].id"},
        {R"({"piece":{"amt":"x"}})", "expected a number at piece.amt"},
        {R"({"piece":{"amt":1e39}})", "number out of range for a float at piece.amt"},
        {R"({"counts":{"a":true}})", "expected a 32-bit integer at counts.a"},
        {R"({"total":18446744073709551615})", "expected a 64-bit integer at total"},
        {R"({"flag":1})", "expected true or false at flag"},
        {R"({"pieces":{}})", "expected an array at pieces"},
        {"[1]", "expected an object"},
        {R"({"name":)", "Invalid value. (at offset 8)"},
        {"{} {}", "The document root must not be followed by other values. (at offset 3)"},
        {"", "The document is empty. (at offset 0)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Json);
        Sample value = MakeSample();
        std::string error;
        EXPECT_FALSE(Json::TryRead(row.Json, value, error));
        EXPECT_EQ(row.Error, error);
        EXPECT_EQ(Json::Write(MakeSample()), Json::Write(value)); // untouched on failure
    }
    std::string error;
    Sample value;
    EXPECT_FALSE(Json::TryRead(std::string_view("{}\0{", 4), value, error));
    EXPECT_EQ("A NUL character inside the text. (at offset 2)", error);
    EXPECT_THROW(Json::Read<Sample>("[1]"), JsonParseError);
}
