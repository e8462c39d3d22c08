#include "Allocations.h"
#include "app/scenes/BoardScene.h"
#include "app/scenes/GameScene.h"
#include "app/theme/Typefaces.h"
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Pictures.h"
#include "engine/graphics/RenderPass.h"
#include "engine/sdl/ImageDecoder.h"
#include "engine/sdl/TrueTypeFonts.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

/// Blank pictures: a frame draws none anew once their sizes are known.
class BlankPictures : public Engine::PictureDecoder {
    Engine::Image Decode(std::span<const std::uint8_t>, std::string_view, int width, int height) override {
        return {std::max(width, 1), std::max(height, 1)};
    }
    std::vector<std::uint8_t> EncodePng(const Engine::Image&) override { return {}; }
};

/// One frame of the play screen's board, at rest, up to the draw list.
void BoardFrame(benchmark::State& state) {
    Engine::Runtime runtime;
    Engine::Screen().Width = 390;
    Engine::Screen().Height = 780;
    Engine::Pictures::Use(std::make_shared<BlankPictures>());
    BuildBoardScene();
    for (int i = 0; i < 3; ++i) {
        runtime.Frame();
        Engine::Graphics::Render();
    }

    const Allocations allocations;
    for (auto _ : state) {
        runtime.Frame();
        benchmark::DoNotOptimize(Engine::Graphics::Render());
    }
    allocations.Report(state);
}
BENCHMARK(BoardFrame)->Unit(benchmark::kMicrosecond);

/// One frame of the whole play screen at rest, its interface and board with their real text and art, up to the
/// draw list.
void PlayScreenFrame(benchmark::State& state) {
    const auto clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime({}, clock);
    Engine::Screen().Width = 390;
    Engine::Screen().Height = 780;
    Engine::Fonts::Use(std::make_shared<Engine::Sdl::TrueTypeFonts>(Theme::FontFamilies));
    Engine::Pictures::Use(std::make_shared<Engine::Sdl::ImageDecoder>());
    GameScene::Register();
    Engine::Scene::Load(GameScene::Name);
    // Two seconds of the game's time, until the board has been set up and its counters have settled.
    for (int i = 0; i < 120; ++i) {
        clock->Advance(1.0 / 60);
        runtime.Frame();
        Engine::Graphics::Render();
    }

    const Allocations allocations;
    for (auto _ : state) {
        clock->Advance(1.0 / 60);
        runtime.Frame();
        benchmark::DoNotOptimize(Engine::Graphics::Render());
    }
    allocations.Report(state);
}
BENCHMARK(PlayScreenFrame)->Unit(benchmark::kMicrosecond);

} // namespace
