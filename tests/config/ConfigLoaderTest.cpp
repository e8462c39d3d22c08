/*
 * Checks how documents in source folders fill plain records, and how changes on disk reach a
 * record that was filled earlier. The fixture writes switches.yaml into a temporary folder and
 * adds that folder as a reloadable source. Apply ties the record to the loader, so a later Poll
 * alters the caller's local variable without a second Apply. Announced names collect in the
 * journal and errors in the log, and taking either one empties it.
 */
#include "config/ConfigLoader.h"

#include "engine/core/Files.h"
#include "support/EngineTest.h"
#include "support/Journal.h"
#include "support/TempFolder.h"

#include <boost/describe/class.hpp>
#include <gmock/gmock.h>

using Engine::LogType;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

struct Switches {
    bool Fast = false;
    int Count = 7;
    Engine::Color Tint;
};
BOOST_DESCRIBE_STRUCT(Switches, (), (Fast, Count, Tint))

class ConfigLoaderTest : public EngineTest {
protected:
    ConfigLoaderTest() {
        Write("switches", "Fast: true\nCount: 3\n");
        loader.AddSource(folder.Path, true);
        reloads = loader.Reloaded.Connect([this](const std::string& name) { journal.Note(name); });
    }

    void Write(const std::string& name, const std::string& text) const {
        Engine::Files::Replace(folder.Path / (name + ".yaml"), text);
    }

    /// Long enough for one look at the files.
    void Wait() { Frames(2, ConfigLoader::PollSeconds * 0.6); }

    const TempFolder folder;
    ConfigLoader loader;
    Journal journal;
    // Declared last and so destroyed first, while the journal its handler writes to still exists.
    Engine::Connection reloads;
};

} // namespace

TEST_F(ConfigLoaderTest, FillsARecordByTheDocumentsShortName) {
    Switches switches;
    loader.Preload();
    EXPECT_TRUE(loader.Apply("switches", switches));
    EXPECT_TRUE(switches.Fast);
    EXPECT_EQ(switches.Count, 3);

    Switches untouched;
    EXPECT_FALSE(loader.Apply("missing", untouched));
    EXPECT_THAT(log.Take(LogType::Error), ElementsAre("There is no configuration document \"missing\""));
}

TEST_F(ConfigLoaderTest, ReadsAChangedDocumentAgainOnlyWhileReloadingIsOn) {
    Switches switches;
    loader.Preload();
    loader.Apply("switches", switches);

    Write("switches", "Count: 4\n");
    Wait();
    loader.Poll();
    EXPECT_EQ(switches.Count, 3);
    EXPECT_EQ(journal.Take(), "");

    loader.SetReloading(true);
    loader.Poll();
    EXPECT_EQ(switches.Count, 3) << "looked too early";
    Wait();
    loader.Poll();
    // Filled again from the record as it was before the first fill, so the removed key is back at its value then.
    EXPECT_EQ(switches.Count, 4);
    // The first fill put true and 3 over the defaults false and 7. Starting from those defaults
    // again, "Count: 4" gives false and 4; filling over the current values would have left Fast
    // true.
    EXPECT_FALSE(switches.Fast);
    EXPECT_EQ(journal.Take(), "switches");

    Wait();
    loader.Poll();
    EXPECT_EQ(journal.Take(), "") << "an unchanged file is not read again";
}

TEST_F(ConfigLoaderTest, KeepsTheRecordWhenTheChangedDocumentFails) {
    Switches switches;
    loader.Preload();
    loader.Apply("switches", switches);
    loader.SetReloading(true);

    // Count is valid and comes before the bad Tint, so a refill that wrote straight into the
    // record would stop halfway and leave 5 there.
    Write("switches", "Count: 5\nTint: teal\n");
    Wait();
    loader.Poll();
    EXPECT_EQ(switches.Count, 3);
    EXPECT_THAT(log.Take(LogType::Error),
                ElementsAre(HasSubstr("switches.yaml:2: expected parsable color string teal")));
    // The text did parse as YAML, so the name is announced even though the record could not take
    // it.
    EXPECT_EQ(journal.Take(), "switches");

    Write("switches", "Count: [\n");
    Wait();
    loader.Poll();
    EXPECT_EQ(switches.Count, 3);
    EXPECT_EQ(log.Take(LogType::Error).size(), 1);
    EXPECT_EQ(journal.Take(), "") << "a document that does not parse is not announced";

    // Quoted because a bare # after a space starts a YAML comment. The digits double to 00, ff,
    // 00, which is the colour 0, 1, 0.
    Write("switches", "Count: 6\nTint: \"#0f0\"\n");
    Wait();
    loader.Poll();
    EXPECT_EQ(switches.Count, 6);
    EXPECT_EQ(switches.Tint, (Engine::Color{0, 1, 0}));
    EXPECT_EQ(journal.Take(), "switches");
}

TEST_F(ConfigLoaderTest, ALaterSourceHidesADocumentOfTheSameName) {
    const TempFolder overrides;
    Engine::Files::Replace(overrides.Path / "switches.yaml", "Count: 9\n");
    // Without the .yaml ending this must be passed over silently, which the empty log at the end
    // confirms.
    Engine::Files::Replace(overrides.Path / "notes.txt", "not a document\n");
    loader.AddSource(overrides.Path, false);
    Switches switches;
    loader.Preload();
    loader.Apply("switches", switches);
    EXPECT_EQ(switches.Count, 9);

    loader.SetReloading(true);
    Engine::Files::Replace(overrides.Path / "switches.yaml", "Count: 10\n");
    Wait();
    loader.Poll();
    EXPECT_EQ(switches.Count, 9) << "that source is not reloadable";
    EXPECT_THAT(log.Take(LogType::Error), IsEmpty());
}
