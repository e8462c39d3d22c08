/*
 * Checks how YAML text is converted into records, lists, optionals and shared pointers. The reader
 * matches keys to the field names that the BOOST_DESCRIBE_STRUCT lines register, so a field has to
 * be listed there to be filled. Most tests go through ProblemOf, which writes the text to a file,
 * applies it to the caller's record and turns a thrown error into a string to compare.
 */
#include "config/YamlReader.h"

#include "engine/core/Files.h"
#include "support/TempFolder.h"

#include <boost/describe/class.hpp>
#include <gtest/gtest.h>

#include <cstring>
#include <optional>

namespace {

struct Step {
    std::string template_;
};
BOOST_DESCRIBE_STRUCT(Step, (), (template_))

struct Values {
    bool Flag = false;
    int Count = 0;
    float Scale = 0;
    Engine::Color Tint;
};
BOOST_DESCRIBE_STRUCT(Values, (), (Flag, Count, Scale, Tint))

/// The problem that reading `text` into `record` reports, after the file and line; empty if there is none.
template <class Record>
std::string ProblemOf(const std::string& text, Record& record) {
    const TempFolder folder;
    Engine::Files::Replace(folder.Path / "values.yaml", text);
    try {
        YamlReader::Apply(folder.Path / "values.yaml", record);
        return "";
    } catch (const std::runtime_error& error) {
        const std::string message = error.what();
        const std::string place = (folder.Path / "values.yaml:1: ").string();
        return message.starts_with(place) ? message.substr(place.size()) : message;
    }
}

} // namespace

TEST(YamlReader, AKeyMayBeAReservedWord) {
    const TempFolder folder;
    // The key has no underscore although the field does, since template cannot be a C++ member
    // name.
    Engine::Files::Replace(folder.Path / "step.yaml", "template: textbox\n");
    Step step;

    YamlReader::Apply(folder.Path / "step.yaml", step);

    EXPECT_EQ(step.template_, "textbox");
}

TEST(YamlReader, AListReplacesTheOneBefore) {
    const TempFolder folder;
    Engine::Files::Replace(folder.Path / "names.yaml", "- b\n- c\n");
    std::vector<std::string> names{"a"};

    YamlReader::Apply(folder.Path / "names.yaml", names);
    EXPECT_EQ(names, (std::vector<std::string>{"b", "c"}));

    // Keys with values where a list is expected are an error, not a list of one.
    Engine::Files::Replace(folder.Path / "names.yaml", "b: c\n");
    EXPECT_THROW(YamlReader::Apply(folder.Path / "names.yaml", names), std::runtime_error);
}

TEST(YamlReader, ReadsColoursOfThreeFourSixOrEightDigitsWithOrWithoutTheHash) {
    // Short forms double each digit: f80 becomes ff, 88, 00, hence 1, 0x88 / 255 and 0. A fourth
    // digit or pair is the alpha.
    const std::pair<const char*, Engine::Color> cases[] = {
        {"\"#f80\"", {1, 0x88 / 255.0f, 0}},
        {"f80", {1, 0x88 / 255.0f, 0}},
        {"\"#f808\"", {1, 0x88 / 255.0f, 0, 0x88 / 255.0f}},
        {"\"#5FD3A0\"", {0x5F / 255.0f, 0xD3 / 255.0f, 0xA0 / 255.0f}},
        {"5fd3a080", {0x5F / 255.0f, 0xD3 / 255.0f, 0xA0 / 255.0f, 0x80 / 255.0f}},
    };
    for (const auto& [text, expected] : cases) {
        Values values;
        EXPECT_EQ(ProblemOf(std::string("Tint: ") + text + "\n", values), "") << text;
        EXPECT_EQ(values.Tint, expected) << text;
    }
    for (const char* text : {"\"#12\"", "red", "\"#12345\"", "\"#ggg\"", "\"\""}) {
        Values values;
        // The message quotes the value as YAML delivers it, so the quotation marks are cut off: of
        // the five characters in "#12" with its quotes, the middle three remain. The word red has
        // none to cut.
        const std::string unquoted = std::string(text) == "red" ? "red" : std::string(text + 1, std::strlen(text) - 2);
        EXPECT_EQ(ProblemOf(std::string("Tint: ") + text + "\n", values), "expected parsable color string " + unquoted);
    }
}

TEST(YamlReader, ReadsSwitchesAndNumbersWhole) {
    Values values;
    EXPECT_EQ(ProblemOf("Flag: True\nCount: -12\nScale: 0.25\n", values), "");
    EXPECT_TRUE(values.Flag);
    EXPECT_EQ(values.Count, -12);
    EXPECT_EQ(values.Scale, 0.25f);

    // In order: a word that is not accepted as a switch, trailing letters after a number, a value
    // beyond the range of int, a number that is not finite, and one beyond the largest float,
    // about 3.4e38.
    for (const char* text :
         {"Flag: yes\n", "Count: 12abc\n", "Count: 99999999999\n", "Scale: .nan\n", "Scale: 1e99\n"}) {
        EXPECT_NE(ProblemOf(text, values), "") << text;
    }
}

TEST(YamlReader, FillsAnOptionalOrSharedRecordWithoutChangingWhatOthersHold) {
    const auto before = std::make_shared<Step>(Step{"old"});
    std::vector<std::shared_ptr<Step>> list;
    EXPECT_EQ(ProblemOf("- template: a\n- {}\n", list), "");
    // Stops the test here on a wrong size, since the lines below index the list.
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0]->template_, "a");
    // An empty entry still yields a record with default values, not a null pointer.
    EXPECT_EQ(list[1]->template_, "");

    // Both pointers share one record at first. The reader has to put a changed copy into the
    // pointer it was given, or the other holder would see "new" as well.
    std::shared_ptr<Step> shared = before;
    EXPECT_EQ(ProblemOf("template: new\n", shared), "");
    EXPECT_EQ(shared->template_, "new");
    EXPECT_EQ(before->template_, "old");

    // Starts out empty, so the reader must create the record before filling it.
    std::optional<Step> optional;
    EXPECT_EQ(ProblemOf("template: set\n", optional), "");
    EXPECT_EQ(optional->template_, "set");
}
