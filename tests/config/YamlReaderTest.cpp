#include "config/YamlReader.h"

#include "engine/core/Files.h"
#include "support/TempFolder.h"

#include <boost/describe/class.hpp>
#include <gtest/gtest.h>

namespace {

struct Step {
    std::string template_;
};
BOOST_DESCRIBE_STRUCT(Step, (), (template_))

} // namespace

TEST(YamlReader, AKeyMayBeAReservedWord) {
    const TempFolder folder;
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

    Engine::Files::Replace(folder.Path / "names.yaml", "b: c\n");
    EXPECT_THROW(YamlReader::Apply(folder.Path / "names.yaml", names), std::runtime_error);
}
