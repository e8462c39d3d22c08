/*
 * Pins down how JSON is written and read, by comparing exact texts, exact doubles and the errors
 * for bad input.
 */
#include "server/standin/Json.h"

#include <gmock/gmock.h>

using namespace StandIn;

TEST(JsonTest, WritesNumbersAndTextAsTheWireDoes) {
    const struct {
        Json Value;
        std::string Text;
    } cases[] = {
        {JsonArray{1.0, 0.1, 1798306088590.0, 9007199254740992.0, 1e21, 1e-7},
         "[1,0.1,1798306088590,9007199254740992,1e+21,1e-7]"},
        {Json("<&>\"\\/\n\x01\xc3\xa9\xff"), R"("\u003c\u0026\u003e\"\\/\n\u0001é\ufffd")"},
        {JsonObject{{"z", 1}, {"a", JsonObject{}}, {"M", JsonArray{}}}, R"({"M":[],"a":{},"z":1})"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(WriteJson(value), text);
    }
    // JSON has no form for a value that is not a number.
    EXPECT_THROW(WriteJson(Json(std::nan(""))), std::runtime_error);
}

TEST(JsonTest, ReadsOneValueAndRefusesTheRest) {
    EXPECT_EQ(WriteJson(ParseJson(R"( {"b":[1,null,3],"s":"\ud83d\ude00"} )")), R"({"b":[1,null,3],"s":"😀"})");
    // An unquoted id starts like a number but goes on, and a second value is refused too. Unlike
    // the writer, the reader does not replace a bad byte.
    for (const char* bad : {"", "3f2504e0-4f89-41d3-9a0c-0305e82c3301", "{} {}", "nope", "\"\xff\""}) {
        EXPECT_THROW(ParseJson(bad), std::runtime_error) << bad;
    }
}

TEST(JsonTest, ReadsNumbersRoundedOnceAndRefusesThoseBeyondADouble) {
    // 9007199254740993 lies halfway between two doubles and goes to the even one. A zero stays
    // zero whatever its exponent, and 1e-400 is too small and becomes 0.
    const struct {
        const char* Text;
        double Value;
    } cases[] = {
        {"0.1", 0.1},
        {"9007199254740993", 9007199254740992.0},
        {"2.2250738585072011e-308", 2.2250738585072011e-308},
        {"0e222", 0},
        {"-0e30", 0},
        {"0e999999999", 0},
        {"-0.00E+99999999999", 0},
        {"1e-400", 0},
        {"-1.5E+3", -1500},
        {"1.7976931348623157e308", 1.7976931348623157e308},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(*ParseJson(text).Number(), value) << text;
    }
    // In the last text the exponent alone would fit; only together with the digits is it too big.
    for (const char* big : {"1.9e308", "-1e400", "[1, 10000000000000000000e300]"}) {
        EXPECT_THAT([&] { ParseJson(big); },
                    testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr("Number too big")))
            << big;
    }
}
