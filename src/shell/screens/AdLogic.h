#pragma once

#include "engine/core/Component.h"
#include "engine/graphics/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Picture.h"

#include <string>
#include <utility>
#include <vector>

/// Runs the advert screen "InterstitialAd": shows another studio's game, picked by weight and not again until every
/// advert has been shown, counts down before the player may go on to the match, opens the game's store page on a
/// tap, and lets the player switch house adverts off for good.
class AdLogic : public Engine::Component {
public:
    struct Ad {
        std::string gameName;
        /// Store pages; either may be empty, and the web page is opened then.
        std::string urliOS;
        std::string urlAndroid;
        std::string urlGeneric;
        /// The resource "AdImages/" and the name lower-cased without white space, such as "AdImages/ottertown.svg".
        std::string picture;

        Ad() = default;
        Ad(std::string gameName, std::string urliOS, std::string urlAndroid, std::string urlGeneric);
    };

    /// Rich text.
    Engine::Ref<Engine::Label> timerDisplay;
    /// Continues to the match; interactive once the countdown has ended.
    Engine::Ref<Engine::Button> Button;
    /// Seconds.
    float AdLength = 5;
    /// Shows the advert's picture, drawn at the size shown.
    Engine::Ref<Engine::Picture> adImage;
    /// Shows the advertised game's name.
    Engine::Ref<Engine::Label> gameNameDisplay;

    Ad selectedAd;
    /// Real time since start-up when the advert appeared.
    double timestampAdOpened = 0;
    /// Each advert with its weight; a shown one has 0 until all have.
    std::vector<std::pair<Ad, int>> Ads;
    /// The countdown runs.
    bool IsPlaying = false;
    /// Seconds left.
    float timer = 0;

    /// Button handlers: on to the screen "Playscreen", where the lobby's match opens.
    void Continue();
    /// Switches adverts off for good, then continues.
    void Disable();
    /// Opens the store page of the platform, or the game's web page.
    void OpenAdURL();

    void PickAd();
    /// Restarts the countdown with a new advert.
    void Reset();

    /// "0:" and the whole seconds left, in two digits: "0:12", "0:07".
    static std::string CountdownText(float secondsLeft);

private:
    void OnCreated() override;
    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;
};
