#include "kit/QxListExtension.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using QxListExtension::ContentToString;

TEST(QxListExtension, ListsEveryItemAndTellsEmptyFromAbsent) {
    const std::vector numbers{1, 2};
    EXPECT_EQ(ContentToString(&numbers), "[1, 2, ]");
    EXPECT_EQ(ContentToString(std::vector<int>()), "[]");
    EXPECT_EQ(ContentToString(std::optional<std::vector<int>>()), "NULL");
    EXPECT_THROW(ContentToString(std::vector<int*>{nullptr}), Engine::MissingArgumentError);
}
