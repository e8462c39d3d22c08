/*
 * Keeps the pick in `SelectedSticker` and carries it to the button tints and the confirm button
 * through `ShowPick`. Showing a sticker over the board is a separate path that leaves the pick
 * alone: `Show` checks the name, and `CoShow` waits and then places a copy.
 */
#include "playfield/StickerManager.h"

#include "engine/core/Random.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "kit/QxMessenger.h"

void StickerManager::Start() {
    QxSingletonManuallyCreated::Start();
    SelectedSticker = "none";
    QxMessenger::AddListener("ui.stickers.reset", this, [this] { Reset(); });
    QxMessenger::AddListener<std::string>("ui.stickers.show", this, [this](const std::string& name) { Show(name); });
}

void StickerManager::Open() {
    if (PopupGroup) {
        PopupGroup->SetActive(true);
    }
}

void StickerManager::Close() {
    if (PopupGroup) {
        PopupGroup->SetActive(false);
    }
}

void StickerManager::Select(const std::string& name) {
    // Selecting "gg" twice gives "gg", then "none".
    SelectedSticker = name == SelectedSticker ? "none" : name;
    ShowPick();
    Close();
}

void StickerManager::Reset() {
    SelectedSticker = "none";
    ShowPick();
}

void StickerManager::ShowPick() {
    ColorHighlightSticker(SelectedSticker);
    const auto sprite = stickerMap.find(SelectedSticker);
    // A pick without a sprite leaves the previous picture on the button.
    if (ConfirmButtonImage && sprite != stickerMap.end()) {
        ConfirmButtonImage->Sprite = sprite->second;
    }
}

void StickerManager::ColorHighlightSticker(const std::string& name) {
    if (!StickersPopup) {
        return;
    }
    for (const Engine::Ref<Engine::SceneObject>& child : StickersPopup->Children()) {
        if (const Engine::Ref<Engine::Button> button = child->GetComponent<Engine::Button>()) {
            // With no pick the name is "none", so a child called "sticker-none" gets the picked
            // tint.
            button->Normal = child->Name == "sticker-" + name ? ColorPicked : ColorNotPicked;
        }
    }
}

void StickerManager::Show(const std::string& name) {
    // Keeps unknown names away from the `at` in `CoShow`, which would throw.
    if (stickerMap.contains(name)) {
        StartRoutine(CoShow(name));
    }
}

// The name is taken by value because the routine goes on after `Show` has returned, when a
// reference could dangle.
Engine::Routine StickerManager::CoShow(std::string name) {
    co_yield Engine::WaitSeconds{1.5f};
    Engine::SceneObject& shown = Engine::Scene::Instantiate(PrefSticker, Object());
    const float x = Engine::Random::Range(-2.0f, 2.0f);
    const float y = Engine::Random::Range(-1.0f, 1.0f);
    // Added to the template's own position: a `Spread` of 50 moves it by up to 100 sideways and 50
    // up or down.
    shown.Transform.LocalPosition += Engine::Vec3(x, y, 0) * Spread;
    const Engine::Sprite& sprite = stickerMap.at(name);
    if (const Engine::Ref<Engine::SpriteRenderer> image = shown.GetComponent<Engine::SpriteRenderer>()) {
        image->Sprite = sprite;
    }
    for (const Engine::Ref<Engine::Picture>& picture : shown.GetComponentsInChildren<Engine::Picture>()) {
        picture->Sprite = sprite;
    }
}
