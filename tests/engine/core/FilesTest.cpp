/*
 * Exercises the file helpers on real files in temporary folders: replacing a file, setting an
 * unreadable one aside, clearing up after an interrupted write, and locking. These tests inspect
 * the folder itself afterwards, because stray or missing files matter as much as the contents. The
 * last test checks that assets are found by relative name and that names leading outside are
 * refused.
 */
#include "engine/core/Files.h"

#include "engine/core/Errors.h"
#include "engine/core/Resources.h"
#include "support/TempFolder.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

using namespace Engine;
namespace fs = std::filesystem;
using testing::UnorderedElementsAre;
using testing::UnorderedElementsAreArray;

TEST(Files, ReplaceLeavesOnePrivateFile) {
    const TempFolder folder;
    // The folder "new" does not exist yet, so the first replace has to create it.
    const fs::path file = folder.Path / "new/file";
    // Zero bytes would end a C string at once, so this also shows that the contents are written by
    // their length.
    const std::string large(100'000, '\0');

    Files::Replace(file, "old");
    Files::Replace(file, large);

    EXPECT_EQ(Files::Read(file), large);
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);

    EXPECT_THROW(Files::Replace(file.parent_path(), "a folder is in the way"), fs::filesystem_error);
    // The two entries are the folder "new" and the file in it. A temporary file left by the failed
    // replace would make three.
    EXPECT_EQ(std::distance(fs::recursive_directory_iterator(folder.Path), {}), 2) << "no temporary file stays";
}

TEST(Files, KeepAsideNeverOverwritesAndKeepsTheLatestFew) {
    const TempFolder folder;
    const fs::path file = folder.Path / "file";

    for (const char* contents : {"1", "2", "3", "4", "5"}) {
        Files::Replace(file, contents);
        // The numbers keep rising although older copies are dropped: the fifth is named 5 while
        // just three remain.
        EXPECT_EQ(Files::KeepAside(file).filename(), fmt::format("file.unreadable-{}", contents));
    }

    // The file has been moved, not copied, so nothing is left under its own name.
    EXPECT_THROW(Files::Read(file), fs::filesystem_error);
    std::vector<std::string> kept;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path)) {
        kept.push_back(entry.path().filename().string() + "=" + Files::Read(entry.path()));
    }
    EXPECT_THAT(kept, UnorderedElementsAre("file.unreadable-3=3", "file.unreadable-4=4", "file.unreadable-5=5"));
}

TEST(Files, LeftoversOfAnInterruptedReplaceAreRemovedAndNothingElse) {
    const TempFolder folder;
    const fs::path file = folder.Path / "db.json";
    // A leftover is the file's name, a dot and six letters or digits. The last three names each
    // miss that by one thing: five characters, no dot, or a hyphen.
    const std::vector<std::string> others{"db.json",       "db.json.lock",  "db.json.unreadable-1",
                                          "db.json.Ab12C", "db.jsonAb12Cd", "db.json.Ab-2Cd"};
    for (const std::string& name : others) {
        Files::Replace(folder.Path / name, "kept");
    }
    Files::Replace(folder.Path / "db.json.Ab12Cd", "half");

    Files::RemoveLeftovers(file);

    std::vector<std::string> left;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path)) {
        left.push_back(entry.path().filename().string());
    }
    EXPECT_THAT(left, UnorderedElementsAreArray(others));
}

TEST(Files, ALockIsHeldAgainstEveryOtherHolder) {
    const TempFolder folder;
    const fs::path file = folder.Path / "new/db.json";
    std::atomic<bool> taken = false;
    // An optional lets the lock be released in the middle of the test.
    std::optional<Files::Lock> held(file);

    std::thread other([&] {
        const Files::Lock lock(file);
        taken = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(taken) << "taken while held";
    // Must come before the join, because the other thread cannot finish until it gets the lock.
    held.reset();
    other.join();
    EXPECT_TRUE(taken);
    // The lock file stays after both holders have let go.
    EXPECT_TRUE(fs::exists(folder.Path / "new/db.json.lock"));
}

TEST(Resources, AreFoundByNameButNeverOutsideTheAssets) {
    EXPECT_NE(Resources::ReadText("Configs/settings.yaml"), "");
    EXPECT_THROW(Resources::ReadText("Configs/absent.yaml"), fs::filesystem_error);
    // An empty name, an absolute path, a climb straight out, and one that first enters a real
    // folder. They raise ArgumentError, unlike an absent asset inside the folder, which raises a
    // filesystem error.
    for (const char* name : {"", "/etc/passwd", "../README.md", "Configs/../../README.md"}) {
        EXPECT_THROW(Resources::PathOf(name), ArgumentError) << name;
    }
}
