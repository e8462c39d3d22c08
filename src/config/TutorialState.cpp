/*
 * Merges a template into a step, field by field, and formats a step as a short text. Fields that
 * `Merge` does not touch, such as `id` and `buttonsBlinking`, remain the step's own.
 */
#include "config/TutorialState.h"

#include <fmt/core.h>

namespace Tutorial {
namespace {

// An empty list or text still counts as set, so it replaces a filled one.
template <class T>
void TakeIfSet(std::optional<T>& own, const std::optional<T>& offered) {
    if (offered) {
        own = offered;
    }
}

} // namespace

State& State::Merge(const State* source) {
    if (!source) {
        return *this;
    }
    TakeIfSet(screen, source->screen);
    // Setups are replaced whole; their inner fields are not merged.
    TakeIfSet(playscreenSetup, source->playscreenSetup);
    TakeIfSet(mainSetup, source->mainSetup);
    TakeIfSet(buttonsDisable, source->buttonsDisable);
    TakeIfSet(buttonsHide, source->buttonsHide);
    TakeIfSet(track, source->track);
    TakeIfSet(type, source->type);
    TakeIfSet(text, source->text);
    TakeIfSet(title, source->title);
    TakeIfSet(error, source->error);
    TakeIfSet(condition, source->condition);
    TakeIfSet(arrows, source->arrows);
    TakeIfSet(playfieldEnabledFields, source->playfieldEnabledFields);
    TakeIfSet(playfieldEnabledPieces, source->playfieldEnabledPieces);

    // A plain bool cannot tell "left out" from false, so a template's false has no effect.
    playfieldEnabled |= source->playfieldEnabled;
    oldGamesEnabled |= source->oldGamesEnabled;
    startGamesEnabled |= source->startGamesEnabled;
    showReplay |= source->showReplay;
    showFade |= source->showFade;

    // The default text stands for "not set", so a template with "CONTINUE" leaves the step's own
    // text alone.
    if (source->buttonText != DefaultButtonText) {
        buttonText = source->buttonText;
    }
    return *this;
}

std::string State::ToString() const {
    return fmt::format("{{ id: {} type: {} template: {} }}", id, type.value_or(""), template_);
}

} // namespace Tutorial
