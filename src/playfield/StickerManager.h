#pragma once

#include "engine/core/Color.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/graphics/Sprite.h"
#include "engine/ui/Picture.h"
#include "kit/QxSingleton.h"

#include <map>
#include <string>

/// The sticker picked to go with the next confirmed turn, and the stickers shown over the board: "ui.stickers.reset"
/// drops the pick, and "ui.stickers.show" with a name shows that sticker after a moment.
///
/// Names: "glhf", "grin", "amazed", "sad", "zzz", "wp", "gg", and "none" for no sticker. A name without a sprite, as
/// from a newer client, shows nothing.
class StickerManager : public QxSingletonManuallyCreated<StickerManager> {
public:
    static constexpr const char* Names[] = {"glhf", "grin", "amazed", "sad", "zzz", "wp", "gg", "none"};

    /// A shown sticker: a `Sticker` with a `SpriteRenderer`, or with `Picture`s below it on a canvas.
    Engine::Template PrefSticker;
    /// The unit of the random offset of a shown sticker from the template's position: on a canvas, a square's points.
    float Spread = 1;
    Engine::Ref<Engine::SceneObject> PopupGroup;
    /// Its children are the buttons "sticker-" + name.
    Engine::Ref<Engine::SceneObject> StickersPopup;
    /// Shows the pick on the confirm button.
    Engine::Ref<Engine::Picture> ConfirmButtonImage;
    /// By name, set in the scene.
    std::map<std::string, Engine::Sprite> stickerMap;
    std::string SelectedSticker = "none";
    /// The normal tint of the picked sticker's button, and of the others.
    Engine::Color ColorPicked{1, 1, 0, 1};
    Engine::Color ColorNotPicked = Engine::Colors::White;

    void Open();
    void Close();
    /// Picks the sticker, or drops it when it is the pick already.
    void Select(const std::string& name);
    void Reset();
    void Show(const std::string& name);

private:
    void Start() override;
    void ColorHighlightSticker(const std::string& name);
    void ShowPick();
    Engine::Routine CoShow(std::string name);
};
