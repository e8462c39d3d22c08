/*
 * Rebuilds the label's text every frame, so a change of format or match shows without any
 * notification.
 */
#include "widgets/UIVersion.h"

#include "config/Version.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"

#include <fmt/core.h>

#include <stdexcept>

namespace {

constexpr std::size_t ShownIdLength = 5;

} // namespace

void UIVersion::Update() {
    const Engine::Ref<Engine::Label> label = Object().GetComponent<Engine::Label>();
    if (!label) {
        return;
    }
    std::string match = "n/a";
    // An id shorter than five characters counts as none: "abcd" leaves "n/a", while "abcdefg"
    // gives "abcde".
    if (const std::optional<std::string> id = OpenMatchId ? OpenMatchId() : std::nullopt;
        id && id->size() >= ShownIdLength) {
        match = id->substr(0, ShownIdLength);
    }
    // A format that the scene got wrong shows itself rather than failing every frame.
    try {
        label->Text = fmt::format(fmt::runtime(Format), Version::Id(), match);
    } catch (const std::runtime_error&) {
        label->Text = Format;
    }
}
