#include "app/scenes/TutorialScreen.h"

#include "app/scenes/Layout.h"
#include "app/scenes/TutorialOverlay.h"
#include "app/theme/Art.h"
#include "app/theme/Palette.h"
#include "app/theme/Widgets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Picture.h"
#include "engine/ui/RectTransform.h"
#include "tutorial/StartTutorial.h"
#include "tutorial/TutorialRunner.h"

// The mascot on the ground, while the first step fades in.
Engine::Ref<UIScreen> BuildTutorialScreen(Engine::SceneObject& root) {
    Engine::SceneObject& screen = Layout::Fill(root, "Tutorial").Object();
    Engine::SceneObject& art = Layout::Place(screen, "Mascot", {0.5f, 0.5f}, {0, 40}, Engine::Vec2(144)).Object();
    Theme::ArtPicture(art, "mascot-friendly", Engine::Vec2(144));
    screen.AddComponent<StartTutorial>();
    return screen.AddComponent<UIScreen>();
}

// The backdrop is the plain ground, or the picture of the tutorial's opponent, which the runner picks.
void BuildTutorial(Engine::SceneObject& match, Engine::SceneObject& root, const Engine::Ref<UIScreen>& play) {
    Engine::SceneObject& backdrop = root.AddChild("Backdrop");
    backdrop.AddComponent<Engine::RectTransform>();
    auto& canvas = backdrop.AddComponent<Engine::Canvas>();
    canvas.ReferenceSize = Theme::ReferenceSize;
    canvas.Order = -1;
    Engine::Picture& ground = Layout::Fill(backdrop, "Ground").Object().AddComponent<Engine::Picture>();
    ground.Color = Theme::Colors::Ground;
    ground.TakesPointer = false;
    Engine::Picture& picture = Layout::Fill(backdrop, "Picture").Object().AddComponent<Engine::Picture>();
    picture.Sprite = Theme::ArtSprite("backdrop", 390);
    // Over the whole window, however wide: kept in its proportions it would end in an edge beside the board.
    picture.PreservesAspect = false;
    picture.TakesPointer = false;
    picture.Object().AddComponent<Theme::SharpArt>();
    for (const Engine::Ref<Engine::SceneObject>& child : root.Children()) {
        if (const Engine::Ref<UIScreen> screen = child->GetComponent<UIScreen>()) {
            (screen == play ? screen->ShowSceneObjects : screen->HideSceneObjects).emplace_back(&backdrop);
        }
    }

    auto& runner = match.AddComponent<TutorialRunner>();
    runner.bg = picture;
    runner.bg1 = Theme::ArtSprite("backdrop-anna", 390);
    runner.bg2 = Theme::ArtSprite("backdrop-benjamin", 390);
    runner.bg3 = Theme::ArtSprite("backdrop-carla", 390);
    runner.bg4 = Theme::ArtSprite("backdrop-david", 390);
    BuildTutorialOverlay(root);
    runner.fadeOverlay = Theme::FadeOverlay(root);
}
