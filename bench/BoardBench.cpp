#include "Allocations.h"
#include "app/scenes/BoardScene.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/graphics/Pictures.h"
#include "engine/graphics/RenderPass.h"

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

} // namespace
