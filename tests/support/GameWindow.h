#pragma once

#include "app/scenes/GameScene.h"
#include "app/theme/Palette.h"
#include "app/theme/Typefaces.h"
#include "backend/TApi.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Pictures.h"
#include "engine/graphics/RenderPass.h"
#include "engine/graphics/TextLayout.h"
#include "engine/sdl/ImageDecoder.h"
#include "engine/sdl/TrueTypeFonts.h"
#include "engine/sdl/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineTest.h"
#include "support/TempFolder.h"
#include "widgets/UIScreenManager.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct GameWindowData {
    TempFolder Folder;
};

/// The game's scenes in a window without a display, with the real fonts and pictures, its data in a fresh folder. It
/// clicks what the screens show, as the mouse would, and writes pictures of them into VORN_SCREENSHOTS. For tests
/// that link the scenes and the window.
class GameWindowTest : GameWindowData, public EngineTest {
protected:
    /// A window of `pixels`: the reference size, unless VORN_WINDOW_SIZE asks for another.
    explicit GameWindowTest(Engine::Vec2 pixels = AskedSize())
        : EngineTest({.PersistentDataPath = Folder.Path}), pixels(pixels) {
        OpenWindow();
    }

    ~GameWindowTest() override {
        if (TApi::IsInitialised()) {
            TApi::Shutdown();
        }
    }

    /// Builds the game's scene, or another of the game's, and lets it start.
    void LoadGame(const std::string& scene = GameScene::Name) {
        GameScene::Register();
        Engine::Scene::Load(scene);
        Frames(5);
    }

    /// Closes the window, and the engine with it, as the end of the program would, and opens both again on the same
    /// data. The backend is for the caller to shut down first and start again.
    void ReopenWindow() {
        window.reset();
        Restart();
        OpenWindow();
    }

    /// Clicks the middle of the object, where the last layout put it.
    void Click(Engine::SceneObject& object) {
        Engine::Canvas& canvas = *object.GetComponentInParent<Engine::Canvas>();
        canvas.Layout();
        const Engine::Rect area = object.GetComponent<Engine::RectTransform>()->LocalRect();
        const glm::mat3 toPixels = canvas.ToPixels(object);
        Engine::Input::Inject(Engine::MouseMove{Engine::Vec2(toPixels * glm::vec3(area.Min + area.Size / 2.0f, 1))});
        Engine::Input::Inject(Engine::KeyDown{Engine::Key::Mouse0});
        Frame();
        Engine::Input::Inject(Engine::KeyUp{Engine::Key::Mouse0});
        Frame();
    }

    /// Types `text` over what the focused field holds, as Control-A and typing do.
    void TypeOver(const std::string& text) {
        Engine::Input::Inject(Engine::KeyDown{Engine::Key::LeftControl});
        Engine::Input::Inject(Engine::KeyDown{Engine::Key::A});
        Frame();
        Engine::Input::Inject(Engine::KeyUp{Engine::Key::A});
        Engine::Input::Inject(Engine::KeyUp{Engine::Key::LeftControl});
        Engine::Input::Inject(Engine::TextTyped{text});
        Frame();
    }

    /// The components of this kind whose objects are shown, in the order they were made.
    template <class T>
    static std::vector<Engine::Ref<T>> Shown() {
        std::vector<Engine::Ref<T>> shown;
        for (const Engine::Ref<Engine::Component>& component : Engine::Scene::ActiveComponents()) {
            if (auto* match = dynamic_cast<T*>(component.Get());
                match != nullptr && match->IsEnabled() && match->Object().IsActiveInHierarchy()) {
                shown.emplace_back(match);
            }
        }
        return shown;
    }

    /// The shown button whose label reads `text`, or whose object is named `text`, the topmost of several: the one
    /// made later, as a dialog over a screen is. None if there is none.
    static Engine::Ref<Engine::Button> FindButton(std::string_view text) {
        Engine::Ref<Engine::Button> found;
        for (const Engine::Ref<Engine::Button>& button : Shown<Engine::Button>()) {
            if (Reads(button->Object(), text)) {
                found = button;
            }
        }
        return found;
    }

    /// Whether a shown label displays `text`: what it reads once its tags are taken as tags, as a player sees it.
    static bool Shows(std::string_view text) {
        for (const Engine::Ref<Engine::Label>& label : Shown<Engine::Label>()) {
            if (Displayed(*label).find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    /// The name of the screen on show, or "".
    static std::string ScreenShown() {
        const Engine::Ref<UIScreenManager> manager = UIScreenManager::Instance();
        return manager && manager->GetVisibleScreen() ? manager->GetVisibleScreen()->Object().Name : "";
    }

    /// Writes the picture on show as `name`.png.
    void Snapshot(const std::string& name) {
        const std::filesystem::path folder = std::filesystem::path(VORN_SCREENSHOTS) / SizeFolder();
        std::filesystem::create_directories(folder);
        Engine::Screen().RequestedCaptures.push_back(folder / (name + ".png"));
        window->Show(Engine::Graphics::Render());
    }

    /// The name of the test that runs, for naming its pictures.
    static std::string TestName() { return testing::UnitTest::GetInstance()->current_test_info()->name(); }

private:
    void OpenWindow() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        window = std::make_unique<Engine::Sdl::Window>("Vorn", pixels);
        Engine::Fonts::Use(std::make_shared<Engine::Sdl::TrueTypeFonts>(Theme::FontFamilies));
        Engine::Pictures::Use(std::make_shared<Engine::Sdl::ImageDecoder>());
    }

    /// The reference size, or the pixels that VORN_WINDOW_SIZE asks for ("320x568"), to look at the screens on
    /// another window.
    static Engine::Vec2 AskedSize() {
        const char* asked = std::getenv("VORN_WINDOW_SIZE");
        int width = 0;
        int height = 0;
        if (asked != nullptr && std::sscanf(asked, "%dx%d", &width, &height) == 2 && width > 0 && height > 0) {
            return {width, height};
        }
        return Theme::ReferenceSize;
    }

    /// Pictures of another size than the reference go into a folder of their own.
    static std::string SizeFolder() {
        const char* asked = std::getenv("VORN_WINDOW_SIZE");
        return asked != nullptr ? asked : "";
    }

    static std::string Displayed(const Engine::Label& label) {
        if (!label.IsRich) {
            return label.Text;
        }
        std::string text;
        for (const Engine::TextRun& run : Engine::RichText::Parse(label.Text, label.Style)) {
            text += run.Text;
        }
        return text;
    }

    static bool Reads(const Engine::SceneObject& object, std::string_view text) {
        if (object.Name == text) {
            return true;
        }
        for (const Engine::Ref<Engine::Label>& label : object.GetComponentsInChildren<Engine::Label>()) {
            if (label->Object().IsActiveInHierarchy() && label->Text == text) {
                return true;
            }
        }
        return false;
    }

    Engine::Vec2 pixels;
    std::unique_ptr<Engine::Sdl::Window> window;
};
