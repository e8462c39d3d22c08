/*
 * Exercises stored preferences through whole lifetimes of a `Runtime`: changes are made in memory,
 * reach the file on `Save` or when the `Runtime` ends, and are read back by the next `Runtime` on
 * the same folder. Damaged files and a second writer on the folder are played by `Files::Replace`.
 * Each test makes its own `TempFolder` before its `Runtime`, so the folder is still there for the
 * write at the end.
 */
#include "engine/core/Preferences.h"

#include "engine/core/Files.h"
#include "engine/core/Runtime.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>

using namespace Engine;
using testing::HasSubstr;
using testing::SizeIs;
namespace fs = std::filesystem;

TEST(Preferences, AreWrittenOnSaveAndAtExitForTheOwnerAlone) {
    const TempFolder folder;
    const fs::path file = folder.Path / "data/preferences.json";
    // The explicit length keeps the zero byte inside the string: six bytes of `"line"`, a line
    // break, the zero and two bytes of é make 10.
    const std::string awkward("\"line\"\n\0é", 10);
    {
        const Runtime runtime({.PersistentDataPath = file.parent_path()});
        Preferences::SetString("token", awkward);
        Preferences::SetInt("gone", 1);
        // Setting a value does not touch the disk, not even to create the missing `data` folder.
        EXPECT_FALSE(fs::exists(file));
        Preferences::Save();
        EXPECT_THAT(Files::Read(file), HasSubstr("gone"));
        EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);

        // Both changes come after the last `Save`, so only the end of the `Runtime` can bring them
        // into the file.
        Preferences::DeleteKey("gone");
        Preferences::SetInt("count", -7);
    }
    const Runtime runtime({.PersistentDataPath = file.parent_path()});
    EXPECT_EQ(Preferences::GetString("token"), awkward);
    EXPECT_EQ(Preferences::GetInt("count"), -7);
    // A key that holds a value of another type gives the fallback instead of failing.
    EXPECT_EQ(Preferences::GetInt("token", 3), 3);
    EXPECT_FALSE(Preferences::HasKey("gone"));
}

TEST(Preferences, AnUnreadableFileIsKeptAsideAndTheProgramStarts) {
    // An empty file, one cut short, one with a value that is a list, and a million nested
    // brackets, which would exhaust the stack of a parser that recurses once per bracket.
    for (const std::string& damaged :
         {std::string(), std::string("{\"a\": 1"), std::string("{\"a\": 1, \"b\": []}"), std::string(1'000'000, '[')}) {
        const TempFolder folder;
        LogCapture log;
        Files::Replace(folder.Path / "preferences.json", damaged);
        {
            const Runtime runtime({.PersistentDataPath = folder.Path});
            // Nothing is taken from a damaged file, not even the well-formed `"a": 1` beside the
            // list.
            EXPECT_FALSE(Preferences::HasKey("a"));
            Preferences::SetInt("fresh", 1);
        }
        EXPECT_THAT(log.Take(LogType::Error), SizeIs(1));
        // The copy set aside holds the damaged bytes unchanged, while new values go to a fresh
        // file under the usual name.
        EXPECT_EQ(Files::Read(folder.Path / "preferences.json.unreadable-1"), damaged);
        EXPECT_THAT(Files::Read(folder.Path / "preferences.json"), HasSubstr("fresh"));
    }
}

TEST(Preferences, ASaveKeepsWhatAnotherProgramOnTheFolderSavedMeanwhile) {
    const TempFolder folder;
    const fs::path file = folder.Path / "preferences.json";
    const Runtime runtime({.PersistentDataPath = folder.Path});
    Preferences::SetString("mine", "1");
    Preferences::SetString("gone", "1");
    Preferences::Save();
    // Stands in for the other program: it adds `theirs` and still carries the old values of the
    // keys that change below.
    Files::Replace(file, R"({"mine": "1", "gone": "1", "theirs": "2"})");
    Files::Replace(folder.Path / "preferences.json.Xy12Zw", "left by a save that was killed");

    Preferences::SetString("mine", "3");
    Preferences::DeleteKey("gone");
    Preferences::Save();

    // Changes made here win over the file, so `mine` is 3 and `gone` stays deleted, while the
    // unknown key `theirs` is carried over.
    EXPECT_EQ(Files::Read(file), "{\n    \"mine\": \"3\",\n    \"theirs\": \"2\"\n}");
    // A save also clears away the leftover file of an earlier, interrupted one.
    EXPECT_FALSE(fs::exists(folder.Path / "preferences.json.Xy12Zw"));
}
