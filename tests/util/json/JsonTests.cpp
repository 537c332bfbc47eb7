/*
 * Pins down how records are written to JSON and read back: member order, number text, the handling
 * of null and the exact wording of errors. Records name their members in a static JsonFields, and
 * the tests pass them through Write, Read and TryRead. Read throws on bad input, while TryRead
 * returns false, fills in an error and leaves the target as it was. Two kinds of error appear in
 * the tables: malformed text is reported with an offset into it, and a value that does not suit
 * its field with the path to that field.
 */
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

    // The first argument is the name used in the text, which may differ from the member's: amount
    // is stored as amt. The order in the tuple is the order of writing.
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
    // piece is left unset so that the written form shows a null. In counts, z goes in before a, so
    // a writer that sorted keys would be noticed.
    sample.pieces = {{1, 0.5f}, {2, 0.1f}};
    sample.counts.Add("z", 3);
    sample.counts.Add("a", -1);
    // This is 2^53 + 1, which a double cannot hold: a path through double would turn the final 3
    // into a 2.
    sample.total = 9'007'199'254'740'993;
    sample.flag = true;
    return sample;
}

// Comparing with == would accept 0.0f where -0.0f is expected, and a lost sign would go unnoticed.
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
    // Sample has no comparison of its own, so the texts are compared: a member lost in reading
    // would be written with its default and differ.
    EXPECT_EQ(Json::Write(sample), Json::Write(read));
    ASSERT_EQ(2u, read.counts.Size());
    EXPECT_EQ("z", read.counts.begin()->first);

    // The undeclared member is skipped together with the array and object inside it. The given
    // piece is created with its defaults first, so amt, which is missing, stays 0.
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
        // A one-element list gives the bare number a document to stand in, hence the brackets in
        // the expected texts.
        const std::vector<float> values{row.Value};
        EXPECT_EQ(row.Text, Json::Write(values));
        const std::vector<float> read = Json::Read<std::vector<float>>(row.Text);
        ASSERT_EQ(1u, read.size());
        EXPECT_TRUE(SameBits(row.Value, read[0])) << read[0];
    }

    // A non-finite float has no JSON form; what is written for it does not read back as a number.
    const std::vector<float> notFinite{std::numeric_limits<float>::quiet_NaN()};
    EXPECT_EQ("[null]", Json::Write(notFinite));
    std::vector<float> read;
    std::string error;
    EXPECT_FALSE(Json::TryRead(Json::Write(notFinite), read, error));
    EXPECT_EQ("expected a number, found null at [0]", error);
}

TEST(Json, ReadErrorsNameTheProblemAndWhereItIs) {
    struct Row {
        const char* Json;
        const char* Error;
    };
    // Paths are built from member names, list indexes and map keys, as in pieces[1].id, and a
    // problem at the root has no path. Offsets count from 0: the text cut off after {"name": fails
    // at 8, its very end. An integer field refuses 1e3 although its value is whole, and
    // 18446744073709551615 would fit only an unsigned 64-bit integer.
    const Row rows[] = {
        {R"({"pieces":[{"id":1},{"id":1.5}]})", "expected a 32-bit integer at pieces[1].id"},
        {R"({"piece":{"amt":"x"}})", "expected a number at piece.amt"},
        {R"({"piece":{"amt":1e39}})", "number out of range for a float at piece.amt"},
        {R"({"counts":{"a":true}})", "expected a 32-bit integer at counts.a"},
        {R"({"total":18446744073709551615})", "number out of range for a 64-bit integer at total"},
        {R"({"total":1e3})", "expected a 64-bit integer at total"},
        {R"({"piece":{"amt":null}})", "expected a number, found null at piece.amt"},
        {R"({"pieces":[{"id":null}]})", "expected a 32-bit integer, found null at pieces[0].id"},
        {R"({"total":null})", "expected a 64-bit integer, found null at total"},
        {R"({"flag":null})", "expected true or false at flag"},
        {R"({"flag":1})", "expected true or false at flag"},
        {R"({"pieces":{}})", "expected an array at pieces"},
        {"[1]", "expected an object"},
        {R"({"name":)", "Invalid value. (at offset 8)"},
        {"{} {}", "The document root must not be followed by other values. (at offset 3)"},
        {"", "The document is empty. (at offset 0)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Json);
        // The target starts out filled so that a partial read would show. In the first row
        // pieces[0] is good and only pieces[1] fails, yet both original pieces must still be
        // there.
        Sample value = MakeSample();
        std::string error;
        EXPECT_FALSE(Json::TryRead(row.Json, value, error));
        EXPECT_EQ(row.Error, error);
        EXPECT_EQ(Json::Write(MakeSample()), Json::Write(value)); // untouched on failure
    }
    std::string error;
    Sample value;
    // The length is given because a view made from the bare literal would end at the NUL and see
    // only {}, which is a valid document.
    EXPECT_FALSE(Json::TryRead(std::string_view("{}\0{", 4), value, error));
    EXPECT_EQ("A NUL character inside the text. (at offset 2)", error);
    EXPECT_THROW(Json::Read<Sample>("[1]"), JsonParseError);
}

namespace {

// The same bits, so 0 and -0 differ.
struct FloatCase {
    const char* Text;
    float Expected;
};

// One field of each kind a record can hold, none of them optional but the one that says so.
struct Kinds {
    // text, maybe and list start out filled, so a null read as empty can be told from a member
    // that was never touched.
    std::string text = "kept";
    Piece record{1, 1};
    std::optional<Piece> maybe = Piece{2, 2};
    std::vector<int32_t> list{1};
    OrderedDictionary<int32_t> map;

    static constexpr auto JsonFields() {
        return std::tuple{Field("text", &Kinds::text), Field("record", &Kinds::record), Field("maybe", &Kinds::maybe),
                          Field("list", &Kinds::list), Field("map", &Kinds::map)};
    }
};

std::string NestedArrays(size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

} // namespace

TEST(Json, NumbersAreReadFromTheirTextExactly) {
    // A zero stays zero whatever its exponent, and keeps its sign. Long digit strings are rounded
    // once, from the full value: the 29 digits with e-28 stand for 1.23456789..., whose nearest
    // float is 1.2345679.
    const FloatCase rows[] = {
        {"0e300", 0.0f},
        {"0e59", 0.0f},
        {"0.0e-400", 0.0f},
        {"-0e10", -0.0f},
        {"1e-50", 0.0f}, // nearer to zero than to the least float
        {"-1e-50", -0.0f},
        {"0.0000000000000000000000000000000000000000000000000001", 0.0f},
        {"1e-45", std::numeric_limits<float>::denorm_min()},
        {"3.4028235e38", std::numeric_limits<float>::max()},
        {"3.40282356e38", std::numeric_limits<float>::max()}, // just below the halfway point to infinity
        {"1E2", 100.0f},
        {"0.000001e6", 1.0f},
        {"12345678901234567890123456789e-28", 1.2345679f},
        {"-7", -7.0f},
    };
    for (const FloatCase& row : rows) {
        SCOPED_TRACE(row.Text);
        const std::vector<float> read = Json::Read<std::vector<float>>(std::string("[") + row.Text + "]");
        ASSERT_EQ(1u, read.size());
        EXPECT_TRUE(SameBits(row.Expected, read[0])) << read[0];
    }

    struct IntegerCase {
        const char* Json;
        int32_t Id;
        int64_t Total;
    };
    // Both ends of each integer range have to be accepted. The least values are spelled as a
    // subtraction because C++ reads -2147483648 as a minus applied to 2147483648, which does not
    // fit an int, and the 64-bit case is alike.
    const IntegerCase integers[] = {
        {R"({"pieces":[{"id":2147483647}],"total":9223372036854775807})", 2147483647, 9'223'372'036'854'775'807},
        {R"({"pieces":[{"id":-2147483648}],"total":-9223372036854775808})", -2147483647 - 1,
         -9'223'372'036'854'775'807 - 1},
        {R"({"pieces":[{"id":-0}],"total":0})", 0, 0},
    };
    for (const IntegerCase& row : integers) {
        SCOPED_TRACE(row.Json);
        const Sample read = Json::Read<Sample>(row.Json);
        ASSERT_EQ(1u, read.pieces.size());
        EXPECT_EQ(row.Id, read.pieces[0].id);
        EXPECT_EQ(row.Total, read.total);
    }
}

TEST(Json, NumbersOutOfRangeForTheirFieldAreErrorsNamingIt) {
    struct Row {
        const char* Json;
        const char* Error;
    };
    // Most integer rows lie one step past a limit that the previous test accepts. 4294967296 is
    // 2^32, which would become 0 if it were cut to 32 bits. 1e300 fits a double but not a float,
    // so the field is named, while 1e999 fits neither and is refused as text, at offset 16 where
    // the number begins.
    const Row rows[] = {
        {R"({"piece":{"amt":3.4028236e38}})", "number out of range for a float at piece.amt"},
        {R"({"piece":{"amt":-1e39}})", "number out of range for a float at piece.amt"},
        {R"({"piece":{"amt":1e300}})", "number out of range for a float at piece.amt"},
        {R"({"pieces":[{"id":2147483648}]})", "number out of range for a 32-bit integer at pieces[0].id"},
        {R"({"pieces":[{"id":-2147483649}]})", "number out of range for a 32-bit integer at pieces[0].id"},
        {R"({"pieces":[{"id":1e2}]})", "expected a 32-bit integer at pieces[0].id"},
        {R"({"pieces":[{"id":2.0}]})", "expected a 32-bit integer at pieces[0].id"},
        {R"({"total":-9223372036854775809})", "number out of range for a 64-bit integer at total"},
        {R"({"counts":{"big":4294967296}})", "number out of range for a 32-bit integer at counts.big"},
        {R"({"piece":{"amt":1e999}})", "Number too big to be stored in double. (at offset 16)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Json);
        Sample value = MakeSample();
        std::string error;
        EXPECT_FALSE(Json::TryRead(row.Json, value, error));
        EXPECT_EQ(row.Error, error);
        EXPECT_EQ(Json::Write(MakeSample()), Json::Write(value));
    }
}

TEST(Json, NullIsNoNumberButStandsForNoneWhereAFieldCanBeNone) {
    // Texts, lists and maps read null as empty, and an optional record as none.
    const Kinds empty = Json::Read<Kinds>(R"({"text":null,"maybe":null,"list":null,"map":null})");
    EXPECT_EQ("", empty.text);
    EXPECT_FALSE(empty.maybe);
    EXPECT_TRUE(empty.list.empty());
    EXPECT_TRUE(empty.map.Empty());

    struct Row {
        const char* Json;
        const char* Error;
    };
    const Row rows[] = {
        {R"({"record":null})", "expected an object at record"},
        {R"({"record":{"amt":null}})", "expected a number, found null at record.amt"},
        {R"({"maybe":{"id":null}})", "expected a 32-bit integer, found null at maybe.id"},
        {R"({"list":[1,null]})", "expected a 32-bit integer, found null at list[1]"},
        {R"({"map":{"a":null}})", "expected a 32-bit integer, found null at map.a"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Json);
        Kinds value;
        std::string error;
        EXPECT_FALSE(Json::TryRead(row.Json, value, error));
        EXPECT_EQ(row.Error, error);
        EXPECT_EQ("kept", value.text);
    }
}

TEST(Json, DeepNestingIsRefusedWithTheDepthAsTheReason) {
    constexpr size_t LIMIT = Json::JsonDocument::MAX_DEPTH;
    std::string objects;
    // Each round adds four characters, an opening brace, an empty key and a colon, and nothing is
    // ever closed.
    for (int i = 0; i < 200'000; ++i) {
        objects += "{\"\":";
    }
    struct Row {
        const char* Label;
        std::string Json;
        size_t Offset; // of the first bracket too many
    };
    // With LIMIT levels open, the next bracket is the one refused. For arrays it sits at offset
    // LIMIT, and for objects at LIMIT * 4, since each level takes four characters: 256 for 64
    // levels. The unclosed rows show that depth is reported before the missing ends are reached.
    const Row rows[] = {
        {"open arrays only", std::string(200'000, '['), LIMIT},
        {"closed arrays", NestedArrays(200'000), LIMIT},
        {"one level too deep", NestedArrays(LIMIT + 1), LIMIT},
        {"objects", objects, LIMIT * 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Label);
        // None of these texts suits a list of floats, but the depth error comes first, so nesting
        // is judged before values are matched to the target type.
        std::vector<float> value{1.0f};
        std::string error;
        EXPECT_FALSE(Json::TryRead(row.Json, value, error));
        EXPECT_EQ("Arrays and objects nested deeper than 64 levels. (at offset " + std::to_string(row.Offset) + ")",
                  error);
        EXPECT_EQ(std::vector<float>{1.0f}, value);
    }

    // As deep as allowed reads: here as a member the record does not declare.
    const std::string deepest = "{\"unknown\":" + NestedArrays(LIMIT - 1) + ",\"flag\":true}";
    EXPECT_TRUE(Json::Read<Sample>(deepest).flag);
}
