#include "engine/sdl/Window.h"

#include "engine/core/Clipboard.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Screen.h"
#include "engine/sdl/ImageDecoder.h"
#include "engine/sdl/detail/ChangedArea.h"
#include "engine/sdl/detail/InputEvents.h"
#include "engine/sdl/detail/PartialPresent.h"
#include "engine/sdl/detail/SdlError.h"
#include "engine/sdl/detail/SystemLeaks.h"
#include "engine/sdl/detail/TextureCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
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

std::int64_t AreaOf(const std::vector<ClipRect>& parts) {
    std::int64_t area = 0;
    for (const ClipRect& part : parts) {
        area += std::int64_t{part.Width} * part.Height;
    }
    return area;
}

ClipRect Union(const std::vector<ClipRect>& parts) {
    int left = parts.front().X;
    int bottom = parts.front().Y;
    int right = left;
    int top = bottom;
    for (const ClipRect& part : parts) {
        left = std::min(left, part.X);
        bottom = std::min(bottom, part.Y);
        right = std::max(right, part.X + part.Width);
        top = std::max(top, part.Y + part.Height);
    }
    return {.X = left, .Y = bottom, .Width = right - left, .Height = top - bottom};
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

/// How many threads of its own the software GL driver rasterises on, unless the player's environment says
/// (`LP_NUM_THREADS`); other drivers ignore it. None draws on the thread that asks. By default it takes one a core, and
/// handing each of the small parts that a window at rest draws a few times a second to all of them costs more of the
/// machine than the drawing, while a whole window changes no faster with them: what holds it up lies elsewhere.
constexpr const char* SoftwareDriverThreads = "0";

} // namespace

struct Window::State {
    State(const std::string& title, Vec2 points) {
        // Before the driver is loaded, and before there are threads that could read the environment meanwhile.
        setenv("LP_NUM_THREADS", SoftwareDriverThreads, 0);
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
            if (const Uint32 registered = SDL_RegisterEvents(1); registered != static_cast<Uint32>(-1)) {
                wakeEvent = registered;
            }
            renderer = MakeRenderer(window);
            partial = Detail::PartialPresent::For(window);
            textures.emplace(renderer);
            SDL_SetRenderDrawBlendMode(renderer, Detail::PremultipliedBlending());
        } catch (...) {
            Close();
            throw;
        }
        UpdateScreen();
    }

    ~State() {
        DropCanvas();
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
        SDL_GetWindowPosition(window, &screen.Origin.x, &screen.Origin.y);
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
            DropCanvas();
            textures.emplace(renderer);
            return;
        case SDL_RENDER_TARGETS_RESET:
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

    /// Where the window keeps its picture between frames, so that a frame may draw only what changed in it. None
    /// where the back buffer keeps it, and where the renderer cannot draw into a texture: the window then draws all
    /// of each picture that changed.
    SDL_Texture* Canvas() {
        const glm::ivec2 size = Screen().Size();
        if (canvasSize == size || partial) {
            return canvas;
        }
        if (canvas != nullptr) {
            SDL_DestroyTexture(canvas);
            canvas = nullptr;
        }
        if (SDL_RenderTargetSupported(renderer) == SDL_TRUE && size.x > 0 && size.y > 0) {
            canvas = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, size.x, size.y);
        }
        if (canvas != nullptr) {
            SDL_SetTextureBlendMode(canvas, SDL_BLENDMODE_NONE);
        }
        canvasSize = size;
        needsRepair = true;
        return canvas;
    }

    void DropCanvas() {
        if (canvas != nullptr) {
            SDL_DestroyTexture(canvas);
            canvas = nullptr;
        }
        canvasSize = glm::ivec2(0);
        needsRepair = true;
    }

    /// The parts of the window to draw again for `picture`, in SDL's pixels from the top; none when nothing changed.
    std::vector<SDL_Rect> AreasToDraw(const DrawList& picture) {
        const glm::ivec2 size = Screen().Size();
        Canvas();
        const ClipRect whole{.Width = size.x, .Height = size.y};
        std::vector<ClipRect> areas = needsRepair ? std::vector{whole} : Detail::ChangedArea(shown, picture, size);
        // Without a canvas, or a back buffer that is never swapped, the window keeps nothing of the last picture.
        if (canvas == nullptr && !partial && !areas.empty()) {
            areas = {whole};
        }
        // Each part goes through every command of the picture: worth it only where it leaves out much between them.
        if (areas.size() > 1 && 2 * AreaOf(areas) > AreaOf({Union(areas)})) {
            areas = {Union(areas)};
        }
        std::vector<SDL_Rect> flippedAreas;
        flippedAreas.reserve(areas.size());
        for (const ClipRect& area : areas) {
            flippedAreas.push_back({area.X, size.y - area.Y - area.Height, area.Width, area.Height});
        }
        return flippedAreas;
    }

    /// The command's triangles that reach into `clip`, in SDL's pixels from the top: the renderer would otherwise
    /// prepare every triangle of the picture for the few pixels of a small change.
    std::span<const std::uint32_t> TrianglesIn(const DrawList& picture, const DrawCommand& command,
                                               const SDL_Rect& clip) {
        const std::span<const std::uint32_t> all(&picture.Indices()[command.FirstIndex], command.IndexCount);
        if (clip.w == Screen().Width && clip.h == Screen().Height) {
            return all;
        }
        const auto left = static_cast<float>(clip.x);
        const auto right = static_cast<float>(clip.x + clip.w);
        const auto top = static_cast<float>(clip.y);
        const auto bottom = static_cast<float>(clip.y + clip.h);
        inside.clear();
        for (std::size_t i = 0; i + 2 < all.size(); i += 3) {
            float low[2] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
            float high[2] = {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
            for (std::size_t corner = i; corner < i + 3; ++corner) {
                for (int axis = 0; axis < 2; ++axis) {
                    low[axis] = std::min(low[axis], flipped[all[corner] * 2 + axis]);
                    high[axis] = std::max(high[axis], flipped[all[corner] * 2 + axis]);
                }
            }
            if (high[0] >= left && low[0] <= right && high[1] >= top && low[1] <= bottom) {
                inside.insert(inside.end(), all.begin() + static_cast<std::ptrdiff_t>(i),
                              all.begin() + static_cast<std::ptrdiff_t>(i + 3));
            }
        }
        return inside;
    }

    /// Whether every corner of the command's triangles has an opaque colour.
    static bool IsOpaque(const DrawList& picture, const DrawCommand& command) {
        const std::span<const std::uint32_t> corners(&picture.Indices()[command.FirstIndex], command.IndexCount);
        return std::ranges::all_of(
            corners, [&](std::uint32_t corner) { return (picture.Vertices()[corner].Color >> 24) == 0xFF; });
    }

    /// Whether the command is an opaque rectangle of one colour that covers `area`, such as a screen's background.
    bool IsOpaqueCover(const DrawList& picture, const DrawCommand& command, const SDL_Rect& area) const {
        if (command.Texture || command.Clip || command.IndexCount != 6) {
            return false;
        }
        const std::uint32_t* corners = &picture.Indices()[command.FirstIndex];
        float low[2] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
        float high[2] = {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
        for (std::size_t i = 0; i < 6; ++i) {
            if ((picture.Vertices()[corners[i]].Color >> 24) != 0xFF) {
                return false;
            }
            for (int axis = 0; axis < 2; ++axis) {
                low[axis] = std::min(low[axis], flipped[corners[i] * 2 + axis]);
                high[axis] = std::max(high[axis], flipped[corners[i] * 2 + axis]);
            }
        }
        // Two triangles that fill their box between them, and no more, make it a rectangle.
        const auto doubleArea = [&](std::size_t first) {
            const float* a = &flipped[std::size_t{corners[first]} * 2];
            const float* b = &flipped[std::size_t{corners[first + 1]} * 2];
            const float* c = &flipped[std::size_t{corners[first + 2]} * 2];
            return std::abs((b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1]));
        };
        const float box = (high[0] - low[0]) * (high[1] - low[1]);
        return std::abs(doubleArea(0) + doubleArea(3) - 2 * box) <= 1e-3f * box &&
               low[0] <= static_cast<float>(area.x) && low[1] <= static_cast<float>(area.y) &&
               high[0] >= static_cast<float>(area.x + area.w) && high[1] >= static_cast<float>(area.y + area.h);
    }

    /// Draws `areas` of the picture into the canvas, or into the window's back buffer when there is none, then the
    /// canvas into the back buffer.
    void Draw(const DrawList& picture, const std::vector<SDL_Rect>& areas) {
        const int height = Screen().Height;
        SDL_SetRenderTarget(renderer, canvas);
        // The list counts rows from the bottom, SDL from the top.
        const std::vector<DrawVertex>& vertices = picture.Vertices();
        flipped.resize(vertices.size() * 2);
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            flipped[i * 2] = vertices[i].Position.x;
            flipped[i * 2 + 1] = static_cast<float>(height) - vertices[i].Position.y;
        }
        for (const SDL_Rect& area : areas) {
            DrawArea(picture, area);
        }
        textures->Sweep();
        SDL_RenderSetClipRect(renderer, nullptr);
        if (canvas != nullptr) {
            SDL_SetRenderTarget(renderer, nullptr);
            SDL_RenderSetClipRect(renderer, nullptr);
            SDL_RenderCopy(renderer, canvas, nullptr, nullptr);
        }
    }

    /// Draws one area of the picture, whose corners `Draw` has turned over.
    void DrawArea(const DrawList& picture, const SDL_Rect& area) {
        const int height = Screen().Height;
        const std::vector<DrawVertex>& vertices = picture.Vertices();
        SDL_RenderSetClipRect(renderer, &area);
        // A software driver spends as long on the clearing as on a layer of the picture.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        if (picture.Commands().empty() || !IsOpaqueCover(picture, picture.Commands().front(), area)) {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderFillRect(renderer, nullptr);
        }
        for (const DrawCommand& command : vertices.empty() ? std::span<const DrawCommand>() : picture.Commands()) {
            SDL_Texture* texture = textures->Get(command.Texture);
            if ((command.Texture && texture == nullptr) || command.IndexCount == 0) {
                continue;
            }
            SDL_Rect clip = area;
            if (command.Clip) {
                const ClipRect& own = *command.Clip;
                const SDL_Rect rect{own.X, height - own.Y - own.Height, own.Width, own.Height};
                // SDL takes an empty clip for none.
                if (own.Width <= 0 || own.Height <= 0 || SDL_IntersectRect(&rect, &area, &clip) == SDL_FALSE) {
                    continue;
                }
            }
            const std::span<const std::uint32_t> reached = TrianglesIn(picture, command, clip);
            if (reached.empty()) {
                continue;
            }
            SDL_RenderSetClipRect(renderer, &clip);
            // Plain colours that are all opaque come out the same written as they are, which the software driver
            // does faster than blending them.
            SDL_SetRenderDrawBlendMode(renderer, !command.Texture && IsOpaque(picture, command)
                                                     ? SDL_BLENDMODE_NONE
                                                     : Detail::PremultipliedBlending());
            const auto stride = static_cast<int>(sizeof(DrawVertex));
            const int drawn =
                SDL_RenderGeometryRaw(renderer, texture, flipped.data(), 2 * sizeof(float),
                                      reinterpret_cast<const SDL_Color*>(&vertices[0].Color), stride, &vertices[0].Uv.x,
                                      stride, static_cast<int>(vertices.size()), reached.data(),
                                      static_cast<int>(reached.size()), sizeof(std::uint32_t));
            if (drawn != 0) {
                Log::Error("cannot draw: {}", SDL_GetError());
            }
        }
    }

    /// Shows the back buffer, or its `areas` where the window keeps its picture there. A repair, such as the first
    /// picture at a new size, is shown whole: only that lets the driver's buffers take the window's new size, and
    /// copying parts at the new size from buffers of the old is an error that ends the program.
    void Present(const std::vector<SDL_Rect>& areas, bool isRepair) {
        if (partial && !isRepair) {
            SDL_RenderFlush(renderer);
            for (const SDL_Rect& area : areas) {
                partial->Show({.X = area.x, .Y = Screen().Height - area.y - area.h, .Width = area.w, .Height = area.h});
            }
        } else {
            SDL_RenderPresent(renderer);
        }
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
    /// Of no meaning but to end a wait.
    Uint32 wakeEvent = SDL_USEREVENT;
    SDL_Renderer* renderer = nullptr;
    std::optional<Detail::TextureCache> textures;
    glm::ivec2 windowSize{1};
    std::unique_ptr<Detail::PartialPresent> partial;
    SDL_Texture* canvas = nullptr;
    glm::ivec2 canvasSize{0};
    DrawList shown;
    bool needsRepair = true;
    int drawnCount = 0;
    std::vector<InputEvent> events;
    std::vector<float> flipped;
    std::vector<std::uint32_t> inside;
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

bool Window::Poll() {
    bool hasHappened = false;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        state->Handle(event);
        hasHappened = true;
    }
    state->UpdateScreen();
    return hasHappened;
}

bool Window::Await(double seconds) {
    // Rounded up, so that what is due has come when the wait ends. A null event leaves it in the queue for `Poll`.
    return SDL_WaitEventTimeout(nullptr, std::max(0, static_cast<int>(std::ceil(seconds * 1000)))) == 1;
}

void Window::Wake() const {
    SDL_Event wake{};
    wake.type = state->wakeEvent;
    SDL_PushEvent(&wake);
}

bool Window::Show(const DrawList& picture) {
    const bool isCapturing = !Screen().RequestedCaptures.empty();
    std::vector<SDL_Rect> areas = state->AreasToDraw(picture);
    if (areas.empty()) {
        if (!isCapturing) {
            return false;
        }
        areas = {{0, 0, Screen().Width, Screen().Height}};
    }
    state->shown = picture;
    const bool isRepair = std::exchange(state->needsRepair, false);
    [[maybe_unused]] const Detail::SystemLeaks overlooked;
    state->Draw(picture, areas);
    ++state->drawnCount;
    state->WriteCaptures();
    state->Present(areas, isRepair);
    return true;
}

int Window::DrawnCount() const {
    return state->drawnCount;
}

std::size_t Window::TextureCount() const {
    return state->textures->Count();
}

} // namespace Engine::Sdl
