// What one tutorial step sets up: the screen, the overlay's panel, the arrows, the labelled buttons; and where the
// arrows' ends lie.
#include "backend/TApi.h"
#include "config/Version.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/TextLayout.h"
#include "engine/ui/RectTransform.h"
#include "kit/QxMessenger.h"
#include "kit/QxUIUtils.h"
#include "playfield/ArrowManager.h"
#include "playfield/Data.h"
#include "playfield/GameLoop.h"
#include "playfield/HideManager.h"
#include "shell/UIController.h"
#include "tutorial/BackendTutorial.h"
#include "tutorial/TutorialLabel.h"
#include "tutorial/TutorialRunner.h"
#include "widgets/UIBlinking.h"
#include "widgets/UIButtonOverride.h"
#include "widgets/UIScreenManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <iterator>

namespace {

// Applies to each half of the fade: a step with a fade takes one second to cover the screen and
// another to uncover it.
constexpr float FadeSeconds = 1;
/// Longer than the pause between the two taps of a double tap.
constexpr double HoldOffSeconds = 0.5;
constexpr std::string_view FieldPrefix = "field-";

void Goto(std::string_view screen) {
    if (const Engine::Ref<UIScreenManager> manager = UIScreenManager::Instance()) {
        manager->GotoScreen(UIScreenManager::FindScreenByName(screen));
    }
}

/// The player's own record when signed in, else a stand-in.
Tovaro::Player User() {
    if (TApi::Session && !TApi::Session->Me.Id.empty()) {
        return TApi::Session->Me.Player;
    }
    return {.Id = "me", .Name = "Me"};
}

// A step that lists no squares gives an empty vector; otherwise order and duplicates are kept, and
// a malformed coordinate throws out of ParseFieldString.
std::vector<Vector2i> Squares(const std::optional<std::vector<std::string>>& names) {
    std::vector<Vector2i> squares;
    for (const std::string& name : names.value_or(std::vector<std::string>())) {
        squares.push_back(TutorialRunner::ParseFieldString(name));
    }
    return squares;
}

/// Listed labels, inactive ones included, gathered first: switching objects on may list further ones.
std::vector<Engine::Ref<TutorialLabel>> AllLabels() {
    std::vector<Engine::Ref<TutorialLabel>> labels;
    for (const Engine::Ref<TutorialLabel>& label : TutorialLabel::InstancesAll()) {
        labels.push_back(label);
    }
    return labels;
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::ranges::find(names, name) != names.end();
}

// The whole text has to be one number: "-3" is read as -3, while "", "+3", " 3", "3x" and a value
// too large for an int all give nullopt.
std::optional<int> ReadInt(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// The error quotes `name`, the full name from the step, because the part in `text` alone, perhaps
// empty, would not tell which entry is wrong.
int ReadCoordinate(std::string_view text, std::string_view name) {
    const std::optional<int> value = ReadInt(text);
    if (!value) {
        throw Engine::ArgumentError(fmt::format("Invalid square {0}", name));
    }
    return *value;
}

// `what` must not be empty, as it would then be found at every position and the loop would not
// end.
void ReplaceAll(std::string& text, std::string_view what, std::string_view with) {
    // The search goes on behind the inserted text, so a replacement that itself contains `what` is
    // not replaced again.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
}

/// The first label at or below `object`, inactive ones included.
Engine::Ref<Engine::Label> FirstLabelBelow(const Engine::SceneObject& object) {
    // Depth first, starting with the children: a label on `object` itself is not looked at, and
    // everything below one child is searched before the next child's own label.
    for (const Engine::Ref<Engine::SceneObject>& child : object.Children()) {
        if (const Engine::Ref<Engine::Label> own = child->GetComponent<Engine::Label>()) {
            return own;
        }
        if (const Engine::Ref<Engine::Label> below = FirstLabelBelow(*child)) {
            return below;
        }
    }
    return nullptr;
}

} // namespace

// Runs one step from start to end: cover, set up, uncover, track. The state is held by shared
// pointer because the routine is suspended during the fades, and the runner may have gone on to
// another step by the time it resumes.
Engine::Routine TutorialRunner::CoRunState(std::shared_ptr<Tutorial::State> state) {
    Engine::Log::Info("Running tutorial state {0} with condition {1}", state->id, state->condition.value_or(""));
    // Decided once, so that the uncovering matches the covering; a step without a fade does all of
    // its setup without yielding.
    const bool isFading = state->showFade && fadeOverlay;
    if (isFading) {
        // Set before the first frame of the fade and cleared only after the last, so that input
        // stays blocked while the screen changes underneath.
        fadeOverlay->BlocksInput = true;
        const Engine::Tween cover =
            Engine::Tween::Property(*fadeOverlay, &Engine::CanvasGroup::Alpha, 1, FadeSeconds, Engine::Ease::QuartOut);
        co_yield cover;
    }

    // The screen and the panel come before the arrows, whose ends are looked up among the objects
    // then in the scene. Invalid screen or panel names throw here, before arrows or buttons are
    // touched.
    SetupScreen(*state);
    SetupPanel(*state);
    SetupArrows(*state);
    SetupButtons(*state);
    SetupBlinking(*state);
    HoldOffPresses();
    if (const Engine::Ref<Data> data = Data::Instance()) {
        data->HasUncommitedTurnInTutorial = state->hasUncommitedTurn;
    }

    // The overlay is tested again here and after the next yield, since it may have been destroyed
    // while the routine was suspended.
    if (isFading && fadeOverlay) {
        const Engine::Tween uncover =
            Engine::Tween::Property(*fadeOverlay, &Engine::CanvasGroup::Alpha, 0, FadeSeconds, Engine::Ease::QuartOut);
        co_yield uncover;
        if (fadeOverlay) {
            fadeOverlay->BlocksInput = false;
        }
        // The first hold-off lasts 0.5 seconds and the uncovering takes 1, so the first has run
        // out by now and has to be started afresh.
        HoldOffPresses();
    }

    if (state->track) {
        const Engine::Ref<Data> data = Data::Instance();
        // Before the first scripted match there is no match to name.
        const std::string match = data && data->TovaroRunningGame ? data->TovaroRunningGame->Id : "none";
        TApi::Track("tutorial", *state->track, match, Version::Nr);
    }
}

// Accepts "playscreen" and "main" only; a step that names no screen is read as "" and throws like
// an unknown name.
void TutorialRunner::SetupScreen(const Tutorial::State& state) {
    const std::string screen = state.screen.value_or("");
    if (screen == "playscreen") {
        const Tutorial::PlayscreenSetup setup = state.playscreenSetup.value_or(Tutorial::PlayscreenSetup());
        const Tovaro::Player opponent{.Id = "opponent", .Name = setup.opponent};
        const auto [runningGame, gameState] = ParsePlayscreenSetup(setup, User(), opponent);
        // The locks are stored before DoGame is called, so that the game does not start under
        // those of the previous step. The flag is the reverse of the step's: playfieldEnabled
        // false means locked.
        if (const Engine::Ref<Data> data = Data::Instance()) {
            data->IsPlayfieldLocked = !state.playfieldEnabled;
            data->UnlockedFields = Squares(state.playfieldEnabledFields);
            data->UnlockedPieces = Squares(state.playfieldEnabledPieces);
        }
        if (const Engine::Ref<UIController> controller = UIController::Instance()) {
            controller->DoGame(runningGame, gameState, state.showReplay, state.startAtReplayIdxOffset);
        }
    } else if (screen == "main") {
        // Stored before the change of screen, so that the scripted list is in place when "Main"
        // comes up. A step without one stores a default setup, which replaces that of an earlier
        // step.
        if (BackendTutorial::Instance != nullptr) {
            BackendTutorial::Instance->mainSetup = state.mainSetup.value_or(Tutorial::MainSetup());
        }
        Goto("Main");
    } else {
        throw Engine::ArgumentError(fmt::format("Invalid screen {0}", screen));
    }
}

void TutorialRunner::SetupPanel(const Tutorial::State& state) {
    const std::string type = state.type.value_or("");
    // Leaves before the overlay is needed, so such a step works without one. It hides nothing
    // either: a panel that is still up stays up.
    if (type == "Nothing") {
        return;
    }
    // One row of the table below. Ok is null where the step has no say over a button, and Fields
    // holds the inputs to be emptied when the panel is shown.
    struct Panel {
        std::string_view Type;
        Engine::Ref<Engine::Label> Text;
        Engine::Ref<Engine::Button> Ok;
        std::vector<Engine::Ref<Engine::InputField>> Fields;
    };
    const Engine::Ref<UITutorial> ui = uiTutorial;
    if (!ui) {
        throw Engine::InvalidOperationError("The tutorial has no overlay");
    }
    // Each Type serves twice: it is matched against the step's type and then handed to Show, which
    // compares it with the names of the overlay's children. Renaming a panel means changing both.
    const std::vector<Panel> panels{
        {"Textbox", ui->TextboxText, ui->TextboxOk, {}},
        {"TextboxTop", ui->TextboxTopText, ui->TextboxTopOk, {}},
        {"TextboxBottom", ui->TextboxBottomText, ui->TextboxBottomOk, {}},
        {"Username", ui->UsernameText, nullptr, {ui->UsernameInputField}},
        {"Mail", ui->MailText, nullptr, {ui->MailInputField}},
        {"Password", ui->PasswordText, nullptr, {ui->PasswordInputField1, ui->PasswordInputField2}},
        {"YesNo", ui->YesNoText, nullptr, {}},
    };
    // Looked up before anything is shown, so that an unknown type, or none at all, throws and
    // leaves the overlay as it was.
    const auto panel = std::ranges::find(panels, std::string_view(type), &Panel::Type);
    if (panel == panels.end()) {
        throw Engine::ArgumentError(fmt::format("Invalid type {0}", type));
    }
    // The text is filled in before the fields are emptied: it may quote them.
    const std::string text = FillIn(state.text);
    ui->Show(panel->Type);
    if (panel->Text) {
        panel->Text->Text = text;
    }
    if (panel->Ok) {
        if (const Engine::Ref<Engine::Label> caption = FirstLabelBelow(panel->Ok->Object())) {
            caption->Text = state.buttonText;
        }
        // Show switches only the panels themselves. The button keeps its own state from step to
        // step, so it is set both ways here; otherwise one hidden by an earlier step would stay
        // hidden.
        panel->Ok->Object().SetActive(state.isTextboxOkVisible);
    }
    // Only the shown panel's fields are emptied. What was typed into the earlier ones has to
    // survive, because CreateAndSetupAccount reads name, password and mail from the fields at the
    // end.
    for (const Engine::Ref<Engine::InputField>& field : panel->Fields) {
        if (field) {
            field->SetText("");
        }
    }
}

// With "Ann" in the username field, "Hi {{username}}!" becomes "Hi Ann!". No text gives an empty
// string, and without an overlay the placeholders are left standing.
std::string TutorialRunner::FillIn(const std::optional<std::string>& text) const {
    std::string filled = text.value_or("");
    // What the user typed shows as typed, whatever tags it holds.
    if (uiTutorial) {
        ReplaceAll(filled, "{{username}}", Engine::RichText::Escape(FieldText(uiTutorial->UsernameInputField)));
        ReplaceAll(filled, "{{mail}}", Engine::RichText::Escape(FieldText(uiTutorial->MailInputField)));
    }
    return filled;
}

void TutorialRunner::SetupArrows(const Tutorial::State& state) const {
    // Both kinds are hidden before the test for arrows, so that a step without any clears those of
    // the step before.
    QxMessenger::Broadcast("arrow.static.hide");
    QxMessenger::Broadcast("arrow.moving.hide");
    if (!state.arrows) {
        return;
    }
    // A copy: a listener may go as far as to replace the step.
    const std::vector<Tutorial::Arrow> arrows = *state.arrows;
    for (std::size_t i = 0; i < arrows.size(); ++i) {
        // The index is the place in the step's list and runs across both kinds: for a static, a
        // moving and another static arrow, the static ones are sent with 0 and 2 and the moving
        // one with 1.
        const int idx = static_cast<int>(i);
        const Engine::Vec3 from = FindObjPos(arrows[i].from);
        const Engine::Vec3 to = FindObjPos(arrows[i].to);
        // Every type other than "animated-move" is drawn as a static arrow, with no error for an
        // unknown one.
        if (arrows[i].type == "animated-move") {
            QxMessenger::Broadcast<ArrowManager::Info>("arrow.moving.show", ArrowManager::Info(idx, from, to));
        } else {
            QxMessenger::Broadcast<ArrowManager::Info>("arrow.static.show",
                                                       ArrowManager::Info(idx, from, to, lightgrey));
        }
    }
}

// Steps don't build on each other: everything an earlier step disabled or hid is first reset, and
// only then are this step's lists applied. A name in both lists gets both flags.
void TutorialRunner::SetupButtons(const Tutorial::State& state) {
    if (const Engine::Ref<HideManager> hider = HideManager::Instance()) {
        hider->Clear();
    }
    const std::vector<Engine::Ref<TutorialLabel>> labels = AllLabels();
    for (const Engine::Ref<TutorialLabel>& label : labels) {
        if (!label) {
            continue;
        }
        label->Object().SetActive(true);
        if (const Engine::Ref<UIButtonOverride> button = label->Object().GetComponent<UIButtonOverride>()) {
            button->IsDisabled = false;
            button->IsHidden = false;
        }
        label->IsHidden = false;
        label->Refresh();
    }
    if (state.buttonsDisable) {
        // Names are compared with the label's Label, so all labels that share a name are affected,
        // and a name that no label bears is passed over.
        for (const Engine::Ref<TutorialLabel>& label : labels) {
            if (label && Contains(*state.buttonsDisable, label->Label)) {
                if (const Engine::Ref<UIButtonOverride> button = label->Object().GetComponent<UIButtonOverride>()) {
                    button->IsDisabled = true;
                }
            }
        }
    }
    if (state.buttonsHide) {
        if (const Engine::Ref<HideManager> hider = HideManager::Instance()) {
            // The hide manager is told every name, even one without a label; the loop after it
            // deals with the labels themselves.
            for (const std::string& name : *state.buttonsHide) {
                hider->Set(name, true);
            }
        }
        for (const Engine::Ref<TutorialLabel>& label : labels) {
            if (label && Contains(*state.buttonsHide, label->Label)) {
                if (const Engine::Ref<UIButtonOverride> button = label->Object().GetComponent<UIButtonOverride>()) {
                    button->IsHidden = true;
                }
                label->IsHidden = true;
                label->Refresh();
            }
        }
    }
}

// Keeps the second tap of a double tap on the last step's button from pressing a button of the new
// step. It has to run after SetupPanel and SetupButtons, which decide what is shown.
void TutorialRunner::HoldOffPresses() const {
    std::vector<Engine::Ref<Engine::Button>> buttons;
    if (uiTutorial) {
        buttons = uiTutorial->Object().GetComponentsInChildren<Engine::Button>();
    }
    for (const Engine::Ref<TutorialLabel>& label : AllLabels()) {
        if (!label) {
            continue;
        }
        std::ranges::copy(label->Object().GetComponentsInChildren<Engine::Button>(), std::back_inserter(buttons));
        // A button that this step shows again is still switched off until its override's next pass.
        if (const Engine::Ref<UIButtonOverride> override = label->Object().GetComponent<UIButtonOverride>()) {
            // This may add a null or a button that is in the list already. Nulls are skipped
            // below, and a duplicate merely gets the same time twice.
            buttons.push_back(override->button);
        }
    }
    // Taken once for all buttons: at time 12 they all take presses again from 12.5.
    const double from = Engine::Time::Now() + HoldOffSeconds;
    for (const Engine::Ref<Engine::Button>& button : buttons) {
        if (button) {
            button->TakesPressesFrom = from;
        }
    }
}

// Two passes: blinking is switched off on every label first, so that one which blinked in the last
// step and is not named in this one stops.
void TutorialRunner::SetupBlinking(const Tutorial::State& state) {
    const std::vector<Engine::Ref<TutorialLabel>> labels = AllLabels();
    for (const Engine::Ref<TutorialLabel>& label : labels) {
        if (!label) {
            continue;
        }
        label->Object().SetActive(true);
        if (const Engine::Ref<UIBlinking> blinking = label->Object().GetComponent<UIBlinking>()) {
            blinking->IsBlinking = false;
        }
    }
    for (const Engine::Ref<TutorialLabel>& label : labels) {
        if (label && Contains(state.buttonsBlinking, label->Label)) {
            if (const Engine::Ref<UIBlinking> blinking = label->Object().GetComponent<UIBlinking>()) {
                blinking->IsBlinking = true;
            }
        }
    }
}

// "field-3-4" gives {3, 4} and "field--1-2" gives {-1, 2}. No text, or text in which the pattern
// is not found, gives {0, 0}; a match whose parts are not whole numbers throws, as "field-1-2-3"
// does with "1-2" and "3".
Vector2i TutorialRunner::ParseFieldString(const std::optional<std::string>& text) {
    if (!text) {
        return {0, 0};
    }
    // Read as the pattern "field-([0-9-]+)-([0-9-]+)" would, anywhere in the text: the first group takes all it
    // can, up to the last '-' of the run that still leaves the second group a character.
    const std::string_view all = *text;
    // A prefix without usable numbers does not end the search: "field-x field-2-5" gives {2, 5}.
    for (std::size_t at = all.find(FieldPrefix); at != std::string_view::npos; at = all.find(FieldPrefix, at + 1)) {
        const std::size_t start = at + FieldPrefix.size();
        std::size_t end = start;
        // The cast is needed because isdigit is undefined for negative values, which a plain char
        // can have outside ASCII.
        while (end < all.size() && (std::isdigit(static_cast<unsigned char>(all[end])) != 0 || all[end] == '-')) {
            ++end;
        }
        const std::string_view run = all.substr(start, end - start);
        // The shortest match has three characters: one for each group and the '-' between them.
        if (run.size() < 3) {
            continue;
        }
        // The last character is left out of the search so that the second group cannot be empty:
        // in "3-4" only "3-" is searched, which puts the split at 1.
        const std::size_t split = run.substr(0, run.size() - 1).rfind('-');
        // With no '-' there is only one group, as in "123"; with the split at 0, as in "-12", the
        // first group would be empty.
        if (split == std::string_view::npos || split == 0) {
            continue;
        }
        return {ReadCoordinate(run.substr(0, split), all), ReadCoordinate(run.substr(split + 1), all)};
    }
    return {0, 0};
}

// The position of the named object plus the offset. With an empty name the offset counts from the
// origin, so {1, 2, 0} is itself the position.
Engine::Vec3 TutorialRunner::FindObjPos(const Tutorial::ObjPos& objPos) const {
    Engine::Vec3 position(0);
    if (!objPos.obj.empty()) {
        bool isFound = false;
        // A copy: a resolver may register further ones.
        const std::vector<ObjPositionResolver> resolvers = objPositionResolvers;
        // The resolvers are asked in the order they were added, and the first whose second value
        // is true wins.
        for (const ObjPositionResolver& resolve : resolvers) {
            const QxTuple<Engine::Vec3, bool> answer = resolve(objPos.obj);
            if (answer.y()) {
                position = answer.x();
                isFound = true;
                break;
            }
        }
        // An unknown name is only logged: the arrow is still drawn, from the origin plus the
        // offset.
        if (!isFound) {
            Engine::Log::Warning("could not find obj with name {0}", objPos.obj);
        }
    }
    if (objPos.offset) {
        position += Engine::Vec3(objPos.offset->x, objPos.offset->y, objPos.offset->z);
    }
    return position;
}

// The order matters: squares first, then tutorial labels, then any active object of that name. A
// name that begins with "field-" never gets past the first resolver, which either answers it or
// throws.
void TutorialRunner::AddPositionResolvers() {
    objPositionResolvers.emplace_back([](const std::string& name) -> QxTuple<Engine::Vec3, bool> {
        const std::string square = name == "center" ? "field-3-3" : name;
        if (!square.starts_with(FieldPrefix)) {
            return {Engine::Vec3(0), false};
        }
        // "field-<column>-<row>": the second and third parts.
        const std::string_view rest = std::string_view(square).substr(FieldPrefix.size());
        // Split at the first '-', unlike in ParseFieldString, so negative columns are not
        // accepted: "field--1-2" has an empty column and throws. So does "field-3", whose row is
        // empty.
        const std::size_t dash = rest.find('-');
        const std::string_view column = rest.substr(0, dash);
        const std::string_view row = dash == std::string_view::npos ? std::string_view() : rest.substr(dash + 1);
        // Whatever follows a further '-' is dropped: "field-2-4-top" is column 2, row 4.
        const std::string_view rowOnly = row.substr(0, row.find('-'));
        const int x = ReadCoordinate(column, name);
        const int y = ReadCoordinate(rowOnly, name);
        const Engine::Ref<GameLoop> loop = GameLoop::Instance();
        // Still answered with true, so that the later resolvers are not asked and no warning is
        // logged; the position is then the origin.
        if (!loop) {
            return {Engine::Vec3(0), true};
        }
        // The axes are the steps from one square to the next: column 2, row 4 lies at 2 * AxisX +
        // 4 * AxisY.
        return {loop->AxisX * static_cast<float>(x) + loop->AxisY * static_cast<float>(y), true};
    });
    objPositionResolvers.emplace_back([](const std::string& name) -> QxTuple<Engine::Vec3, bool> {
        // Inactive labels count too, and the first one with the name wins.
        for (const Engine::Ref<TutorialLabel>& label : AllLabels()) {
            if (label && label->Label == name) {
                if (const Engine::Ref<Engine::RectTransform> rect =
                        label->Object().GetComponent<Engine::RectTransform>()) {
                    // The arrows take world positions, so a label in the UI is converted through
                    // the main camera; one without a RectTransform gives its transform's position
                    // directly.
                    return {QxUIUtils::GetWorldPosOfUI(Engine::Camera::Main(), *rect), true};
                }
                return {label->Object().Transform.Position(), true};
            }
        }
        return {Engine::Vec3(0), false};
    });
    objPositionResolvers.emplace_back([](const std::string& name) -> QxTuple<Engine::Vec3, bool> {
        // An object turns up once for each of its active components; the first hit is enough, as
        // they share one transform.
        for (const Engine::Ref<Engine::Component>& component : Engine::Scene::ActiveComponents()) {
            if (component && component->Object().Name == name && component->Object().IsActiveInHierarchy()) {
                return {component->Object().Transform.Position(), true};
            }
        }
        return {Engine::Vec3(0), false};
    });
}
