#pragma once

#include "engine/ui/Label.h"
#include "engine/ui/Picture.h"

#include <cstdint>
#include <optional>
#include <string>

/// The play screen's header for the opponent of the open match: name, rating (in ranked play) and avatar. It
/// refreshes whenever the play screen is set up for a match and whenever it is enabled, and shows "???" when there
/// is no opponent to show.
class UIGameName : public Engine::Component {
public:
    Engine::Ref<Engine::Picture> Avatar;
    /// The opponent's name, shown literally.
    Engine::Ref<Engine::Label> TextMain;
    /// "rating: 1488"; hidden without a rating.
    Engine::Ref<Engine::Label> TextSub;

private:
    void OnCreated() override;
    void Start() override;
    void OnEnable() override { Refresh(); }
    void Refresh();
    void ShowUnknown();
    void ShowAvatar(const std::string& url);

    /// A rating or picture is shown only if no refresh came after the one that asked for it: the header may have
    /// moved on to another match meanwhile.
    std::uint64_t generation = 0;
    /// The opponent whose rating and picture are shown, or are on their way.
    std::string shownId;
    /// The picture that the avatar shows until the opponent's own is there.
    std::optional<Engine::Sprite> placeholder;
};
