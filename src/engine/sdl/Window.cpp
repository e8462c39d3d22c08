#include "engine/sdl/Window.h"

#include "engine/core/Clipboard.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Screen.h"
#include "engine/sdl/ImageDecoder.h"
#include "engine/sdl/detail/InputEvents.h"
#include "engine/sdl/detail/SdlError.h"
#include "engine/sdl/detail/SystemLeaks.h"
#include "engine/sdl/detail/TextureCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace Engine::Sdl {
namespace {

using Detail::SdlError;

// The draw list's packed colours are SDL's colours in memory only on such machines.
static_assert(SDL_BYTEORDER == SDL_LIL_ENDIAN);

/// SDL falls back to drawing without a display when it finds none, which only a test asks for.
void RequireDisplay() {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (std::string_view(SDL_GetCurrentVideoDriver()) == "offscreen" &&
        (!asked || std::string_view(asked) != "offscreen")) {
        throw std::runtime_error("there is no display to open a window on (is DISPLAY set?)");
    }
}

/// A scale of the points, in halves, that fills most of the display.
float ScaleFor(Vec2 points) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        return 1;
    }
    const float fit = std::min(static_cast<float>(usable.w) / points.x, static_cast<float>(usable.h) / points.y);
    // A little is added so that a display that fits a scale exactly gets it.
    return std::max(1.0f, std::floor(fit * 0.9f * 2 + 0.01f) / 2);
}

/// The renderer on OpenGL; SDL's other fallback, the software one, fails on large textured triangles.
SDL_Renderer* MakeRenderer(SDL_Window* window) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info{};
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::string_view(info.name) == "opengl") {
            if (SDL_Renderer* renderer = SDL_CreateRenderer(window, i, SDL_RENDERER_ACCELERATED)) {
                return renderer;
            }
            throw SdlError("cannot draw with OpenGL");
        }
    }
    throw std::runtime_error("SDL has no OpenGL renderer");
}

} // namespace

struct Window::State {
    State(const std::string& title, Vec2 points) {
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        [[maybe_unused]] const Detail::SystemLeaks overlooked;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            throw SdlError("there is no display to open a window on");
        }
        try {
            RequireDisplay();
            const Vec2 size = points * ScaleFor(points);
            window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      static_cast<int>(size.x), static_cast<int>(size.y),
                                      SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
            if (window == nullptr) {
                throw SdlError("cannot open a window");
            }
            renderer = MakeRenderer(window);
            textures.emplace(renderer);
            SDL_SetRenderDrawBlendMode(renderer, Detail::PremultipliedBlending());
        } catch (...) {
            Close();
            throw;
        }
        UpdateScreen();
    }

    ~State() {
        textures.reset();
        Close();
    }

    State(const State&) = delete;
    State& operator=(const State&) = delete;

    void Close() {
        if (renderer != nullptr) {
            SDL_DestroyRenderer(renderer);
        }
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // What SDL started beside the video, such as its bus to the desktop, ends only with all of it.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
            SDL_Quit();
        }
    }

    void UpdateScreen() {
        SDL_GetWindowSize(window, &windowSize.x, &windowSize.y);
        glm::ivec2 pixels{0};
        SDL_GetRendererOutputSize(renderer, &pixels.x, &pixels.y);
        float dpi = 0;
        if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &dpi, nullptr, nullptr) != 0) {
            dpi = 0;
        }
        if (windowSize.x > 0) {
            dpi *= static_cast<float>(pixels.x) / static_cast<float>(windowSize.x);
        }
        ScreenState& screen = Screen();
        if (screen.Width != pixels.x || screen.Height != pixels.y) {
            needsRepair = true;
        }
        screen.Width = pixels.x;
        screen.Height = pixels.y;
        screen.Dpi = dpi;
    }

    void Handle(const SDL_Event& event) {
        switch (event.type) {
        case SDL_QUIT:
            MainLoop::Quit();
            return;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                needsRepair = true;
            }
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || event.window.event == SDL_WINDOWEVENT_RESTORED) {
                FocusChanged().Emit(true);
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                       event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                FocusChanged().Emit(false);
            }
            return;
        case SDL_RENDER_DEVICE_RESET:
            // The renderer's textures are lost with the device.
            textures.emplace(renderer);
            needsRepair = true;
            return;
        default:
            break;
        }
        events.clear();
        Detail::Translate(event, {.Window = windowSize, .Pixels = Screen().Size()}, events);
        for (const InputEvent& input : events) {
            Input::Inject(input);
        }
    }

    void Draw(const DrawList& picture) {
        const int height = Screen().Height;
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);

        // The list counts rows from the bottom, SDL from the top.
        const std::vector<DrawVertex>& vertices = picture.Vertices();
        flipped.resize(vertices.size() * 2);
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            flipped[i * 2] = vertices[i].Position.x;
            flipped[i * 2 + 1] = static_cast<float>(height) - vertices[i].Position.y;
        }
        for (const DrawCommand& command : vertices.empty() ? std::span<const DrawCommand>() : picture.Commands()) {
            SDL_Texture* texture = textures->Get(command.Texture);
            if ((command.Texture && texture == nullptr) || command.IndexCount == 0) {
                continue;
            }
            if (command.Clip) {
                const ClipRect& clip = *command.Clip;
                // SDL takes an empty clip for none.
                if (clip.Width <= 0 || clip.Height <= 0) {
                    continue;
                }
                const SDL_Rect rect{clip.X, height - clip.Y - clip.Height, clip.Width, clip.Height};
                SDL_RenderSetClipRect(renderer, &rect);
            } else {
                SDL_RenderSetClipRect(renderer, nullptr);
            }
            const auto stride = static_cast<int>(sizeof(DrawVertex));
            const int drawn =
                SDL_RenderGeometryRaw(renderer, texture, flipped.data(), 2 * sizeof(float),
                                      reinterpret_cast<const SDL_Color*>(&vertices[0].Color), stride, &vertices[0].Uv.x,
                                      stride, static_cast<int>(vertices.size()), &picture.Indices()[command.FirstIndex],
                                      static_cast<int>(command.IndexCount), sizeof(std::uint32_t));
            if (drawn != 0) {
                Log::Error("cannot draw: {}", SDL_GetError());
            }
        }
        textures->Sweep();
    }

    void WriteCaptures() {
        std::vector<std::filesystem::path>& captures = Screen().RequestedCaptures;
        if (captures.empty()) {
            return;
        }
        Image shot(Screen().Width, Screen().Height);
        if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot.Pixels.data(), shot.Width * 4) == 0) {
            // The window is opaque, whatever its pixels say.
            for (std::size_t i = 3; i < shot.Pixels.size(); i += 4) {
                shot.Pixels[i] = 255;
            }
            for (const std::filesystem::path& file : captures) {
                Log::Guard([&] {
                    const std::vector<std::uint8_t> png = ImageDecoder().EncodePng(shot);
                    Files::Replace(file, {reinterpret_cast<const char*>(png.data()), png.size()});
                });
            }
        } else {
            Log::Error("cannot read the window's pixels: {}", SDL_GetError());
        }
        captures.clear();
    }

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::optional<Detail::TextureCache> textures;
    glm::ivec2 windowSize{1};
    DrawList shown;
    bool needsRepair = true;
    int drawnCount = 0;
    std::vector<InputEvent> events;
    std::vector<float> flipped;
};

Window::Window(const std::string& title, Vec2 points) : state(std::make_unique<State>(title, points)) {
    Clipboard::Use(
        [] {
            char* text = SDL_GetClipboardText();
            std::string copy = text ? text : "";
            SDL_free(text);
            return copy;
        },
        [](const std::string& text) { SDL_SetClipboardText(text.c_str()); });
}

Window::~Window() {
    Clipboard::Use({}, {});
}

void Window::Poll() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        state->Handle(event);
    }
    state->UpdateScreen();
}

void Window::Show(const DrawList& picture) {
    if (picture == state->shown && !state->needsRepair && Screen().RequestedCaptures.empty()) {
        return;
    }
    state->shown = picture;
    state->needsRepair = false;
    [[maybe_unused]] const Detail::SystemLeaks overlooked;
    state->Draw(picture);
    ++state->drawnCount;
    state->WriteCaptures();
    SDL_RenderPresent(state->renderer);
}

int Window::DrawnCount() const {
    return state->drawnCount;
}

std::size_t Window::TextureCount() const {
    return state->textures->Count();
}

} // namespace Engine::Sdl
