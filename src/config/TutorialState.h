#pragma once

#include "config/TutorialPositions.h"
#include "config/TutorialSetups.h"

#include <boost/describe/class.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tutorial {

/// One step of the document "tutorial", or a template for steps. Its keys there are the names of the fields.
/// A field is optional where a template that leaves it out differs from one that sets it to nothing.
struct State {
    static constexpr std::string_view DefaultButtonText = "CONTINUE";

    std::string id;
    /// Restoring this step goes back to the nearest earlier one without the flag.
    bool notPossibleToPersist = false;
    /// Makes this a template of that name. Its key is "template".
    std::string template_;
    std::vector<std::string> useTemplate;

    /// "playscreen" stages `playscreenSetup`, "main" stages `mainSetup`.
    std::optional<std::string> screen;
    std::optional<PlayscreenSetup> playscreenSetup;
    std::optional<MainSetup> mainSetup;

    /// Buttons, by their tutorial labels.
    std::vector<std::string> buttonsBlinking;
    std::optional<std::vector<std::string>> buttonsDisable;
    std::optional<std::vector<std::string>> buttonsHide;

    /// When false, only `playfieldEnabledFields` and `playfieldEnabledPieces` take input.
    bool playfieldEnabled = false;
    /// The tracking event that is sent once the step is set up.
    std::optional<std::string> track;

    /// The panel: "Textbox", "TextboxTop", "TextboxBottom", "Username", "Mail", "Password", "YesNo" or "Nothing".
    std::optional<std::string> type;
    /// "{{username}}" and "{{mail}}" stand for what the user typed.
    std::optional<std::string> text;
    std::optional<std::string> title;
    /// The toast for a mail address or a name that cannot be used.
    std::optional<std::string> error;
    bool isTextboxOkVisible = true;
    /// Meeting this step's condition ends the tutorial and creates the account.
    bool isLastTutorialStep = false;
    std::string buttonText{DefaultButtonText};
    /// What moves the tutorial on.
    std::optional<std::string> condition;
    std::optional<std::vector<Arrow>> arrows;

    /// Squares, and pieces by their squares, each as "field-<column>-<row>".
    std::optional<std::vector<std::string>> playfieldEnabledFields;
    std::optional<std::vector<std::string>> playfieldEnabledPieces;

    bool oldGamesEnabled = false;
    bool startGamesEnabled = false;
    bool showReplay = false;
    int startAtReplayIdxOffset = 0;
    bool showFade = false;
    bool hasUncommitedTurn = false;
    /// On the last step: the first matches of the new account.
    std::vector<PlayscreenSetup> postTutorialGameStates;

    bool IsTemplate() const { return !template_.empty(); }

    /// Takes over what the template sets: it wins over the step's own values, but switches nothing off.
    /// Null changes nothing.
    State& Merge(const State* source);

    std::string ToString() const;
};
BOOST_DESCRIBE_STRUCT(State, (),
                      (id, notPossibleToPersist, template_, useTemplate, screen, playscreenSetup, mainSetup,
                       buttonsBlinking, buttonsDisable, buttonsHide, playfieldEnabled, track, type, text, title, error,
                       isTextboxOkVisible, isLastTutorialStep, buttonText, condition, arrows, playfieldEnabledFields,
                       playfieldEnabledPieces, oldGamesEnabled, startGamesEnabled, showReplay, startAtReplayIdxOffset,
                       showFade, hasUncommitedTurn, postTutorialGameStates))

} // namespace Tutorial
