/*
 * Starts the game's bootstrap in a scene with a mocked backend and checks what follows from it:
 * documents are loaded, listed objects are switched on, the first screen gives way to the main one
 * when a session is stored, and the backend is ticked. A second fixture writes the documents into
 * a temporary folder and changes them while the game runs. There a reload first changes the
 * configuration and is announced about a second later. Time passes only through the frames a test
 * runs, so most checks depend on the frame lengths given.
 */
#include "shell/Bootstrap.h"

#include "backend/TApi.h"
#include "config/VornConfig.h"
#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "kit/Cron.h"
#include "kit/QxMessenger.h"
#include "support/InterfaceTest.h"
#include "support/Journal.h"
#include "support/MockBackend.h"
#include "support/Probe.h"
#include "support/TempFolder.h"
#include "widgets/UIScreenManager.h"

#include <gmock/gmock.h>

using namespace Engine;
using testing::IsEmpty;
using testing::Not;
using testing::Return;

namespace {

// The stored session with which a start goes on to the main screen.
const Tovaro::Session Mira{.Id = "s-mira", .Me = {.Id = "u-mira", .Name = "mira"}};

class BootstrapTest : public InterfaceTest {
public:
    // The backend's update counts into this fixture, so it has to be shut down before the members
    // go.
    ~BootstrapTest() override { TApi::Shutdown(); }

protected:
    BootstrapTest() {
        // Lets changed documents be read while the game runs; the last test turns it off.
        Application().IsEditor = true;
        // The configuration is static and would otherwise carry over from the test before.
        VornConfig::global = {};
        VornConfig::_tutorial.clear();
        VornConfig::tutorial.clear();
        Spawn<Cron>();
        // Notes each announcement of a reload, so a test can tell one from several.
        QxMessenger::AddListener("config.hotload", canvas, heard.Noting("config.hotload"));
    }

    // The factory keeps its own copy of the session, because it may run after the argument is
    // gone. Each update of the backend is counted in ticks.
    void StartBackend(const std::optional<Tovaro::Session>& stored) {
        TApi::Initialise("game", [this, stored](const Tovaro::Game& game) {
            auto made = std::make_unique<testing::NiceMock<MockBackend>>(game);
            ON_CALL(*made, LoadSession()).WillByDefault(Return(stored));
            ON_CALL(*made, Update()).WillByDefault([this] { ++ticks; });
            return TApi::Backends{.Main = std::move(made), .Tracking = std::make_unique<NoTracking>()};
        });
    }

    /// The screens "InterstitialPrivacy", shown first, and "Main", which it fades over to.
    void StartScreens() {
        for (const char* name : {"InterstitialPrivacy", "Main"}) {
            AddRect(canvas->Object(), name, {100, 100}).Object().AddComponent<UIScreen>();
        }
        SceneObject& overlay = AddRect(canvas->Object(), "Fade", {390, 780}).Object();
        const Ref<CanvasGroup> fade = overlay.AddComponent<CanvasGroup>();
        // The overlay starts out clear, so any alpha above 0 later means that a fade is running.
        fade->Alpha = 0;
        manager = Spawn<UIScreenManager>();
        manager->fadeOverlay = fade;
        manager->InitialScreen = UIScreenManager::FindScreenByName("InterstitialPrivacy");
    }

    /// With the documents of `folder`, or those of the game.
    Ref<Bootstrap> StartBootstrap(const std::optional<std::filesystem::path>& folder = std::nullopt,
                                  std::vector<Ref<SceneObject>> activate = {}) {
        Ref<Bootstrap> made;
        // The fields are filled in while the object is being built. By the time Instantiate
        // returns the documents are loaded, which is too late to choose a folder or the objects to
        // activate.
        Scene::Instantiate({"Bootstrap", [&](SceneObject& object) {
                                made = object.AddComponent<Bootstrap>();
                                if (folder) {
                                    made->ConfigFolder = *folder;
                                }
                                made->ActivateInOrderAfter = std::move(activate);
                            }});
        return made;
    }

    // No screen is visible until the manager has brought up the first one, hence the "none".
    std::string Shown() const { return manager->GetVisibleScreen() ? manager->GetVisibleScreen()->Name() : "none"; }

    class NoTracking : public Tovaro::IBackendTracking {
    public:
        void Track(const std::string&, const std::string&, const std::string&, int) override {}
        void Track(const std::string&, const std::string&, const std::string&, const std::string&, int) override {}
    };

    Ref<UIScreenManager> manager;
    int ticks = 0;
    Journal heard;
};

/// A folder with both documents.
class Documents : public BootstrapTest {
protected:
    // Both documents exist before a test starts the bootstrap, with the tutorial flag on and no
    // tutorial steps.
    Documents() {
        StartBackend(std::nullopt);
        Write("global-release", "IsTutorialEnabled: true\n");
        Write("tutorial", "[]\n");
    }

    // Replaces the whole document, so settings missing from the new text are gone from the file.
    void Write(const std::string& name, const std::string& text) const {
        Files::Replace(folder.Path / (name + ".yaml"), text);
    }

    const TempFolder folder;
};

} // namespace

TEST_F(BootstrapTest, WithAStoredSessionGoesToMainThroughTheScreenManagerOnceTheFirstScreenIsUp) {
    StartBackend(Mira);
    StartScreens();
    // The game's own documents replace whatever was there.
    VornConfig::global.AreAdsEnabled = VornConfig::global.IsTestEnabled = true;
    StartBootstrap();
    EXPECT_FALSE(VornConfig::global.AreAdsEnabled);
    EXPECT_FALSE(VornConfig::global.IsTestEnabled);
    EXPECT_THAT(VornConfig::tutorial, Not(IsEmpty()));

    // The session is known from the start, but the first screen has to be up before the change to
    // the main one.
    ASSERT_TRUE(FramesUntil([&] { return Shown() != "none"; }));
    EXPECT_EQ(Shown(), "InterstitialPrivacy");
    // The change fades as the manager's rule for this pair of screens says.
    Frame(0.25);
    EXPECT_EQ(Shown(), "InterstitialPrivacy");
    // The overlay is already showing while the old screen is still up: the screens change behind
    // it.
    EXPECT_GT(manager->fadeOverlay->Alpha, 0);
    Frames(3, 0.25);
    EXPECT_EQ(Shown(), "Main");

    Frames(10, 0.25);
    // One, three and ten frames of 0.25 s make 3.5 s, enough for three ticks.
    EXPECT_EQ(ticks, 3) << "the backend is ticked once a second";
}

TEST_F(BootstrapTest, WithoutASessionKeepsTheFirstScreen) {
    StartBackend(std::nullopt);
    StartScreens();
    StartBootstrap();
    Frames(20, 0.25);
    EXPECT_EQ(Shown(), "InterstitialPrivacy");
    // Ticking needs no session. Twenty frames cover 5 s, and the fifth tick has not come by then.
    EXPECT_EQ(ticks, 4);
}

TEST_F(Documents, SwitchesOnTheListedObjectsInOrderOnceTheDocumentsAreLoaded) {
    Journal hooks;
    const auto made = [&](const char* name, bool active) {
        SceneObject& object = Scene::Create(name);
        // Set before the probe is added, because a component on an inactive object gets no
        // OnCreated until the object is switched on.
        object.SetActive(active);
        // The probe holds a copy of the journal, and what it notes still shows up in the test's
        // own one.
        object.AddComponent<Probe>([hooks, name](Probe&, const std::string& hook) {
            if (hook == "OnCreated" || hook == "OnEnable" || hook == "OnDisable") {
                // The flag is true only in the folder's document, so "on" proves that the document
                // was loaded before the hook ran.
                hooks.Note(fmt::format("{}:{}:{}", name, hook, VornConfig::global.IsTutorialEnabled ? "on" : "off"));
            }
        });
        return Ref(object);
    };
    const Ref<SceneObject> first = made("first", false);
    const Ref<SceneObject> already = made("already", true);
    const Ref<SceneObject> last = made("last", false);
    EXPECT_EQ(hooks.Take(), "already:OnCreated:off already:OnEnable:off");

    // The object that is already active gets no second round of hooks, and the null entry is
    // passed over without stopping the list.
    StartBootstrap(folder.Path, {first, already, nullptr, last});
    EXPECT_EQ(hooks.Take(), "first:OnCreated:on first:OnEnable:on last:OnCreated:on last:OnEnable:on");
}

TEST_F(Documents, AnnouncesOnlyTheLastOfReloadsLessThanASecondApart) {
    const Ref<Bootstrap> bootstrap = StartBootstrap(folder.Path);
    Frame();
    // Emitted by hand, so the timing does not depend on when a changed file is noticed.
    bootstrap->Documents.Reloaded.Emit("global-release");
    Frames(5, 0.1);
    // This comes 0.5 s after the first and starts the wait again. After nine more frames 1.4 s
    // have passed since the first but only 0.9 s since this one, so nothing is announced until the
    // next two.
    bootstrap->Documents.Reloaded.Emit("tutorial");
    Frames(9, 0.1);
    EXPECT_EQ(heard.Take(), "");
    Frames(2, 0.1);
    EXPECT_EQ(heard.Take(), "config.hotload");
    Frames(20, 0.1);
    EXPECT_EQ(heard.Take(), "");
    // The log still names both documents, although only one announcement was made.
    EXPECT_THAT(log.Take(LogType::Log), testing::IsSupersetOf({"hotloaded: global-release", "hotloaded: tutorial"}));
}

TEST_F(Documents, RebuildsTheTutorialOneSecondAfterItsDocumentChanged) {
    StartBootstrap(folder.Path);
    Frame();
    Write("tutorial", "- template: box\n  text: from the template\n- useTemplate: [box]\n");
    // The raw list holds the template and the step that uses it. The finished tutorial is still
    // empty, as it is built only after the delay.
    ASSERT_TRUE(FramesUntil([] { return VornConfig::_tutorial.size() == 2; }));
    EXPECT_THAT(VornConfig::tutorial, IsEmpty());
    Frame(0.5);
    EXPECT_THAT(VornConfig::tutorial, IsEmpty());
    // 0.5 s and 0.6 s take the wait past one second.
    Frame(0.6);
    ASSERT_EQ(VornConfig::tutorial.size(), 1);
    // The template does not become a step of its own but gives the step its text. The step, second
    // in the document, gets its id from there.
    EXPECT_EQ(VornConfig::tutorial[0]->id, "id-2");
    EXPECT_EQ(VornConfig::tutorial[0]->text, "from the template");
    EXPECT_EQ(heard.Take(), "config.hotload");

    // Any other document only announces itself.
    VornConfig::tutorial.clear();
    // The tutorial was emptied by hand just before, so a rebuild set off by this document would
    // show as a step coming back.
    Write("global-release", "IsTestEnabled: true\n");
    ASSERT_TRUE(FramesUntil([] { return VornConfig::global.IsTestEnabled; }));
    EXPECT_FALSE(VornConfig::global.IsTutorialEnabled) << "filled afresh from the document";
    Frame(1.1);
    EXPECT_EQ(heard.Take(), "config.hotload");
    EXPECT_THAT(VornConfig::tutorial, IsEmpty());
}

TEST_F(Documents, ReadsChangedDocumentsOnlyWithTheDevelopersFlag) {
    Application().IsEditor = false;
    StartBootstrap(folder.Path);
    Write("global-release", "IsTestEnabled: true\n");
    // Three seconds are well beyond the one-second delay, so a reload would have been announced by
    // now.
    Frames(30, 0.1);
    EXPECT_FALSE(VornConfig::global.IsTestEnabled);
    EXPECT_EQ(heard.Take(), "");
}
