/*
 * Pins down how structs declared with the record macros turn into JSON text and back. Reading
 * starts from a default or an existing record, replaces the fields that the input gives in a
 * usable form, and logs the path of a rejected field; text that is not a JSON object gives no
 * record at all. Writing has two modes: a body leaves unset members out, a file writes them as
 * null. Sample gathers many kinds of field in one record and serves as the subject of most read
 * and write checks.
 */
#include "engine/data/record.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/engine/data/log_capture.h"

namespace {

// Its names are registered below, so a NamedEnum of it travels as text, while Tier is used bare
// and travels as its number.
enum class Currency { NONE, TOKENS, GEMS };
enum class Tier : int32_t { Bronze = 0, Silver = 1, Gold = 2 };

}  // namespace

// Stands at global scope between two parts of the unnamed namespace, whose members remain visible
// here.
ENGINE_ENUM_NAMES(Currency, {Currency::NONE, "NONE"}, {Currency::TOKENS, "TOKENS"}, {Currency::GEMS, "GEMS"});

namespace {

using engine::NamedEnum;
using engine::ReadRecord;
using engine::WriteBody;
using engine::WriteFile;

struct Balance {
    std::optional<std::string> uid;
    int32_t tokens = 0;
    int64_t refillTime = 0;
    ENGINE_RECORD(Balance, uid, tokens, refillTime)
};

// Inherited fields are written first, giving the order uid, tokens, refillTime, active, ids.
struct Account : Balance {
    bool active = false;
    std::optional<std::vector<int32_t>> ids;
    ENGINE_RECORD_DERIVED(Account, Balance, active, ids)
};

struct Prize {
    int32_t amount = 0;
    // NONE is a valid, named value. It differs from the state that assigning {} gives, which is
    // invalid and is written as unset.
    NamedEnum<Currency> currency = Currency::NONE;
    std::map<std::string, std::string> labels;
    ENGINE_RECORD(Prize, amount, currency, labels)
};

// Defaults such as tokens 7, name "default" and counts {1, 2} let a test tell a field left alone
// from one that was reset to zero or emptied.
struct Sample {
    std::optional<std::string> uid;
    bool active = false;
    int32_t tokens = 7;
    int64_t refillTime = 0;
    float ratio = 0.0f;
    double weight = 0.0;
    std::string name = "default";
    Tier tier = Tier::Bronze;
    NamedEnum<Currency> currency = Currency::TOKENS;
    std::optional<Prize> prize;
    Prize fixedPrize;
    std::vector<int32_t> counts = {1, 2};
    std::vector<Prize> prizes;
    // Optional elements can hold a null in place; counts has plain elements, so a null in its
    // input is dropped.
    std::vector<std::optional<std::string>> notes;
    std::map<std::string, std::string> tags;
    ENGINE_RECORD(Sample, uid, active, tokens, refillTime, ratio, weight, name, tier, currency, prize, fixedPrize,
                  counts, prizes, notes, tags)
};

// Same wire shape under another name.
struct Renamed : Balance {
    ENGINE_RECORD_DERIVED(Renamed, Balance)
};

// A struct deriving from a record without declaring its own fields must not pass as one.
struct Undeclared : Balance {
    int32_t extra = 0;
};
static_assert(engine::IsRecord<Balance> && engine::IsRecord<Account>);
// If this passed as a record, the inherited declaration would cover just uid, tokens and
// refillTime, and extra would be lost without notice.
static_assert(!engine::IsRecord<Undeclared>);

struct ReadCase {
    const char* label;
    const char* text;
    std::function<void(Sample&)> expect;  // applied to a default Sample
    const char* warning;                  // expected in the log; "" for none
};

// GoogleTest finds this overload by argument-dependent lookup and shows the label in its output
// instead of the bytes of the struct.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.label; }

class RecordRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(RecordRead, OddInputKeepsDefaultsAndNamesTheField) {
    const auto& c = GetParam();
    engine::testing::LogCapture log;
    auto read = ReadRecord<Sample>(c.text);
    ASSERT_TRUE(read.has_value());
    Sample expected;
    c.expect(expected);
    // Comparing the written text checks all declared fields at once. WriteFile shows unset members
    // as null, so an unset uid differs from an empty one.
    EXPECT_EQ(WriteFile(*read), WriteFile(expected));
    // An empty warning demands a silent log. Otherwise one matching substring is enough, so an
    // input with several bad fields needs to list just one of them.
    if (*c.warning == '\0')
        EXPECT_TRUE(log.lines.empty()) << log.Joined();
    else
        EXPECT_NE(log.Joined().find(c.warning), std::string::npos) << log.Joined();
}

// For inputs that must change nothing: the expected Sample keeps its defaults.
auto Same = [](Sample&) {};

// Limits are tested from both sides: tokens takes 2147483647, but 2147483648 is refused and leaves
// the default 7. A null leaves the default without a warning, whereas a value of the wrong type
// leaves it with one. Warnings give the path to the field, with an index for list elements and
// empty braces for map entries.
INSTANTIATE_TEST_SUITE_P(
    RecordInputs, RecordRead,
    ::testing::Values(
        ReadCase{"empty object", "{}", Same, ""},
        ReadCase{"unknown keys ignored", R"({"zzz":1,"tokens":3,"deep":{"a":[1]}})", [](Sample& s) { s.tokens = 3; },
                 ""},
        ReadCase{"nulls leave defaults",
                 R"({"uid":null,"tokens":null,"prize":null,"fixedPrize":null,"counts":null,"currency":null})", Same,
                 ""},
        ReadCase{"empty text is a value", R"({"uid":"","name":""})",
                 [](Sample& s) {
                     // Moves uid from unset to set but empty, which the reader must keep apart
                     // from null.
                     s.uid = "";
                     s.name = "";
                 },
                 ""},
        ReadCase{"string into int", R"({"tokens":"3"})", Same, "Sample.tokens: expected integer, got string"},
        ReadCase{"number into bool", R"({"active":1})", Same, "Sample.active: expected boolean, got number"},
        ReadCase{"number into text", R"({"name":5})", Same, "Sample.name: expected string, got number"},
        ReadCase{"array into optional text", R"({"uid":[]})", Same, "Sample.uid: expected string, got array"},
        ReadCase{"int32 max", R"({"tokens":2147483647})", [](Sample& s) { s.tokens = 2147483647; }, ""},
        ReadCase{"int32 min", R"({"tokens":-2147483648})", [](Sample& s) { s.tokens = INT32_MIN; }, ""},
        ReadCase{"beyond int32", R"({"tokens":2147483648})", Same, "Sample.tokens: integer out of range"},
        ReadCase{"below int32", R"({"tokens":-2147483649})", Same, "Sample.tokens: integer out of range"},
        ReadCase{"64-bit time exact", R"({"refillTime":1735000000123})",
                 [](Sample& s) { s.refillTime = 1735000000123; }, ""},
        ReadCase{"int64 min", R"({"refillTime":-9223372036854775808})",
                 [](Sample& s) { s.refillTime = std::numeric_limits<int64_t>::min(); }, ""},
        ReadCase{"beyond int64", R"({"refillTime":9223372036854775808})", Same,
                 "Sample.refillTime: integer out of range"},
        ReadCase{"beyond uint64", R"({"refillTime":99999999999999999999})", Same,
                 "Sample.refillTime: integer out of range"},
        ReadCase{"huge exponent", R"({"refillTime":1e300})", Same, "Sample.refillTime: integer out of range"},
        ReadCase{"fraction into int", R"({"tokens":1.5})", Same, "Sample.tokens: expected integer, got fraction"},
        ReadCase{"whole number written as float", R"({"tokens":5.0,"refillTime":1e3})",
                 [](Sample& s) {
                     // Whole numbers count as integers however they are spelled: 5.0 gives 5 and
                     // 1e3 gives 1000.
                     s.tokens = 5;
                     s.refillTime = 1000;
                 },
                 ""},
        ReadCase{"float beyond float range", R"({"ratio":1e300})", Same, "Sample.ratio: number out of float range"},
        // Beyond double range: only that field is out of range, the rest of the text still reads.
        ReadCase{"beyond double range into int", R"({"refillTime":1e400,"tokens":3})",
                 [](Sample& s) { s.tokens = 3; }, "Sample.refillTime: integer out of range"},
        ReadCase{"beyond double range into float", R"({"ratio":-1e400,"name":"n"})",
                 [](Sample& s) { s.name = "n"; }, "Sample.ratio: number out of float range"},
        ReadCase{"beyond double range into double", R"({"weight":1.5e99999,"active":true})",
                 [](Sample& s) { s.active = true; }, "Sample.weight: number out of range"},
        ReadCase{"beyond double range into text", R"({"name":-2E+400})", Same,
                 "Sample.name: expected string, got number"},
        ReadCase{"beyond double range in a list", R"({"counts":[1,1e400,3],"notes":["1e400"]})",
                 [](Sample& s) {
                     // The refused 1e400 is skipped and the list closes up, but the warning keeps
                     // its input position, 1. In notes the same characters are quoted, so they
                     // stay text.
                     s.counts = {1, 3};
                     s.notes = {"1e400"};
                 },
                 "Sample.counts[1]: integer out of range"},
        ReadCase{"tiny numbers read as zero", R"({"weight":1e-400,"ratio":1e-400})", Same, ""},
        ReadCase{"nested record null stays unset", R"({"prize":null})", Same, ""},
        ReadCase{"nested record of wrong type", R"({"prize":5,"fixedPrize":"x"})", Same,
                 "Sample.prize: expected object, got number"},
        ReadCase{"nested field of wrong type keeps the element", R"({"prizes":[{"amount":"x"},{"amount":4}]})",
                 [](Sample& s) {
                     // An element that is an object stays even when its field is bad: element 0
                     // keeps the default amount 0, and 4 remains at index 1.
                     s.prizes.resize(2);
                     s.prizes[1].amount = 4;
                 },
                 "Sample.prizes[0].amount: expected integer, got string"},
        ReadCase{"wrong-typed list elements are skipped", R"({"counts":[1,"two",3,null,4.5]})",
                 [](Sample& s) { s.counts = {1, 3}; }, "Sample.counts[1]: expected integer, got string"},
        ReadCase{"null element of an optional list is kept", R"({"notes":["a",null,5]})",
                 [](Sample& s) { s.notes = {"a", std::nullopt}; }, "Sample.notes[2]: expected string, got number"},
        ReadCase{"list of wrong type keeps the old list", R"({"counts":{"a":1}})", Same,
                 "Sample.counts: expected array, got object"},
        ReadCase{"map entry of wrong type is skipped", R"({"tags":{"a":"x","b":1}})",
                 [](Sample& s) { s.tags = {{"a", "x"}}; }, "Sample.tags{}: expected string, got number"},
        ReadCase{"enum number without enumerator is kept", R"({"tier":7})",
                 [](Sample& s) { s.tier = static_cast<Tier>(7); }, ""},
        ReadCase{"enum by name of wrong type", R"({"currency":1})", Same,
                 "Sample.currency: expected enumeration name, got number"},
        ReadCase{"unknown enum name is a failure value", R"({"currency":"RUBIES"})",
                 [](Sample& s) { s.currency = {}; }, "Sample.currency: unknown enumeration name"}),
    [](const ::testing::TestParamInfo<ReadCase>& info) {
        // GoogleTest allows only letters, digits and underscores here, so "int32 max" becomes
        // int32_max. Labels must stay distinct after the replacement, because duplicate test names
        // are rejected.
        std::string name = info.param.label;
        // The cast to unsigned char is needed because isalnum is undefined for negative char
        // values other than EOF.
        for (auto& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(RecordReadText, NotAnObjectIsUnreadable) {
    engine::testing::LogCapture log;
    // Valid JSON of another kind is refused just like broken text. "{} {}" fails on what follows a
    // complete object, and the last text fails because the byte 0xff cannot occur in UTF-8.
    for (const char* text : {"", "garbage", "[1,2]", "\"text\"", "null", "42", "{\"tokens\":", "{} {}",
                             "{\"name\":\"\xff\"}"}) {
        EXPECT_FALSE(ReadRecord<Sample>(text).has_value()) << text;
    }
    Sample kept;
    kept.tokens = 9;
    // A refused ReadInto must leave the record as it was, so tokens stays 9.
    EXPECT_FALSE(engine::ReadInto(kept, nlohmann::json::array()));
    EXPECT_EQ(kept.tokens, 9);
}

TEST(RecordReadText, WarningsNeverCarryValues) {
    engine::testing::LogCapture log;
    // Map keys count as values too: the warning for tags shows empty braces instead of the key
    // secret-c.
    ReadRecord<Sample>(R"({"tokens":"secret-a","currency":"secret-b","tags":{"secret-c":7},"name":12345678})");
    // The count proves that all four bad fields were reported; the searches below would also pass
    // on an empty log.
    EXPECT_EQ(log.lines.size(), 4u) << log.Joined();
    EXPECT_EQ(log.Joined().find("secret"), std::string::npos) << log.Joined();
    EXPECT_EQ(log.Joined().find("12345678"), std::string::npos) << log.Joined();
}

TEST(RecordReadText, FloatReadsAsTheFloatNearestTheText) {
    struct Case {
        const char* text;
        float expected;
    };
    // Rounding to double and then to float would round twice. Both long texts become the double 1
    // + 2^-24, halfway between the floats 1 and 1 + 2^-23, and a tie goes to the even one, 1. The
    // first text lies just above the middle, so it must give the upper float. 16777217 is a true
    // tie between 16777216 and 16777218 and goes to 16777216.
    for (auto [text, expected] : {Case{"0.1", 0.1f}, Case{"0.3", 0.3f}, Case{"3.4028235e38", 3.4028235e38f},
                                  Case{"1.17549435e-38", 1.17549435e-38f},
                                  Case{"1e-45", std::numeric_limits<float>::denorm_min()}, Case{"16777217", 16777216.0f},
                                  Case{"-2.5", -2.5f},
                                  // Both land on the double midway between 1 and the next float;
                                  // only the text says which way to round.
                                  Case{"1.0000000596046447753906251", 0x1.000002p0f},
                                  Case{"1.0000000596046447753906249", 1.0f}}) {
        auto read = ReadRecord<Sample>(std::string(R"({"ratio":)") + text + "}");
        ASSERT_TRUE(read) << text;
        EXPECT_EQ(read->ratio, expected) << text;
    }
    Sample s;
    s.ratio = 0.1f;
    // The float must be written with its own shortest digits; widened to double first, it would
    // appear as 0.10000000149011612.
    EXPECT_NE(WriteBody(s).find(R"("ratio":0.1,)"), std::string::npos) << WriteBody(s);
}

TEST(RecordReadText, OnlyNumbersBeyondDoubleRangeReadAsInfinite) {
    // Equals 1e400 without an exponent, so neither the exponent nor the digit count alone can
    // decide the range. Followed by .5e-50 it is still about 1e350 and infinite, but placed after
    // "0.000" its zeros are mere fraction digits: 1e-4 times 1e-380 is 1e-384, which reads as
    // zero.
    const std::string huge = "1" + std::string(400, '0');
    struct Case {
        std::string text;
        std::optional<double> value;  // none: the text does not parse
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"[1e400]", inf},
        {"[-1E+400]", -inf},
        {"[" + huge + "]", inf},
        {"[" + huge + ".5e-50]", inf},
        {"[0.001e400]", inf},
        {"[0.000" + huge + "e-380]", 0.0},
        {"[1.7976931348623157e308]", 1.7976931348623157e308},
        {"[1.8e308]", inf},
        {"[1e-400]", 0.0},
        {"[0.0000000000e400]", 0.0},
        {"[01e400]", std::nullopt},  // not JSON, with or without the overflow
        {"[1e400 1]", std::nullopt},
    };
    for (const auto& c : cases) {
        auto parsed = engine::ParseJson(c.text);
        // Stops the test on a mismatch, since parsed is dereferenced below. The text is cut to 40
        // characters because some cases run past 400.
        ASSERT_EQ(parsed.has_value(), c.value.has_value()) << c.text.substr(0, 40);
        if (c.value) {
            EXPECT_EQ((*parsed)[0].get<double>(), *c.value) << c.text.substr(0, 40);
        }
    }
    // Each overflow is found among the numbers, past strings that look like numbers or hold quotes.
    auto mixed = engine::ParseJson(R"({"a\"1e400":[2,"1e400\\",-3e999,{"b":4.5}],"c":1e400,"d":7})");
    ASSERT_TRUE(mixed);
    // JSON has no infinity, so dump prints null for one. The nulls therefore mark the overflowing
    // numbers, while 2, 4.5, 7 and the quoted 1e400 come through unchanged.
    EXPECT_EQ(mixed->dump(), R"({"a\"1e400":[2,"1e400\\",null,{"b":4.5}],"c":null,"d":7})");
    // The sign survives: -3e999 becomes negative infinity, which the null in the dump cannot show.
    EXPECT_EQ((*mixed)["a\"1e400"][2].get<double>(), -inf);
}

TEST(RecordReadText, ReadIntoKeepsWhatTheReplyLeavesOut) {
    Sample s;
    s.uid = "u1";
    s.counts = {5};
    // Fields merge one by one into the existing record, so uid and counts, absent from the input,
    // keep the values set above.
    ASSERT_TRUE(engine::ReadInto(s, nlohmann::json::parse(R"({"tokens":3,"prize":{"amount":2}})")));
    EXPECT_EQ(s.uid, "u1");
    EXPECT_EQ(s.counts, std::vector<int32_t>{5});
    EXPECT_EQ(s.tokens, 3);
    ASSERT_TRUE(s.prize);
    EXPECT_EQ(s.prize->amount, 2);
    // prize was unset, so it is created with its defaults before amount is read into it.
    EXPECT_EQ(s.prize->currency, Currency::NONE);
}

TEST(RecordReadText, StringMapsReadOrSkipped) {
    const char* reply = R"({"tokens":1,"tags":{"b":"2","a":"1"},"fixedPrize":{"labels":{"k":"v"}}})";
    auto full = ReadRecord<Sample>(reply);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->tags, (std::map<std::string, std::string>{{"a", "1"}, {"b", "2"}}));
    EXPECT_EQ(full->fixedPrize.labels.size(), 1u);
    // The input lists b before a, but std::map sorts its keys, so the written order is a, b.
    EXPECT_NE(WriteBody(*full).find(R"("tags":{"a":"1","b":"2"})"), std::string::npos);

    // The option reaches nested records as well: labels inside fixedPrize is skipped along with
    // tags, while tokens is still read.
    auto lean = ReadRecord<Sample>(reply, {.readStringMaps = false});
    ASSERT_TRUE(lean);
    EXPECT_EQ(lean->tokens, 1);
    EXPECT_TRUE(lean->tags.empty());
    EXPECT_TRUE(lean->fixedPrize.labels.empty());

    // A second, map-less pass over an existing record leaves its maps alone.
    ASSERT_TRUE(engine::ReadInto(*full, nlohmann::json::parse(R"({"tags":{}})"), {.readStringMaps = false}));
    EXPECT_EQ(full->tags.size(), 2u);
}

TEST(RecordWrite, BodyLeavesUnsetOutFileWritesNullInDeclarationOrder) {
    Account a;
    // Just uid and ids can be unset. Zero and false in plain members are values, so even the body
    // includes them.
    EXPECT_EQ(WriteBody(a), R"({"tokens":0,"refillTime":0,"active":false})");
    EXPECT_EQ(WriteFile(a), R"({"uid":null,"tokens":0,"refillTime":0,"active":false,"ids":null})");

    a.uid = "";
    // An optional that holds an empty list is set and is written as [], not left out or null.
    a.ids = std::vector<int32_t>{};
    a.refillTime = 1735000000123;
    EXPECT_EQ(WriteBody(a), R"({"uid":"","tokens":0,"refillTime":1735000000123,"active":false,"ids":[]})");
    // The modes differ in unset members alone, and none is left here.
    EXPECT_EQ(WriteBody(a), WriteFile(a));
    // The name of the type does not reach the text, so records with the same fields are
    // interchangeable.
    EXPECT_EQ(WriteFile(Renamed{}), WriteFile(Balance{}));
}

TEST(RecordWrite, NestedUnsetMembersFollowTheMode) {
    Sample s;
    // Assigning {} makes the enum invalid, which the writers treat as unset although the member is
    // not an optional.
    s.currency = {};
    s.prizes.resize(1);
    // The mode must carry down into records inside a list, not just apply to the outermost one.
    s.prizes[0].currency = {};
    s.notes = {std::nullopt, "n"};
    auto body = nlohmann::json::parse(WriteBody(s));
    auto file = nlohmann::json::parse(WriteFile(s));
    EXPECT_FALSE(body.contains("currency"));
    EXPECT_FALSE(body.contains("uid"));
    EXPECT_FALSE(body["prizes"][0].contains("currency"));
    EXPECT_TRUE(file["currency"].is_null());
    EXPECT_TRUE(file["prizes"][0]["currency"].is_null());
    // A list keeps its positions: an unset element is null in both.
    EXPECT_EQ(body["notes"], nlohmann::json::parse(R"([null,"n"])"));
    EXPECT_EQ(file["notes"], body["notes"]);
}

TEST(RecordWrite, EnumsByNumberAndByName) {
    Sample s;
    s.tier = Tier::Gold;
    s.currency = Currency::GEMS;
    auto body = nlohmann::json::parse(WriteBody(s));
    EXPECT_EQ(body["tier"], 2);
    EXPECT_EQ(body["currency"], "GEMS");

    auto read = ReadRecord<Sample>(R"({"tier":1,"currency":"NONE"})");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->tier, Tier::Silver);
    // NONE must be found by its name and be valid; the invalid state would be written as unset.
    EXPECT_TRUE(read->currency.IsValid());
    EXPECT_EQ(read->currency, Currency::NONE);
}

TEST(RecordWrite, BothWritersRoundTrip) {
    Sample s;
    s.uid = "u-1";
    s.active = true;
    s.tokens = -12;
    s.refillTime = 1735000000123;
    s.ratio = 0.1f;
    s.weight = 2.5e-7;
    s.name = "héllo \"quoted\"";
    s.tier = Tier::Silver;
    s.currency = Currency::GEMS;
    s.prize = Prize{3, Currency::TOKENS, {{"x", "y"}}};
    s.fixedPrize.amount = 8;
    // Empties a list whose default is {1, 2}: the reader must let [] replace the default instead
    // of taking it for an absent field.
    s.counts = {};
    s.prizes = {Prize{1, Currency::GEMS, {}}, Prize{}};
    s.notes = {"a", std::nullopt};
    // The second entry checks that an empty key with an empty value survives.
    s.tags = {{"k", "v"}, {"", ""}};
    // The body can round-trip because nothing it would omit is unset; the unset note is a list
    // element and is written as null. An invalid currency would be left out and come back as the
    // default TOKENS.
    for (const auto& text : {WriteFile(s), WriteBody(s)}) {
        auto back = ReadRecord<Sample>(text);
        ASSERT_TRUE(back) << text;
        EXPECT_EQ(WriteFile(*back), WriteFile(s));
    }
}

TEST(RecordWrite, InvalidUtf8TextDoesNotThrow) {
    Sample s;
    // The byte 0xff is never valid UTF-8, and the JSON library's dump throws on it by default. The
    // writer must handle it otherwise and still produce text that the strict reader accepts.
    s.name = "bad \xff byte";
    std::string body;
    ASSERT_NO_THROW(body = WriteBody(s));
    EXPECT_TRUE(ReadRecord<Sample>(body));
}

}  // namespace
