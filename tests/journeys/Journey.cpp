#include "journeys/Journey.h"

#include "app/backends/Backends.h"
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
#include "engine/sdl/ImageDecoder.h"
#include "engine/sdl/TrueTypeFonts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "widgets/UIScreenManager.h"

#include <fmt/format.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

Settings JourneySettings(const std::string& serverUrl) {
    Settings settings = Settings::Load();
    settings.GameServer.Url = serverUrl;
    settings.AvatarUrl = serverUrl + "/identicon/";
    return settings;
}

template <class T>
std::vector<Engine::Ref<T>> Shown() {
    std::vector<Engine::Ref<T>> shown;
    for (const Engine::Ref<Engine::Component>& component : Engine::Scene::ActiveComponents()) {
        if (auto* match = dynamic_cast<T*>(component.Get());
            match != nullptr && match->IsEnabled() && match->Object().IsActiveInHierarchy()) {
            shown.emplace_back(match);
        }
    }
    return shown;
}

bool Reads(const Engine::SceneObject& object, std::string_view text) {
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

} // namespace

Journey::Journey(std::vector<std::string> serverArguments)
    : EngineTest({.PersistentDataPath = Folder.Path}), servers(VORN_VALIDATOR, VORN_SERVER, std::move(serverArguments)),
      settings(Settings::Use(JourneySettings(servers.ServerUrl()))) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    StartGame();
}

Journey::~Journey() {
    if (TApi::IsInitialised()) {
        TApi::Shutdown();
    }
}

void Journey::StartGame() {
    window = std::make_unique<Engine::Sdl::Window>("Vorn", Theme::ReferenceSize);
    Engine::Fonts::Use(std::make_shared<Engine::Sdl::TrueTypeFonts>(Theme::FontFamilies));
    Engine::Pictures::Use(std::make_shared<Engine::Sdl::ImageDecoder>());
    GameScene::Register();
    Backends::StartServer(servers.ServerUrl());
    Engine::Scene::Load(GameScene::Name);
    Settle();
}

void Journey::RestartGame() {
    TApi::Shutdown();
    window.reset();
    Restart();
    StartGame();
}

Engine::Ref<Engine::Button> Journey::FindButton(std::string_view text) {
    for (const Engine::Ref<Engine::Button>& button : Shown<Engine::Button>()) {
        if (Reads(button->Object(), text)) {
            return button;
        }
    }
    return nullptr;
}

void Journey::Tap(std::string_view text) {
    Engine::Ref<Engine::Button> button;
    const bool isThere = WaitUntil([&] {
        button = FindButton(text);
        return button && button->IsInteractable();
    });
    ASSERT_TRUE(isThere) << "no button \"" << text << "\" to tap on " << ScreenShown();
    TapAt(button->Object());
    Settle();
}

void Journey::Fill(std::string_view placeholder, const std::string& text) {
    Engine::Ref<Engine::InputField> found;
    ASSERT_TRUE(WaitUntil([&] {
        for (const Engine::Ref<Engine::InputField>& field : Shown<Engine::InputField>()) {
            if (field->Placeholder && field->Placeholder->Text == placeholder) {
                found = field;
            }
        }
        return bool(found);
    })) << "no field \""
        << placeholder << "\" on " << ScreenShown();
    TapAt(found->Object());
    Engine::Input::Inject(Engine::TextTyped{text});
    Frame();
}

bool Journey::Shows(std::string_view text) {
    for (const Engine::Ref<Engine::Label>& label : Shown<Engine::Label>()) {
        if (label->Text.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::string Journey::ScreenShown() {
    const Engine::Ref<UIScreenManager> manager = UIScreenManager::Instance();
    return manager && manager->GetVisibleScreen() ? manager->GetVisibleScreen()->Object().Name : "";
}

bool Journey::WaitUntil(const std::function<bool()>& isDone) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!isDone()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Frame(0.1);
    }
    return true;
}

bool Journey::WaitForScreen(std::string_view name) {
    const bool shown = WaitUntil([&] { return ScreenShown() == name; });
    Settle();
    return shown;
}

bool Journey::WaitForText(std::string_view text) {
    return WaitUntil([&] { return Shows(text); });
}

void Journey::Settle() {
    Frames(20, 0.05);
}

void Journey::Snap(const std::string& step) {
    const std::filesystem::path folder = VORN_SCREENSHOTS;
    std::filesystem::create_directories(folder);
    const std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
    Engine::Screen().RequestedCaptures.push_back(folder / fmt::format("{}-{:02}-{}.png", test, ++snaps, step));
    window->Show(Engine::Graphics::Render());
}

void Journey::TapAt(Engine::SceneObject& object) {
    // Where the last layout put it, as the window would show it.
    Engine::Canvas& canvas = *object.GetComponentInParent<Engine::Canvas>();
    canvas.Layout();
    const Engine::Rect area = object.GetComponent<Engine::RectTransform>()->LocalRect();
    const glm::mat3 toPixels = canvas.ToPixels(object);
    const Engine::Vec2 middle = Engine::Vec2(toPixels * glm::vec3(area.Min + area.Size / 2.0f, 1));
    Engine::Input::Inject(Engine::MouseMove{middle});
    Engine::Input::Inject(Engine::KeyDown{Engine::Key::Mouse0});
    Frame();
    Engine::Input::Inject(Engine::KeyUp{Engine::Key::Mouse0});
    Frame();
}
