#include "app/backends/Backends.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/graphics/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "kit/QxObjectRecycler.h"
#include "playfield/Data.h"
#include "playfield/GameLoop.h"
#include "rules/Gameplay.h"
#include "shell/accounts/LastAccount.h"
#include "shell/screens/UIWinLose.h"
#include "support/BoardPointer.h"
#include "support/GameWindow.h"
#include "tutorial/TutorialRunner.h"
#include "widgets/Popup.h"
#include "widgets/UIModal.h"
#include "widgets/UIScreenManager.h"
#include "widgets/UIWorking.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <exception>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace {

/// How a failure is replayed: VORN_ENDURANCE_SEED and VORN_ENDURANCE_EVENTS override these.
constexpr std::uint64_t DefaultSeed = 20'000;
#ifdef VORN_ENDURANCE_EVENTS
constexpr int DefaultEvents = VORN_ENDURANCE_EVENTS;
#else
constexpr int DefaultEvents = 20'000;
#endif
/// Events between two returns to the lobby, where the live objects are counted.
constexpr int CheckpointEvery = 500;
/// Objects and components that may come and go between two visits of the lobby without being a leak, outside the
/// rows of the lists: a dialog made on demand, an icon that a state shows. The rows of the lists grow with the
/// matches, friends and messages, and are held to a size each instead.
constexpr std::size_t ObjectAllowance = 40;
constexpr std::size_t ComponentAllowance = 120;
/// Checkpoints in a row at which the tutorial is at the same step before it counts as stuck: thousands of events.
constexpr int StuckCheckpoints = 8;
/// Real seconds that the backend may take to answer what the player waits for before it counts as stuck: its tick
/// plays a bot's move in every match where one is due, which takes a while on a loaded machine or under a sanitizer.
constexpr int SettleSeconds = 60;
/// Objects and components of one row, all of its parts shown at once.
constexpr std::size_t RowAllowance = 120;

/// What the backend refuses a player who types what they like: logged, and shown to them, but no fault.
constexpr std::array ExpectedRefusals = {
    "invalid login",
    "duplicate user",
    "cannot find user",
    "already a friend",
    "not a friend",
    "not available",
    "the local backend cannot block a friend",
    "you cannot add yourself as a friend",
    "the match is over",
    "max games reached",
};

std::uint64_t FromEnvironment(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : fallback;
}

/// A fixed-seed random player on the game's real scene, on the backend inside the game, from a fresh data folder:
/// taps anywhere and on the controls on show, drags over the screen and over the board, keys and typing, with time
/// passing between them. Every few hundred events it goes back to the lobby and counts what lives in the scene.
class Endurance : public GameWindowTest {
protected:
    Endurance()
        : seed(FromEnvironment("VORN_ENDURANCE_SEED", DefaultSeed)),
          events(static_cast<int>(FromEnvironment("VORN_ENDURANCE_EVENTS", DefaultEvents))), random(seed) {
        // The local backend stamps matches with the machine's time: so does the game, for the time left to move.
        clock->Advance(std::chrono::duration<double>(std::chrono::system_clock::now() - clock->Wall()).count());
        Backends::StartLocal();
        LoadGame();
    }

    /// What a failure prints, so that the run can be replayed up to it.
    std::string Replay() const {
        std::string text = fmt::format("seed {}, event {} of {}, on \"{}\"", seed, event, events, ScreenShown());
        if (const Engine::Ref<Data> data = Data::Instance(); data && data->IsTutorialActive) {
            text += fmt::format(" in the tutorial's step \"{}\"", data->ActiveTutorialStateId);
        }
        text += "; the last events:";
        for (const std::string& line : recent) {
            text += "\n  " + line;
        }
        return text;
    }

    void RunEvent() {
        const int roll = Below(100);
        if (roll < 30) {
            TapControl();
        } else if (roll < 42) {
            TapAt(RandomPixel(), "tap");
        } else if (roll < 52) {
            DragOnBoard();
        } else if (roll < 57) {
            Drag(RandomPixel(), RandomPixel());
        } else if (roll < 64) {
            FillField();
        } else if (roll < 69) {
            Type();
        } else if (roll < 74) {
            Press(Engine::Key::Escape);
        } else if (roll < 78) {
            Press(Engine::Key::Return);
        } else if (roll < 81) {
            Press(Engine::Key::Tab);
        } else if (roll < 83) {
            Press(Engine::Key::Backspace);
        } else if (roll < 86) {
            Scroll();
        } else if (roll < 98) {
            const double seconds = Uniform(0.5, 5);
            Note(fmt::format("wait {:.1f} s", seconds));
            Frames(5, seconds / 5);
        } else {
            LongWait();
        }
        Frame(Uniform(0.02, 0.4));
        TakeLog();
    }

    /// Errors that the player's own doing causes, such as a wrong password, are expected; any other error or
    /// exception is written out once at the end, with where it first came, for a reader to judge: a refusal that the
    /// game provokes itself is a fault to mend, yet what fails the run is a crash, a stuck screen or a leak. The
    /// rest of the log is dropped as it comes.
    void TakeLog() {
        for (const Engine::LogType type : {Engine::LogType::Error, Engine::LogType::Exception}) {
            for (const std::string& message : log.Take(type)) {
                const auto isIn = [&](std::span<const char* const> texts) {
                    return std::ranges::any_of(
                        texts, [&](std::string_view text) { return message.find(text) != std::string::npos; });
                };
                const bool isExpected = isIn(ExpectedRefusals);
                const std::string line = fmt::format("{}: {}", Engine::ToString(type), message.substr(0, 120));
                if (logged.insert(line).second && !isExpected) {
                    faults.push_back(fmt::format("the log has \"{}\"; {}", line, Replay()));
                }
            }
        }
        for (const Engine::LogType type : {Engine::LogType::Warning, Engine::LogType::Log, Engine::LogType::Assert}) {
            log.Take(type);
        }
    }

    /// Lets the bots answer and the timers fire: minutes of game time, and real time for the backend's thread.
    void LongWait() {
        const double seconds = Uniform(30, 600);
        Note(fmt::format("long wait {:.0f} s", seconds));
        for (int i = 0; i < 15; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Frame(seconds / 15);
        }
    }

    /// Waits until what the player waits for has had its time, then checks that nothing is stuck and, on the lobby,
    /// that the scene has not grown.
    void Checkpoint() {
        LetItSettle();
        ExpectNothingStuck();
        ExpectTheTutorialToMoveOn();
        // One that falls in the tutorial counts once it has ended, in the lobby where the tutorial leaves the player:
        // a random player starts it often, and spends thousands of events in it.
        isCountDue = IsInTheTutorial();
        if (!BackToLobby()) {
            return;
        }
        LetItSettle();
        ExpectNothingStuck();
        const Census now = TakeCensus();
        Note(fmt::format("checkpoint: {} objects and {} components outside the lists' {} rows, the largest {}",
                         now.Objects, now.Components, now.Rows, now.LargestRow));
        fmt::print("{}\n", recent.back());
        ++counted;
        if (const std::string mail = LastAccount::Mail();
            !mail.empty() && std::ranges::find(signedIn, mail) == signedIn.end()) {
            signedIn.push_back(mail);
        }
        if (!first) {
            first = now;
            return;
        }
        EXPECT_TRUE(now.Objects <= first->Objects + ObjectAllowance &&
                    now.Components <= first->Components + ComponentAllowance)
            << fmt::format("the scene grows from {} objects and {} components to {} and {}; ", first->Objects,
                           first->Components, now.Objects, now.Components)
            << Replay() << "\nmore than at first of:" << Growth(*first, now);
        EXPECT_LE(now.LargestRow, RowAllowance) << "a row of a list grows; " << Replay();
    }

    /// What lives in the scene, the rows of the lists apart: every object and component there is, less those of the
    /// rows below the content of each scroll list and those that the recycler keeps, which are counted row by row.
    struct Census {
        std::size_t Objects = 0;
        std::size_t Components = 0;
        std::size_t Rows = 0;
        /// Objects and components together.
        std::size_t LargestRow = 0;
        /// How many objects outside the rows have each path from their root, for telling what grew.
        std::map<std::string, int> Paths;
    };

    /// The paths of which there are more now than at first.
    static std::string Growth(const Census& before, const Census& now) {
        std::string text;
        for (const auto& [path, count] : now.Paths) {
            const auto old = before.Paths.find(path);
            if (const int was = old == before.Paths.end() ? 0 : old->second; count > was) {
                text += fmt::format("\n  {}: {} -> {}", path, was, count);
            }
        }
        return text;
    }

    static Census TakeCensus() {
        const Engine::Scene::Population population = Engine::Scene::Count();
        Census census{.Objects = population.Objects, .Components = population.Components};
        std::set<const Engine::SceneObject*> roots;
        for (const Engine::Ref<Engine::Component>& component : Engine::Scene::ActiveComponents()) {
            roots.insert(&component->Object().Root());
        }
        for (const Engine::SceneObject* root : roots) {
            FindRows(*root, root->Name, census);
        }
        return census;
    }

    static void FindRows(const Engine::SceneObject& object, const std::string& path, Census& census) {
        const Engine::Ref<Engine::ScrollRect> scroll = object.GetComponent<Engine::ScrollRect>();
        const Engine::SceneObject* content = scroll && scroll->Content ? &scroll->Content->Object() : nullptr;
        // The recycler keeps the rows that are put away below its own object.
        if (object.GetComponent<QxObjectRecycler>()) {
            content = &object;
        }
        ++census.Paths[path];
        if (content != &object) {
            for (const Engine::Ref<Engine::SceneObject>& child : object.Children()) {
                if (child.Get() != content) {
                    FindRows(*child, path + "/" + child->Name, census);
                }
            }
        }
        if (content == nullptr) {
            return;
        }
        if (content != &object) {
            ++census.Paths[path + "/" + content->Name];
        }
        for (const Engine::Ref<Engine::SceneObject>& row : content->Children()) {
            Engine::Scene::Population size;
            Measure(*row, size);
            census.Objects -= size.Objects;
            census.Components -= size.Components;
            census.LargestRow = std::max(census.LargestRow, size.Objects + size.Components);
            ++census.Rows;
        }
    }

    static void Measure(const Engine::SceneObject& object, Engine::Scene::Population& size) {
        ++size.Objects;
        size.Components += object.GetComponents<Engine::Component>().size();
        for (const Engine::Ref<Engine::SceneObject>& child : object.Children()) {
            Measure(*child, size);
        }
    }

    /// Notes where the run has got to: the screen on show, the tutorial, a match's result.
    void Visit() {
        visited.insert(ScreenShown());
        const Engine::Ref<Data> data = Data::Instance();
        if (data && data->IsTutorialActive) {
            visited.insert("tutorial");
        }
        if (event % 10 != 0) {
            return;
        }
        for (const Engine::Ref<UIWinLose>& panel : Shown<UIWinLose>()) {
            if (panel->Group && panel->Group->IsActiveInHierarchy()) {
                visited.insert("result");
            }
        }
    }

    static bool IsInTheTutorial() {
        const Engine::Ref<Data> data = Data::Instance();
        return ScreenShown() == "Tutorial" || (data && data->IsTutorialActive);
    }

    const std::uint64_t seed;
    const int events;
    int event = 0;
    /// The last checkpoint fell in the tutorial.
    bool isCountDue = false;
    std::set<std::string> visited;
    /// What the log has had, so that each fault is reported once.
    std::set<std::string> logged;
    /// Unexpected errors in the log, written out at the end.
    std::vector<std::string> faults;
    /// The checkpoints at which the lobby could be reached and counted.
    int counted = 0;
    bool isSnapped = false;

private:
    int Below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random); }
    double Uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); }
    template <class T>
    const T& Pick(const std::vector<T>& among) {
        return among[static_cast<std::size_t>(Below(static_cast<int>(among.size())))];
    }

    void Note(std::string what) {
        recent.push_back(fmt::format("{}: {}", event, std::move(what)));
        if (recent.size() > 12) {
            recent.pop_front();
        }
    }

    Engine::Vec2 RandomPixel() {
        const Engine::Vec2 size = Engine::Screen().Size();
        return {Uniform(0, size.x), Uniform(0, size.y)};
    }

    /// Places everything, as a press does before it looks: once before many questions of where things are.
    static void LayOut() {
        for (const Engine::Ref<Engine::Canvas>& canvas : Engine::Canvas::FrontToBack()) {
            canvas->Layout();
        }
    }

    /// The topmost object that takes the pointer at this pixel, as a press finds it, where the last `LayOut` put it.
    static Engine::Ref<Engine::SceneObject> HitAt(Engine::Vec2 pixel) {
        for (const Engine::Ref<Engine::Canvas>& canvas : Engine::Canvas::FrontToBack()) {
            if (const Engine::Ref<Engine::Graphic> hit = canvas->Hit(pixel)) {
                return hit->Object();
            }
        }
        return nullptr;
    }

    /// Where the last `LayOut` put the object's middle.
    static Engine::Vec2 Middle(Engine::SceneObject& object) {
        const Engine::Canvas& canvas = *object.GetComponentInParent<Engine::Canvas>();
        const Engine::Rect area = object.GetComponent<Engine::RectTransform>()->LocalRect();
        return Engine::Vec2(canvas.ToPixels(object) * glm::vec3(area.Min + area.Size / 2.0f, 1));
    }

    /// Whether a press at the object's middle reaches it, rather than something over it.
    static bool IsReachable(Engine::SceneObject& object) {
        const Engine::Ref<Engine::SceneObject> hit = HitAt(Middle(object));
        return hit && hit->IsWithin(object);
    }

    /// The buttons and switches on show that take a press at their middle, in the order they were made.
    static std::vector<Engine::Ref<Engine::SceneObject>> ReachableControls() {
        LayOut();
        std::vector<Engine::Ref<Engine::SceneObject>> controls;
        for (const Engine::Ref<Engine::Button>& button : Shown<Engine::Button>()) {
            if (button->IsInteractable() && IsReachable(button->Object())) {
                controls.emplace_back(button->Object());
            }
        }
        return controls;
    }

    static std::vector<Engine::Ref<Engine::InputField>> ReachableFields() {
        LayOut();
        std::vector<Engine::Ref<Engine::InputField>> fields;
        for (const Engine::Ref<Engine::InputField>& field : Shown<Engine::InputField>()) {
            if (field->Interactable && Engine::CanvasGroup::AllowsInteraction(field->Object()) &&
                IsReachable(field->Object())) {
                fields.push_back(field);
            }
        }
        return fields;
    }

    /// Whether a press on a square with a piece that may move, or that the tutorial's step unlocks, reaches the board
    /// rather than the interface over it.
    static bool IsBoardReachable() {
        const Engine::Ref<GameLoop> loop = GameLoop::Instance();
        if (!loop || !Engine::Camera::Main() || ScreenShown() != "Playscreen") {
            return false;
        }
        LayOut();
        std::vector<Vector2i> squares;
        const Engine::Ref<Data> data = Data::Instance();
        if (data && data->IsTutorialActive && data->ActiveTutorialState &&
            data->ActiveTutorialState->playfieldEnabledPieces) {
            for (const std::string& square : *data->ActiveTutorialState->playfieldEnabledPieces) {
                squares.push_back(TutorialRunner::ParseFieldString(square));
            }
        } else {
            const VornCore::GameState& state = loop->GetGameState();
            for (const auto& move : VornCore::Gameplay::ListMoves(state, std::nullopt, state.activePlayer)) {
                squares.push_back(move.pos);
            }
        }
        return std::ranges::any_of(squares, [](Vector2i square) { return !HitAt(BoardPointer::Pixel(square)); });
    }

    /// The object's name and the first label below it, to tell the buttons apart in a replay.
    static std::string Describe(const Engine::SceneObject& object) {
        std::string text = object.Name;
        for (const Engine::Ref<Engine::Label>& label : object.GetComponentsInChildren<Engine::Label>()) {
            if (!label->Text.empty()) {
                return text + " \"" + label->Text.substr(0, 40) + "\"";
            }
        }
        return text;
    }

    void TapControl() {
        const std::vector<Engine::Ref<Engine::SceneObject>> controls = ReachableControls();
        if (controls.empty()) {
            TapAt(RandomPixel(), "tap, no control on show");
            return;
        }
        const Engine::Ref<Engine::SceneObject> control = Pick(controls);
        TapAt(Middle(*control), "tap " + Describe(*control));
    }

    void TapAt(Engine::Vec2 pixel, std::string what) {
        Note(fmt::format("{} at ({:.0f}, {:.0f})", what, pixel.x, pixel.y));
        Engine::Input::Inject(Engine::MouseMove{pixel});
        Engine::Input::Inject(Engine::KeyDown{Engine::Key::Mouse0});
        Frame();
        Engine::Input::Inject(Engine::KeyUp{Engine::Key::Mouse0});
        Frame();
    }

    void Drag(Engine::Vec2 from, Engine::Vec2 to) {
        Note(fmt::format("drag ({:.0f}, {:.0f}) to ({:.0f}, {:.0f})", from.x, from.y, to.x, to.y));
        Engine::Input::Inject(Engine::MouseMove{from});
        Engine::Input::Inject(Engine::KeyDown{Engine::Key::Mouse0});
        Frame();
        for (const float t : {0.3f, 0.6f, 1.0f}) {
            Engine::Input::Inject(Engine::MouseMove{glm::mix(from, to, t)});
            Frame();
        }
        Engine::Input::Inject(Engine::KeyUp{Engine::Key::Mouse0});
        Frame();
    }

    /// On the open board: mostly a legal move of the side to move, or the move that a tutorial step asks for, and
    /// now and then a piece dragged somewhere it may not go.
    void DragOnBoard() {
        const Engine::Ref<GameLoop> loop = GameLoop::Instance();
        if (!loop || !Engine::Camera::Main() || ScreenShown() != "Playscreen") {
            Drag(RandomPixel(), RandomPixel());
            return;
        }
        const Engine::Ref<Data> data = Data::Instance();
        if (data && data->IsTutorialActive && data->ActiveTutorialState &&
            data->ActiveTutorialState->playfieldEnabledPieces && data->ActiveTutorialState->playfieldEnabledFields &&
            !data->ActiveTutorialState->playfieldEnabledPieces->empty() &&
            !data->ActiveTutorialState->playfieldEnabledFields->empty()) {
            const Tutorial::State& step = *data->ActiveTutorialState;
            BoardMove(TutorialRunner::ParseFieldString(Pick(*step.playfieldEnabledPieces)),
                      TutorialRunner::ParseFieldString(Pick(*step.playfieldEnabledFields)));
            return;
        }
        const VornCore::GameState& state = loop->GetGameState();
        const VornCore::MoveList moves = VornCore::Gameplay::ListMoves(state, std::nullopt, state.activePlayer);
        if (moves.empty()) {
            Drag(RandomPixel(), RandomPixel());
            return;
        }
        const auto& move = moves[static_cast<std::size_t>(Below(static_cast<int>(moves.size())))];
        if (Below(5) == 0) {
            const auto& other = moves[static_cast<std::size_t>(Below(static_cast<int>(moves.size())))];
            BoardMove(move.pos, move.pos + other.dir + other.dir);
        } else {
            BoardMove(move.pos, move.pos + move.dir);
        }
    }

    void BoardMove(Vector2i from, Vector2i to) {
        Note(fmt::format("board drag ({}, {}) to ({}, {})", from.x, from.y, to.x, to.y));
        // Both ends are where the board is now: the screen may change under the pointer while it moves.
        Drag(BoardPointer::Pixel(from), BoardPointer::Pixel(to));
    }

    /// Taps a field on show and types over it what its placeholder asks for, mostly something that passes.
    void FillField() {
        const std::vector<Engine::Ref<Engine::InputField>> fields = ReachableFields();
        if (fields.empty()) {
            Type();
            return;
        }
        const Engine::Ref<Engine::InputField> field = Pick(fields);
        const std::string placeholder = field->Placeholder ? field->Placeholder->Text : "";
        TypeInto(*field, Answer(placeholder));
    }

    void TypeInto(const Engine::InputField& field, const std::string& text) {
        LayOut();
        const std::string placeholder = field.Placeholder ? field.Placeholder->Text : "";
        TapAt(Middle(field.Object()), "tap field \"" + placeholder + "\"");
        Note(fmt::format("type \"{}\" over it", text));
        TypeOver(text);
    }

    std::string Answer(const std::string& placeholder) {
        if (Below(6) == 0) {
            return RandomText();
        }
        if (placeholder == "name") {
            // A new account gets a new name, and the mail that goes with it.
            names.push_back(fmt::format("walker{}", names.size() + 1));
            return names.back();
        }
        if (placeholder == "Add a friend by name") {
            return names.empty() || Below(2) == 0 ? "Anna" : Pick(names);
        }
        if (placeholder == "mail address") {
            // The login tries any account that may have been made; a new account takes its own name's, or a new one
            // when that is taken already.
            if (ScreenShown() == "Login" && !names.empty()) {
                return MailOf(Pick(names));
            }
            if (names.empty() || Below(2) == 0) {
                names.push_back(fmt::format("walker{}", names.size() + 1));
            }
            return MailOf(names.back());
        }
        if (placeholder.starts_with("password")) {
            return "correct horse";
        }
        return RandomText();
    }

    static std::string MailOf(const std::string& name) { return name + "@example.org"; }

    std::string RandomText() {
        static constexpr std::string_view Letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 @.";
        std::string text(static_cast<std::size_t>(1 + Below(10)), ' ');
        for (char& letter : text) {
            letter = Letters[static_cast<std::size_t>(Below(static_cast<int>(Letters.size())))];
        }
        return text;
    }

    void Type() {
        const std::string text = RandomText();
        Note(fmt::format("type \"{}\"", text));
        Engine::Input::Inject(Engine::TextTyped{text});
        Frame();
    }

    void Press(Engine::Key key) {
        Note(fmt::format("key {}", Engine::ToString(key)));
        Engine::Input::Inject(Engine::KeyDown{key});
        Frame();
        Engine::Input::Inject(Engine::KeyUp{key});
        Frame();
    }

    void Scroll() {
        const Engine::Vec2 at = RandomPixel();
        const float lines = Below(2) == 0 ? 3.0f : -3.0f;
        Note(fmt::format("wheel {} at ({:.0f}, {:.0f})", lines, at.x, at.y));
        Engine::Input::Inject(Engine::MouseMove{at});
        Engine::Input::Inject(Engine::MouseWheel{{0, lines}});
        Frame();
    }

    static bool IsBusy() {
        const Engine::Ref<UIWorking> working = UIWorking::Instance();
        return working && working->IsWorking();
    }

    /// A cover named "Fade", the screen manager's or the tutorial's, that shows or takes the pointer.
    static std::optional<std::string> Fade() {
        for (const Engine::Ref<Engine::CanvasGroup>& cover : Shown<Engine::CanvasGroup>()) {
            if (cover->Object().Name == "Fade" && (cover->Alpha > 0 || cover->BlocksInput)) {
                return fmt::format("a fade at alpha {:.2f}{}", cover->Alpha,
                                   cover->BlocksInput ? " that blocks input" : "");
            }
        }
        return std::nullopt;
    }

    /// Runs frames of a tenth of a second of game time, with real time for the backend's thread, which answers in
    /// real time, until the busy indicator is off and no fade is under way: three seconds of game time at least, and
    /// at most `SettleSeconds` of real time. What is still busy after that is stuck.
    void LetItSettle() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(SettleSeconds);
        for (int frame = 0; frame < 30 || IsBusy() || Fade(); ++frame) {
            if (std::chrono::steady_clock::now() > deadline) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Frame(0.1);
        }
    }

    /// Once the game has had its time, nothing may hold the player for good. Stuck is:
    /// - the busy indicator still on;
    /// - a fade still showing or blocking the pointer;
    /// - the modal message, a dialog or any other cover on show with no control on it that a press reaches;
    /// - a screen on show on which no button, switch or field can be pressed at all.
    /// The back key is not counted as a way out, since a press must do.
    void ExpectNothingStuck() {
        EXPECT_FALSE(IsBusy()) << "the busy indicator stays on; " << Replay();
        const std::optional<std::string> fade = Fade();
        EXPECT_FALSE(fade) << *fade << " stays; " << Replay();
        const std::vector<Engine::Ref<Engine::SceneObject>> controls = ReachableControls();
        EXPECT_TRUE(!controls.empty() || !ReachableFields().empty() || IsBoardReachable())
            << "nothing on show can be pressed; " << Replay();
        const auto hasWayOut = [&](const Engine::SceneObject& dialog) {
            for (const Engine::Ref<Engine::SceneObject>& control : controls) {
                if (control->IsWithin(dialog)) {
                    return true;
                }
            }
            return false;
        };
        if (const Engine::Ref<UIModal> modal = UIModal::Instance(); modal && modal->Object().IsActiveInHierarchy()) {
            EXPECT_TRUE(hasWayOut(modal->Object())) << "a message without a button to close it; " << Replay();
        }
        for (const Engine::Ref<Popup>& popup : Shown<Popup>()) {
            EXPECT_TRUE(hasWayOut(popup->Object())) << "a dialog without a button; " << Replay();
        }
    }

    /// A step of the tutorial waits for one thing, which the random player does often: the board move that it
    /// unlocks, a button, a field filled in. A step that lasts for `StuckCheckpoints` checkpoints waits for something
    /// that cannot happen any more. Like a refusal in the log, it is written out at the end, with a picture, for a
    /// reader to follow up; what fails the run is a crash, a cover or busy indicator that stays, or growth.
    void ExpectTheTutorialToMoveOn() {
        const Engine::Ref<Data> data = Data::Instance();
        const std::string step = data && data->IsTutorialActive ? data->ActiveTutorialStateId : "";
        stepCheckpoints = step == lastStep ? stepCheckpoints + 1 : 0;
        lastStep = step;
        if (!step.empty() && stepCheckpoints == StuckCheckpoints) {
            faults.push_back(fmt::format("the tutorial's step \"{}\" does not move on; {}", step, Replay()));
            Snapshot(fmt::format("seed-{}-event-{}-tutorial", seed, event));
        }
    }

    /// Back to the lobby by the back buttons, the back key and the buttons of what stands over it, as a player would;
    /// signed out, by the login with one of the accounts that the run may have made. False in the tutorial, which
    /// has no way back, and when no account can sign in.
    /// The mails of the accounts that have been seen signed in, the latest first, then those of every name typed, the
    /// latest first: most names never became an account, since a random player leaves the forms half done.
    std::vector<std::string> MailsToTry() const {
        std::vector<std::string> mails(signedIn.rbegin(), signedIn.rend());
        for (auto name = names.rbegin(); name != names.rend(); ++name) {
            if (std::ranges::find(mails, MailOf(*name)) == mails.end()) {
                mails.push_back(MailOf(*name));
            }
        }
        return mails;
    }

    bool BackToLobby() {
        std::size_t logins = 0;
        for (int attempt = 0; attempt < 40; ++attempt) {
            const std::string screen = ScreenShown();
            if (IsInTheTutorial()) {
                return false;
            }
            LayOut();
            const Engine::Ref<UIModal> modal = UIModal::Instance();
            const std::vector<Engine::Ref<Popup>> popups = Shown<Popup>();
            if (modal && modal->Object().IsActiveInHierarchy()) {
                // What it said, for the replay of a run that cannot get back.
                TapAt(Middle(modal->OkButton->Object()), "back to the lobby: OK on " + Describe(modal->Object()));
            } else if (!popups.empty()) {
                const Engine::Ref<Engine::Button> last =
                    popups.back()->Button2 && popups.back()->Button2->Object().IsActiveInHierarchy()
                        ? popups.back()->Button2
                        : popups.back()->Button1;
                TapAt(Middle(last->Object()), "back to the lobby: " + Describe(last->Object()));
            } else if (screen == "Main" && !IsBusy() && !Fade()) {
                return true;
            } else if (screen == "InterstitialPrivacy" || screen == "Decision" || screen == "Registration") {
                const Engine::Ref<Engine::Button> next = FindButton("Log in");
                const Engine::Ref<Engine::Button> accept = FindButton("accept");
                if (screen == "InterstitialPrivacy" && accept && !accept->IsInteractable()) {
                    TapAt(Middle(Shown<Engine::Toggle>().front()->Object()), "back to the lobby: consent");
                } else if (const Engine::Ref<Engine::Button> button = screen == "Decision" ? next
                                                                      : accept             ? accept
                                                                                           : FindButton("icon-back")) {
                    TapAt(Middle(button->Object()), "back to the lobby: " + Describe(button->Object()));
                }
            } else if (screen == "Login") {
                const std::vector<std::string> mails = MailsToTry();
                if (logins == mails.size()) {
                    return false;
                }
                const std::string& mail = mails[logins++];
                for (const Engine::Ref<Engine::InputField>& field : ReachableFields()) {
                    const std::string placeholder = field->Placeholder ? field->Placeholder->Text : "";
                    TypeInto(*field, placeholder == "password" ? "correct horse" : mail);
                }
                if (const Engine::Ref<Engine::Button> logIn = FindButton("log in")) {
                    TapAt(Middle(logIn->Object()), "back to the lobby: log in");
                }
            } else if (const Engine::Ref<Engine::Button> back = FindButton("icon-back");
                       back && back->IsInteractable()) {
                TapAt(Middle(back->Object()), "back to the lobby: back");
            } else {
                Press(Engine::Key::Escape);
            }
            LetItSettle();
        }
        ADD_FAILURE() << "the lobby cannot be reached again; " << Replay();
        return false;
    }

    std::mt19937_64 random;
    std::deque<std::string> recent;
    /// Every name typed into a sign-up, in order: some of them are accounts.
    std::vector<std::string> names;
    /// Mails of accounts that the lobby was reached with.
    std::vector<std::string> signedIn;
    std::string lastStep;
    int stepCheckpoints = 0;
    std::optional<Census> first;
};

TEST_F(Endurance, ThousandsOfRandomTapsDragsAndKeysLeaveNothingStuckAndNothingGrowing) {
    for (event = 1; event <= events; ++event) {
        bool isThrown = false;
        try {
            RunEvent();
            Visit();
            if (event % CheckpointEvery == 0 || event == events || (isCountDue && !IsInTheTutorial())) {
                Checkpoint();
                TakeLog();
            }
        } catch (const std::exception& failure) {
            ADD_FAILURE() << failure.what() << "; " << Replay();
            isThrown = true;
        }
        // The picture of the first failure shows what held the player.
        if (HasFailure() && !isSnapped) {
            isSnapped = true;
            Snapshot(fmt::format("seed-{}-event-{}", seed, event));
        }
        // The run goes on past a failure, since a later one may tell more; the first names where to replay to.
        if (isThrown || HasFatalFailure()) {
            break;
        }
    }
    for (const std::string& fault : faults) {
        fmt::print("{}\n", fault);
    }
    if (HasFailure()) {
        return;
    }
    // A run that never gets deep proves little.
    fmt::print("visited: {}; the lobby counted {} times\n", fmt::join(visited, ", "), counted);
    // Only the full run is held to it: the sanitizers' shorter runs check for crashes, stuck screens and leaks.
    if (events >= 20'000) {
        for (const char* place : {"InterstitialPrivacy", "Decision", "Registration", "tutorial", "Main", "Playscreen",
                                  "Menu", "Chat", "FriendsList", "result"}) {
            EXPECT_TRUE(visited.contains(place)) << "the run never got to " << place;
        }
        // Two counts at least, for a growth between them to show: the tutorial's stretches are not counted, and a
        // random player starts it often.
        EXPECT_GE(counted, 2);
    }
}

} // namespace
