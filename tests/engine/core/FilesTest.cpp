#include "engine/core/Files.h"

#include "engine/core/Errors.h"
#include "engine/core/Resources.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace Engine;
namespace fs = std::filesystem;

TEST(Files, ReplaceLeavesOnePrivateFile) {
    const TempFolder folder;
    const fs::path file = folder.Path / "new/file";
    const std::string large(100'000, '\0');

    Files::Replace(file, "old");
    Files::Replace(file, large);

    EXPECT_EQ(Files::Read(file), large);
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);

    EXPECT_THROW(Files::Replace(file.parent_path(), "a folder is in the way"), fs::filesystem_error);
    EXPECT_EQ(std::distance(fs::recursive_directory_iterator(folder.Path), {}), 2) << "no temporary file stays";
}

TEST(Files, KeepAsideNeverOverwrites) {
    const TempFolder folder;
    const fs::path file = folder.Path / "file";

    Files::Replace(file, "first");
    const fs::path first = Files::KeepAside(file);
    Files::Replace(file, "second");
    const fs::path second = Files::KeepAside(file);

    EXPECT_EQ(Files::Read(first), "first");
    EXPECT_EQ(Files::Read(second), "second");
    EXPECT_THROW(Files::Read(file), fs::filesystem_error);
}

TEST(Resources, AreFoundByNameButNeverOutsideTheAssets) {
    EXPECT_NE(Resources::ReadText("Configs/settings.yaml"), "");
    EXPECT_THROW(Resources::ReadText("Configs/absent.yaml"), fs::filesystem_error);
    for (const char* name : {"", "/etc/passwd", "../README.md", "Configs/../../README.md"}) {
        EXPECT_THROW(Resources::PathOf(name), ArgumentError) << name;
    }
}
