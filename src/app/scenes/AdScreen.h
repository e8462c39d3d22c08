#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "shell/screens/AdLogic.h"
#include "widgets/UIScreen.h"

/// The house advert that may come before a match: another studio's game as a large picture, which opens its page
/// when tapped, its name, a countdown, the way on to the match and the switch that turns adverts off.
struct AdScreen {
    Engine::Ref<UIScreen> Screen;
    Engine::Ref<AdLogic> Logic;

    /// Builds the screen "InterstitialAd" under the canvas `parent`.
    static AdScreen Build(Engine::SceneObject& parent);
};
