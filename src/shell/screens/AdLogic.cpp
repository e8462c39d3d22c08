/*
 * Drives one advert from its choice to the way out. Each time the screen comes on, the countdown
 * restarts and a new advert is picked, which sets the name and blanks the picture. Every frame
 * then derives the time left from the real clock and unlocks the button at zero, while the late
 * update draws the picture once the layout gives it a size. Leaving goes through one shared step,
 * whether the player waits or opts out. The weights live in the component, so they carry over from
 * one showing to the next.
 */
#include "shell/screens/AdLogic.h"

#include "backend/TApi.h"
#include "config/Version.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"
#include "engine/core/OpenUrl.h"
#include "engine/core/Preferences.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/graphics/Pictures.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "kit/QxRandomHelper.h"
#include "widgets/UIScreenManager.h"

#include <fmt/core.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

/// The other studios' games, all of them our own inventions.
AdLogic::Ad Table[] = {
    {"Lantern Ferry", "https://example.org/ios/lantern-ferry", "https://example.org/android/lantern-ferry",
     "https://lantern-ferry.example.org/"},
    {"Tidepool Tactics", "https://example.org/ios/tidepool-tactics", "https://example.org/android/tidepool-tactics",
     "https://tidepool-tactics.example.org/"},
    {"Copper Orchard", "https://example.org/ios/copper-orchard", "", "https://copper-orchard.example.org/"},
    {"Starling Post", "https://example.org/ios/starling-post", "https://example.org/android/starling-post",
     "https://starling-post.example.org/"},
    {"Quiet Harbour", "https://example.org/ios/quiet-harbour", "https://example.org/android/quiet-harbour",
     "https://quiet-harbour.example.org/"},
    {"Pebble Parade", "https://example.org/ios/pebble-parade", "https://example.org/android/pebble-parade",
     "https://pebble-parade.example.org/"},
    {"Thimble Knights", "https://example.org/ios/thimble-knights", "", "https://thimble-knights.example.org/"},
    {"Fernway Express", "https://example.org/ios/fernway-express", "https://example.org/android/fernway-express",
     "https://fernway-express.example.org/"},
    {"Saltmarsh Sketch", "https://example.org/ios/saltmarsh-sketch", "https://example.org/android/saltmarsh-sketch",
     "https://saltmarsh-sketch.example.org/"},
    {"Clockwork Kites", "https://example.org/ios/clockwork-kites", "https://example.org/android/clockwork-kites",
     "https://clockwork-kites.example.org/"},
    {"Honeycomb Heist", "https://example.org/ios/honeycomb-heist", "", "https://honeycomb-heist.example.org/"},
    {"Lumen Loom", "https://example.org/ios/lumen-loom", "https://example.org/android/lumen-loom",
     "https://lumen-loom.example.org/"},
    {"Otter Almanac", "https://example.org/ios/otter-almanac", "https://example.org/android/otter-almanac",
     "https://otter-almanac.example.org/"},
    {"Velvet Comet", "https://example.org/ios/velvet-comet", "https://example.org/android/velvet-comet",
     "https://velvet-comet.example.org/"},
};

// "Lantern Ferry" gives "AdImages/lanternferry.svg", so renaming a game means renaming its
// picture. The casts to `unsigned char` are needed because the character functions are undefined
// for negative values.
std::string PictureOf(const std::string& gameName) {
    std::string file;
    for (const char c : gameName) {
        if (std::isspace(static_cast<unsigned char>(c)) == 0) {
            file += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return fmt::format("AdImages/{}.svg", file);
}

} // namespace

// The picture is made from `this->gameName` because the parameter of that name has already been
// moved from. This relies on `gameName` being declared before `picture`, as members are
// initialised in order of declaration.
AdLogic::Ad::Ad(std::string gameName, std::string urliOS, std::string urlAndroid, std::string urlGeneric)
    : gameName(std::move(gameName)), urliOS(std::move(urliOS)), urlAndroid(std::move(urlAndroid)),
      urlGeneric(std::move(urlGeneric)), picture(PictureOf(this->gameName)) {}

// Copies the table with equal weights, so all adverts start with the same chance. Until this has
// run, there is nothing to pick from.
void AdLogic::OnCreated() {
    for (const Ad& ad : Table) {
        Ads.emplace_back(ad, 1);
    }
}

void AdLogic::OnEnable() {
    Reset();
}

void AdLogic::Reset() {
    timer = AdLength;
    timestampAdOpened = Engine::Time::Real();
    // Locked at once, so that a button left unlocked by the previous countdown cannot be pressed
    // before the next update.
    if (Button) {
        Button->Interactable = false;
    }
    PickAd();
}

// With no adverts at all, the earlier selection and the widgets stay as they are.
void AdLogic::PickAd() {
    if (Ads.empty()) {
        return;
    }
    selectedAd = QxRandomHelper::PickWeightedRandomWithFallback(Ads);
    // `selectedAd` is a copy, so its entry in the list has to be found again by name. Names must
    // therefore be unique: adverts that share one would all drop to weight 0 together.
    for (auto& [ad, weight] : Ads) {
        if (ad.gameName == selectedAd.gameName) {
            weight = 0;
        }
    }
    if (gameNameDisplay) {
        gameNameDisplay->Text = selectedAd.gameName;
    }
    // Cleared and hidden, so that the previous game's picture does not show beside the new name.
    if (adImage) {
        // Drawn once laid out, at the size shown.
        adImage->Sprite = {};
        adImage->SetEnabled(false);
    }
}

void AdLogic::Update() {
    // Measured from the opening time instead of summed up per frame, so skipped or slow frames do
    // not stretch the countdown.
    const double elapsed = Engine::Time::Real() - timestampAdOpened;
    timer = std::max(0.0f, AdLength - static_cast<float>(elapsed));
    IsPlaying = timer > 0;
    if (timerDisplay) {
        timerDisplay->Text = CountdownText(timer);
    }
    if (IsPlaying) {
        // The countdown shows whole seconds: the next one comes when the fraction has run out.
        Engine::MainLoop::WakeAt(Engine::Time::Now() + (timer - std::floor(timer)));
    }
    if (Button) {
        Button->Interactable = !IsPlaying;
    }
}

void AdLogic::LateUpdate() {
    // An empty picture name means that no advert is chosen or that its picture failed to load.
    if (!adImage || selectedAd.picture.empty()) {
        return;
    }
    const Engine::Ref<Engine::RectTransform> rect = adImage->Object().GetComponent<Engine::RectTransform>();
    const Engine::Ref<Engine::Canvas> canvas = adImage->Object().GetComponentInParent<Engine::Canvas>();
    if (!rect || !canvas) {
        return;
    }
    // The pictures are square; as large as fits.
    const Engine::Vec2 room = rect->LocalRect().Size;
    const float points = std::min(room.x, room.y);
    // The layout size is in canvas units and the texture in pixels: room of 300 by 200 at scale 2
    // gives 200 points and 400 pixels, hence 2 pixels per unit below.
    const int pixels = static_cast<int>(std::lround(points * canvas->Scale()));
    Engine::Sprite& sprite = adImage->Sprite;
    // Runs every frame, so the picture is drawn anew only if the advert or the pixel size has
    // changed. Leaving at 0 pixels also keeps the division by `points` below from dividing by
    // zero.
    if (pixels <= 0 || (sprite.Texture && sprite.Name == selectedAd.picture && sprite.Texture->Width() == pixels)) {
        return;
    }
    try {
        sprite = {.Name = selectedAd.picture,
                  .Texture = Engine::Pictures::Load(selectedAd.picture, pixels, 0),
                  .PixelsPerUnit = static_cast<float>(pixels) / points};
        adImage->SetEnabled(true);
    } catch (const std::exception& error) {
        Engine::Log::Warning("no picture for the advert {}: {}", selectedAd.gameName, error.what());
        // Stops a broken picture from being loaded and logged again every frame. Only the selected
        // copy is cleared; the entry in `Ads` keeps its name, so a later showing tries again.
        selectedAd.picture.clear();
    }
}

// Rounds down, and treats negative input as 0: 7.9 gives "0:07" and 12.3 gives "0:12".
std::string AdLogic::CountdownText(float secondsLeft) {
    const int whole = static_cast<int>(std::floor(std::max(secondsLeft, 0.0f)));
    return whole >= 10 ? fmt::format("0:{}", whole) : fmt::format("0:0{}", whole);
}

// Does not look at the countdown itself; the wait is imposed through the button's `Interactable`.
void AdLogic::Continue() {
    if (const Engine::Ref<UIScreenManager> manager = UIScreenManager::Instance()) {
        manager->GotoScreen(UIScreenManager::FindScreenByName("Playscreen"));
    }
}

// The choice is stored before anything else. A failed save is only logged, so the player still
// moves on, and without waiting for the countdown.
void AdLogic::Disable() {
    Engine::Preferences::SetString("AdsDisabledByPlayer", "true");
    try {
        // For good, even if the game does not end cleanly.
        Engine::Preferences::Save();
    } catch (const std::exception& error) {
        Engine::Log::Warning("the opt-out of adverts is kept for this run only: {}", error.what());
    }
    // Usage is reported only if the backend has been set up; the opt-out does not depend on it.
    if (TApi::IsInitialised()) {
        TApi::Track(Engine::NameOf(Engine::Application().Platform), "AdsDisabled", "unknown", Version::Nr);
    }
    Continue();
}

// A platform without its own store address falls through to the web page: "Copper Orchard" has no
// Android address, so Android opens its generic one. Linux always takes that last branch, and
// nothing opens if it is empty too.
void AdLogic::OpenAdURL() {
    const Engine::PlatformKind platform = Engine::Application().Platform;
    if (platform == Engine::PlatformKind::Android && !selectedAd.urlAndroid.empty()) {
        Engine::OpenUrl(selectedAd.urlAndroid);
    } else if (platform == Engine::PlatformKind::IOS && !selectedAd.urliOS.empty()) {
        Engine::OpenUrl(selectedAd.urliOS);
    } else if (!selectedAd.urlGeneric.empty()) {
        Engine::OpenUrl(selectedAd.urlGeneric);
    }
}
