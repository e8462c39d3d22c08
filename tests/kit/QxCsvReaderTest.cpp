#include "kit/QxCsvReader.h"

#include "engine/core/Errors.h"

#include <boost/describe/enum.hpp>
#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StrEq;
using testing::ThrowsMessage;

namespace {

enum class Size : std::uint8_t { None, Small, Large };
BOOST_DESCRIBE_ENUM(Size, None, Small, Large)

using Rows = std::vector<std::vector<std::string>>;

QxCsvReader Read(std::string_view text) {
    QxCsvReader reader;
    reader.LoadWithDefaultSeperators(text);
    return reader;
}

Rows RowsOf(const QxCsvReader& reader) {
    Rows rows;
    for (const auto& row : reader.EnumRows(false)) {
        rows.emplace_back(row.data.begin(), row.data.end());
    }
    return rows;
}

/// The row outlives its reader.
QxCsvReader::CsvRow FirstDataRow(const std::string& text) {
    return Read(text).EnumDataRows().ToVector().at(0);
}

auto FailsWith(const char* message) {
    return ThrowsMessage<Engine::IndexOutOfRangeError>(StrEq(message));
}

} // namespace

TEST(QxCsvReader, SplitsOutsideQuotesAndTrims) {
    const std::pair<std::string_view, Rows> cases[] = {
        {"id;name\r\n2;\"b;c\"\r\n", {{"id", "name"}, {"2", "b;c"}}},
        {R"("x ""y"" z";"";"""")", {{R"(x "y" z)", "", "\""}}},
        {"\"a\nb\";c\nd", {{"a\nb", "c"}, {"d"}}},
        {"\n \u00A0\n;;\n", {{"", "", ""}}},
        {"\" a \";b\"c;d\"e", {{"a", "bc;de"}}},
        {"a;\"b;\nc", {{"a", "b;\nc"}}},
        {" \n", {}},
    };
    for (const auto& [text, rows] : cases) {
        EXPECT_EQ(RowsOf(Read(text)), rows) << text;
    }

    QxCsvReader reader;
    reader.Load('|', U'§', '\'', "a§'b|c'|d;e");
    EXPECT_EQ(RowsOf(reader), (Rows{{"a", "b|c"}, {"d;e"}}));
}

TEST(QxCsvReader, LooksFieldsUpByRowAndColumn) {
    QxCsvReader reader = Read("a;b;a\n1;2;3\n4");
    EXPECT_EQ(reader.GetField(1, 1), "b");
    EXPECT_EQ(reader.GetField("a", 2), "3");
    EXPECT_EQ(reader.CountDataRows(), 2);
    EXPECT_THAT([&] { reader.GetField(9, 4); }, FailsWith("invalid row: 4"));
    EXPECT_THAT([&] { reader.GetField(0, 0); }, FailsWith("invalid row: 0"));
    EXPECT_THAT([&] { reader.GetField(1, 3); }, FailsWith("invalid column: 1"));
    EXPECT_THAT([&] { reader.GetField(-1, 3); }, FailsWith("invalid column: -1"));

    reader.LoadWithDefaultSeperators("");
    EXPECT_EQ(reader.CountDataRows(), 0);
    EXPECT_THAT(reader.EnumDataRows().ToVector(), IsEmpty());
    EXPECT_THAT([&] { reader.ColumnHeader("a"); }, FailsWith("invalid column name: a"));
}

TEST(QxCsvReader, ConvertsAFieldOrFallsBackToZero) {
    const struct {
        std::string Text;
        int Int;
        float Float;
        Size Enum;
        bool Bool;
    } cases[] = {
        {"1", 1, 1, Size::Small, true},
        {"+2", 2, 2, Size::Large, false},
        {"-255", -255, -255, Size::None, false},
        {"-1,234.5e1", 0, -12345, Size::None, false},
        {"3000000000", 0, 3e9f, Size::None, false},
        {"Large", 0, 0, Size::Large, false},
        {"YES", 0, 0, Size::None, true},
        {"True", 0, 0, Size::None, true},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.Text);
        const auto row = FirstDataRow("v\n" + expected.Text);
        EXPECT_EQ(row.GetInt("v"), expected.Int);
        EXPECT_EQ(row.GetFloat("v"), expected.Float);
        EXPECT_EQ(row.GetEnum<Size>("v"), expected.Enum);
        EXPECT_EQ(row.GetBool("v"), expected.Bool);
    }
    for (const std::string unreadable : {"2x", "+-2", "-", "nan", "1.2,3", ",1", "1e99", "large"}) {
        const auto row = FirstDataRow("v\n" + unreadable);
        EXPECT_TRUE(row.GetInt("v") == 0 && row.GetFloat("v") == 0 && row.GetEnum<Size>("v") == Size::None)
            << unreadable;
    }
}

TEST(QxCsvReader, OnlySomeGettersForgiveAMissingField) {
    const auto row = FirstDataRow("blank;name;short\n;x");
    for (const char* column : {"short", "unknown"}) {
        EXPECT_TRUE(row.IsEmpty(column));
        EXPECT_EQ(row.GetInt(column), 0);
        EXPECT_THROW(row.GetBool(column), Engine::IndexOutOfRangeError);
    }
    EXPECT_EQ(row.GetFirstNonEmptyString({"unknown", "blank", "name", "short"}), "x");
    EXPECT_EQ(row.GetFirstNonEmptyString({"blank"}), "");
    EXPECT_THROW(row.GetFirstNonEmptyString({"short", "name"}), Engine::IndexOutOfRangeError);
}

TEST(QxCsvReader, DescribesARowByItsNumberAndFirstCharacters) {
    std::vector<std::string> infos;
    for (const auto& row : Read("header\nalpha;beta\na\näöü😀😀😀😀").EnumDataRows()) {
        infos.push_back(row.GetLineInfo());
    }
    EXPECT_THAT(infos, ElementsAre("csv line 0: alpha, bet...", "csv line 1: a...", "csv line 2: äöü😀😀😀..."));
}
