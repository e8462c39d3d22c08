/*
 * Tests a window from end to end on SDL's offscreen driver: drawing, clipping, skipping unchanged
 * pictures, handling events and waking. The fixture opens a window for each test, and Capture
 * requests a screenshot, shows a list and decodes the PNG that was written. Places are given with
 * y running upwards while the rows of the image run downwards, so the checks flip y when they read
 * a pixel.
 */
#include "engine/sdl/Window.h"

#include "engine/core/Clipboard.h"
#include "engine/core/Files.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/sdl/ImageDecoder.h"
#include "engine/sdl/RunWindowed.h"
#include "support/EngineTest.h"
#include "support/TempFolder.h"

#include <SDL.h>

#include <cstdlib>
#include <thread>

using namespace Engine;

namespace {

constexpr Vec2 NoUvs[4] = {};
// In the order of the corners in AddRect: bottom left, bottom right, top right, top left. v is 1
// at the bottom because a texture's rows start at its top.
constexpr Vec2 WholeTexture[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};

void AddRect(DrawList& list, const TexturePtr& texture, Rect rect, Color color, const Vec2 (&uvs)[4] = NoUvs) {
    const Vec2 corners[4] = {rect.Min, {rect.Max().x, rect.Min.y}, rect.Max(), {rect.Min.x, rect.Max().y}};
    list.AddQuad(texture, corners, uvs, PackPremultiplied(color));
}

/// A window that draws without a display.
class Windowed : public EngineTest {
protected:
    static Sdl::Window Open() {
        // Has to be set before the window is made, since SDL reads the variable when it starts its
        // video driver.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        return {"Vorn", {40, 80}};
    }

    /// The window's pixels, from its top left.
    Image Capture(const DrawList& list) {
        const std::filesystem::path file = folder.Path / "shot.png";
        // Show is what serves the request, so it must be queued first; the empty list afterwards
        // tells that it was taken up.
        Screen().RequestedCaptures.push_back(file);
        window.Show(list);
        EXPECT_TRUE(Screen().RequestedCaptures.empty());
        const std::string png = Files::Read(file);
        return Sdl::ImageDecoder().Decode({reinterpret_cast<const std::uint8_t*>(png.data()), png.size()}, ".png", 0,
                                          0);
    }

    TempFolder folder;
    Sdl::Window window = Open();
};

/// Channels as bytes, to compare without rounding.
std::array<int, 4> Bytes(Color color) {
    return {static_cast<int>(std::lround(color.R * 255)), static_cast<int>(std::lround(color.G * 255)),
            static_cast<int>(std::lround(color.B * 255)), static_cast<int>(std::lround(color.A * 255))};
}

} // namespace

TEST_F(Windowed, DrawsTexturedTrianglesBlendedAndClipped) {
    // The window fits the display, so the picture is drawn in tenths of the screen.
    const Vec2 size = Screen().Size();
    const auto at = [&](float x, float y) { return Vec2(x, y) * size / 10.0f; };
    EXPECT_EQ(size.y, size.x * 2);
    Image pixels(2, 1, {1, 0, 0, 1});
    pixels.Set(1, 0, {0, 0, 1, 0.5f});
    const TexturePtr texture = Texture::Make(pixels);

    DrawList list;
    AddRect(list, nullptr, {.Size = size}, {0, 1, 0, 1});
    // Two texels stretched over the full width: red left of the middle, half-transparent blue
    // right of it. The checks at 1 and 9 tenths lie well away from the seam.
    AddRect(list, texture, {.Size = at(10, 5)}, Colors::White, WholeTexture);
    AddRect(list, nullptr, {.Min = at(0, 5), .Size = at(10, 2)}, {1, 1, 1, 0.5f});
    const Vec2 clip = at(2, 9);
    // The height reaches far past the top of the screen, so the clip also has to work where it is
    // larger than the picture.
    list.SetClip(ClipRect{.X = 0, .Y = static_cast<int>(clip.y), .Width = static_cast<int>(clip.x), .Height = 100000});
    AddRect(list, nullptr, {.Size = size}, {0, 0, 1, 1});
    // An empty clip must hide the red rectangle that follows; if it were taken for no clip at all,
    // the whole screen would turn red.
    list.SetClip(ClipRect{.X = 0, .Y = 0, .Width = 0, .Height = 0});
    AddRect(list, nullptr, {.Size = size}, {1, 0, 0, 1});

    const Image shot = Capture(list);
    ASSERT_EQ(Vec2(shot.Width, shot.Height), size);
    const struct {
        Vec2 Place;
        Color Expected;
    } cases[] = {
        {{1, 1}, {1, 0, 0, 1}},       // the texture's opaque pixel
        {{9, 1}, {0, 0.5f, 0.5f, 1}}, // its half-transparent blue over green
        {{5, 6}, {0.5f, 1, 0.5f, 1}}, // half-transparent white over green
        {{1, 9.5f}, {0, 0, 1, 1}},    // inside the clip
        {{3, 9.5f}, {0, 1, 0, 1}},    // beside it
    };
    for (const auto& [place, expected] : cases) {
        const Vec2 pixel = at(place.x, place.y);
        // The capture's rows run from the top.
        const std::array<int, 4> seen =
            Bytes(shot.At(static_cast<int>(pixel.x), shot.Height - 1 - static_cast<int>(pixel.y)));
        const std::array<int, 4> wanted = Bytes(expected);
        for (int channel = 0; channel < 4; ++channel) {
            EXPECT_NEAR(seen[channel], wanted[channel], 2) << place.x << "," << place.y << " channel " << channel;
        }
    }
}

TEST_F(Windowed, DrawsOnlyWhatChangedAndFreesTexturesThatAreGone) {
    DrawList list;
    TexturePtr texture = Texture::Make(Image(4, 4, Colors::White));
    AddRect(list, texture, {.Size = {10, 10}}, Colors::White, WholeTexture);
    window.Show(list);
    // Shows an unchanged list, which must not be drawn again, so the count stays at 1.
    window.Show(list);
    EXPECT_EQ(window.DrawnCount(), 1);
    EXPECT_EQ(window.TextureCount(), 1);

    // The same picture from a new texture is a new picture.
    texture = Texture::Make(Image(4, 4, Colors::White));
    list.Clear();
    AddRect(list, texture, {.Size = {10, 10}}, Colors::White, WholeTexture);
    window.Show(list);
    EXPECT_EQ(window.DrawnCount(), 2);

    // The list's commands name the texture as well, so the list is cleared along with the pointer
    // before the window is expected to drop it.
    texture.reset();
    list.Clear();
    window.Show(list);
    EXPECT_EQ(window.DrawnCount(), 3);
    EXPECT_EQ(window.TextureCount(), 0);
}

TEST_F(Windowed, FeedsTheEngineUntilClosed) {
    Clipboard::Set("copied");
    EXPECT_EQ(Clipboard::Get(), "copied");

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_AC_BACK;
    SDL_PushEvent(&key);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);

    window.Poll();
    // The quit event pushed above is what ends this loop; without it the test would hang. One
    // picture is still drawn before it returns.
    Sdl::RunWindowed(runtime, window);
    EXPECT_TRUE(Input::WentDown(Key::Escape));
    EXPECT_EQ(window.DrawnCount(), 1);
}

TEST_F(Windowed, EndsItsWaitWhenWokenFromAnotherThread) {
    // Takes out events left from opening the window, which could otherwise end the first wait.
    window.Poll();
    EXPECT_FALSE(window.Await(0));
    {
        // The wake may come before or during the wait, and both must end it. The thread is joined
        // at the end of the block, so the Poll below runs after the wake.
        const std::jthread waker([this] { window.Wake(); });
        EXPECT_TRUE(window.Await(600));
    }
    EXPECT_TRUE(window.Poll()) << "the wake counts as something that happened";
    EXPECT_FALSE(window.Await(0));
}

TEST_F(Windowed, DrawsAChangeOverWhatItKeptOfTheLastPicture) {
    const Vec2 size = Screen().Size();
    const Rect top{.Min = {0, size.y / 2}, .Size = {size.x, size.y / 2}};
    const Rect bottom{.Size = {size.x, size.y / 2}};
    const auto picture = [&](Color topColor) {
        DrawList list;
        AddRect(list, nullptr, top, topColor);
        AddRect(list, nullptr, bottom, {0, 0, 1, 1});
        return list;
    };
    window.Show(picture({1, 0, 0, 1}));
    // The list is built anew with equal contents, so pictures have to be compared by what they
    // hold.
    EXPECT_FALSE(window.Show(picture({1, 0, 0, 1}))) << "nothing changed";

    const Image shot = Capture(picture({0, 1, 0, 1}));
    const auto pixel = [&](Vec2 place) {
        return Bytes(shot.At(static_cast<int>(place.x), shot.Height - 1 - static_cast<int>(place.y)));
    };
    EXPECT_EQ(pixel(top.Min + top.Size / 2.0f), Bytes({0, 1, 0, 1}));
    EXPECT_EQ(pixel(bottom.Min + bottom.Size / 2.0f), Bytes({0, 0, 1, 1})) << "kept from the picture before";
}
