/*
 * Holds the JSON writer and reader to exact texts, using small records described with
 * Boost.Describe. The describe macros tell the serializer which members exist, and their order is
 * the order of the keys. Some tests compare written text, some read text back or expect a refusal
 * with a certain reason, and others follow shared pointers, which become $id and $ref. The two
 * copy functions have to keep the same sharing as the text.
 */
#include "backend/StringSerializationAPI.h"

#include "backend/ObjectCopier.h"
#include "backend/Session.h"

#include <boost/describe/enum.hpp>
#include <gmock/gmock.h>

#include <cmath>

using namespace std::string_literals;
using StringSerializationAPI::Copy;
using StringSerializationAPI::Deserialize;
using StringSerializationAPI::Serialize;
using testing::HasSubstr;
using testing::ThrowsMessage;
using Tovaro::Player;

namespace {

// The order matters, as the tests use the values 0 to 4: a list of names is combined bit by bit,
// so Red,Green is 1 | 2 = 3, which is Yellow, while Red,Blue is 1 | 4 = 5, which no enumerator
// has.
enum class Light { Off, Red, Green, Yellow, Blue };
BOOST_DESCRIBE_ENUM(Light, Off, Red, Green, Yellow, Blue)

struct Point {
    // Marks a record that is left out of the numbering of shared records, which is why the corner
    // of a table takes no number.
    static constexpr bool IsValueType = true;
    int x = 0;
};
BOOST_DESCRIBE_STRUCT(Point, (), (x))

struct Sample {
    bool flag = false;
    // Not zero, so that a count which was never read can be told from one read as 0.
    int count = 7;
    std::int64_t big = 0;
    float real = 0;
    std::string text;
    std::optional<std::string> maybe;
    Light light = Light::Off;
    Point point;
    std::vector<bool> flags;
    std::optional<std::array<int, 2>> pair;
    std::map<std::string, std::string> values;
};
BOOST_DESCRIBE_STRUCT(Sample, (), (flag, count, big, real, text, maybe, light, point, flags, pair, values))

struct Table {
    Point corner;
    // Holds its players by value, unlike seats, so an entry here can never be a reference to a
    // shared record.
    Json::Array<Player> guests;
    std::vector<std::shared_ptr<Player>> seats;
    std::shared_ptr<Player> dealer;
    // Lets a table contain a table, which the test of a reference to an unfinished record needs.
    std::shared_ptr<Table> next;
};
BOOST_DESCRIBE_STRUCT(Table, (), (corner, guests, seats, dealer, next))

Table TableWithSharedPlayers() {
    const auto a = std::make_shared<Player>(Player{"a"});
    const auto b = std::make_shared<Player>(Player{"b"});
    // The fourth seat equals a but is another object, while the fifth is b itself. Only the same
    // object may become a reference, not an equal one.
    return {.guests = {Player{}}, .seats = {a, b, nullptr, std::make_shared<Player>(*a), b}, .dealer = a};
}

template <class T>
void ExpectRefused(const std::string& text, const char* reason) {
    // The call sits in a lambda so that the matcher can catch what it throws. The message shows 80
    // characters at most because one of the texts is a million long.
    EXPECT_THAT([&] { Deserialize<T>(text); }, ThrowsMessage<std::runtime_error>(HasSubstr(reason)))
        << text.substr(0, 80);
}

} // namespace

TEST(Json, EveryKindOfFieldIsWrittenInOrderAndReadBack) {
    const Sample sample{true, -3, INT64_MIN, 0.1f, "t", {}, Light::Green, {4}, {true, false}, {{1, 2}}, {{"k\"", "v"}}};
    const std::string text =
        R"({"flag":true,"count":-3,"big":-9223372036854775808,"real":0.1,"text":"t","maybe":null,)"
        R"("light":"Green","point":{"x":4},"flags":[true,false],"pair":[1,2],"values":{"k\"":"v"}})";

    EXPECT_EQ(Serialize(sample), text);
    // Compares texts a second time, as Sample has no equality operator.
    EXPECT_EQ(Serialize(Deserialize<Sample>(text)), text);
    EXPECT_EQ(Serialize(Tovaro::Session{"s", {"u", "ann", {"p"}}}),
              R"({"Id":"s","Me":{"Id":"u","Name":"ann","Player":{"Id":"p","Name":null}}})");
}

TEST(Json, RealsAreWrittenInTheGeneralForm) {
    // A float keeps seven significant digits, so 16777216 becomes 16777220. Whole values get a .0,
    // minus zero loses its sign, and 0.00001 and 1e15 are written with an exponent while 0.0001 is
    // not.
    EXPECT_EQ(Serialize(std::vector{350.0f, 290.23053f, -0.0f, 16777216.0f, 0.0001f, 0.00001f, 1e15f}),
              "[350.0,290.2305,0.0,16777220.0,0.0001,1E-05,1E+15]");
    // A double gets as many digits as it takes to read the same value back: one for 0.1, seventeen
    // for the sum.
    EXPECT_EQ(Serialize(std::vector{0.1, 0.1 + 0.2}), "[0.1,0.30000000000000004]");
    // JSON has no form for NaN or infinity, so writing throws instead of producing text that no
    // reader takes.
    EXPECT_THROW(Serialize(std::nanf("")), std::runtime_error);
    EXPECT_THROW(Serialize(HUGE_VAL), std::runtime_error);
}

TEST(Json, StringsHaveTheirOwnEscapes) {
    // The s suffix is needed because of the zero character inside, at which a plain literal would
    // end.
    const std::string raw = "\"\\\0\a\b\t\n\f\r\x01\x7f/é😀"s;
    const std::string text = R"("\"\\\0\a\b\t\n\f\r)"
                             "\x01\x7f"
                             R"(/\u00e9\ud83d\ude00")";

    EXPECT_EQ(Serialize(raw), text);
    EXPECT_EQ(Deserialize<std::string>(text), raw);
    // Reading takes more than writing produces: an escaped slash, uppercase hex digits and plain
    // UTF-8. The last part is an escaped backslash followed by the digit 0, not the escape for a
    // zero character.
    EXPECT_EQ(Deserialize<std::string>(R"("\/\u00E9é\\0")"), "/éé\\0");
    // A byte that is not valid UTF-8 turns into the replacement character.
    EXPECT_EQ(Serialize("\xff"s), R"("\ufffd")");
}

TEST(Json, SharedRecordsAreNumberedAmongRecordsAndListsOnly) {
    // The table is 0, the guest 1 and the list of seats 2; the corner and the array of guests do not count.
    const std::string text = R"({"corner":{"x":0},"guests":[{"Id":null,"Name":null}],"seats":[)"
                             R"({"Id":"a","Name":null,"$id":"3"},{"Id":"b","Name":null,"$id":"4"},null,)"
                             R"({"Id":"a","Name":null},{"$ref":"4"}],"dealer":{"$ref":"3"},"next":null})";
    // The first two seats are 3 and 4 and carry an $id because a later place refers to them. The
    // equal copy of a is written in full and without one, as nothing points back to it.
    EXPECT_EQ(Serialize(TableWithSharedPlayers()), text);
}

TEST(Json, DeepCopiesKeepTheSharingWithinThem) {
    const Table source = TableWithSharedPlayers();
    // Putting the copies into the list copies only their pointers, so the comparisons of addresses
    // below still hold.
    for (const Table& copy : {Copy(source), ObjectCopier::Clone(source)}) {
        EXPECT_EQ(Serialize(copy), Serialize(source));
        EXPECT_EQ(copy.dealer, copy.seats[0]);
        EXPECT_NE(copy.dealer, source.dealer);
    }
}

TEST(Json, ThePrettyFormHasALineForEachEntry) {
    // The name is made of characters that shape JSON, which must not cause line breaks inside a
    // string.
    const Table table{.seats = {std::make_shared<Player>(Player{"{\",:[\\"})}};
    EXPECT_EQ(Serialize(table, true), R"({
    "corner": {
        "x": 0
    },
    "guests": [],
    "seats": [
        {
            "Id": "{\",:[\\",
            "Name": null
        }
    ],
    "dealer": null,
    "next": null
})");
}

TEST(Json, ReadingForgivesWhatIsHarmless) {
    const auto sample = Deserialize<Sample>("{\n\t"
                                            R"("real": 2, "$type": "Table", "Count": 1, "other": [{"count": 2}],)"
                                            R"("text": null, "flags": {}, "big": 1.5e3, "light": 4 })");
    // Keys are matched by exact case and at their own level only, so neither Count nor the count
    // inside other reaches the field, which stays 7. A null text and an object in place of the
    // list leave their defaults, 1.5e3 is accepted for an integer because it is whole, and 4 is
    // the value of Blue.
    EXPECT_EQ(Serialize(sample), Serialize(Sample{.big = 1500, .real = 2, .light = Light::Blue}));
    EXPECT_EQ(Deserialize<Light>(R"("Red,Green")"), Light::Yellow);
    EXPECT_FALSE(Deserialize<std::optional<Sample>>("null"));

    // Zero, however large its exponent; the text that looks alike stays as it is.
    const auto zeros = Deserialize<Sample>(R"({"real": 0e999999999, "big": -0.0E+99999999999, "text": "0e999"})");
    EXPECT_EQ(zeros.real, 0);
    EXPECT_EQ(zeros.big, 0);
    EXPECT_EQ(zeros.text, "0e999");
}

TEST(Json, ReadingRefusesWhatDoesNotFit) {
    // Each text comes with a part of the message it must cause. The numbers sit just past a limit:
    // 2147483648 is one more than an int holds, 9223372036854775808 one more than 64 bits hold,
    // and 1e39 is above the largest float. The million brackets must meet a limit on nesting
    // before recursion uses up the stack.
    const std::pair<std::string, const char*> cases[] = {
        {"", "Invalid JSON"},
        {"{} x", "Invalid JSON"},
        {"{}\0x"s, "Invalid JSON"},
        {R"({"text":"\)", "Invalid JSON"},
        {R"({"text":"\q"})", R"(Invalid escape sequence \q)"},
        {std::string(1'000'000, '['), "nested"},
        {"null", "must be an object"},
        {R"({"flag":1})", R"("flag" must be true or false)"},
        {R"({"count":"1"})", "must be a number"},
        {R"({"count":null})", "must be a number"},
        {R"({"count":2147483648})", "whole number"},
        {R"({"count":1.5})", "whole number"},
        {R"({"big":9223372036854775808})", "whole number"},
        {R"({"real":1e39})", "out of range"},
        {R"({"text":1})", "must be a string"},
        {R"({"light":"red"})", "Cannot find enum name red on type "},
        {R"({"light":5})", "no value of"},
        {R"({"light":"Red,Blue"})", "no value of"},
        {R"({"flags":{"0":true}})", "must be an array"},
        {R"({"pair":[1,2,3]})", "must have 2 entries"},
    };
    for (const auto& [text, reason] : cases) {
        ExpectRefused<Sample>(text, reason);
    }
}

TEST(Json, AReferenceMustNameACompleteRecordOfItsType) {
    // The four cases differ in why the reference fails: nothing has the number 1, number 1 is a
    // player where a table is wanted, number 1 is the table still being read, and the entry is
    // held by value and cannot share an object.
    ExpectRefused<Table>(R"({"dealer":{"$ref":"1"}})", "names no earlier");
    ExpectRefused<Table>(R"({"dealer":{"$id":"1"},"next":{"$ref":"1"}})", "names no earlier");
    ExpectRefused<Table>(R"({"next":{"$id":"1","next":{"$ref":"1"}}})", "names no earlier");
    ExpectRefused<Table>(R"({"guests":[{"$id":"1"},{"$ref":"1"}]})", "cannot be a reference");
}
