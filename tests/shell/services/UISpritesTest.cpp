/*
 * Runs `UISprites` against a real PNG decoder, a scripted server on loopback and a temporary data
 * folder. A test scripts the server's replies, asks for a picture by name or address, and runs
 * frames until the answer is there. It then compares four traces of the request: the sprite, the
 * cached file, the requests the server saw and the captured log. `Pictures` tests the promises
 * directly, while `Loader` adds an image and watches which sprite ends up on it.
 */
#include "shell/services/UISprites.h"

#include "engine/core/Files.h"
#include "engine/graphics/Pictures.h"
#include "engine/sdl/ImageDecoder.h"
#include "shell/services/ImageLoader.h"
#include "support/EngineTest.h"
#include "support/ScriptedListener.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

namespace {

// Holds the folder as a base class listed before `EngineTest`, because bases are built in order:
// the path must exist when the engine receives it. It also outlives the engine, which is destroyed
// first.
struct DataFolder {
    TempFolder Folder;
};

/// The registry with a data folder of its own, real PNG decoding and a server on loopback to download from.
class Pictures : DataFolder, public EngineTest {
protected:
    Pictures() : EngineTest({.PersistentDataPath = Folder.Path}) {
        Engine::Pictures::Use(std::make_shared<Engine::Sdl::ImageDecoder>());
        sprites = Spawn<UISprites>();
        sprites->Fallback.Name = "fallback";
        sprites->Loading.Name = "loading";
        sprites->Failed.Name = "failed";
        Frame();
    }

    /// PNG bytes of a picture `width` pixels wide.
    static std::string Png(int width) {
        // The height is always 2, so tests tell pictures apart by width alone.
        const std::vector<std::uint8_t> bytes =
            Engine::Pictures::Decoder().EncodePng(Engine::Image(width, 2, {1, 0, 0, 1}));
        return {bytes.begin(), bytes.end()};
    }

    void ServePng(int width) { server.Reply(200, "OK", Png(width), "Content-Type: image/png\r\n"); }

    std::string Url(std::string_view path) const { return server.Url() + std::string(path); }

    /// Whether the file at `path` holds a picture.
    static bool Decodes(const std::filesystem::path& path) {
        const std::string bytes = Engine::Files::Read(path);
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
        try {
            // An empty image and a decoder exception both count as no picture.
            return !Engine::Pictures::Decoder().Decode({data, bytes.size()}, ".png", 0, 0).IsEmpty();
        } catch (const std::runtime_error&) {
            return false;
        }
    }

    ScriptedListener server;
    Engine::Ref<UISprites> sprites;
};

TEST_F(Pictures, AnAddressIsAWebAddress) {
    for (const auto& [text, isUrl] :
         {std::pair{"http://example.org/a.png", true}, std::pair{"https://example.org/a.png", true},
          std::pair{"", false}, std::pair{"ftp://example.org/a.png", false}, std::pair{"icon-back", false},
          std::pair{" https://example.org", false}}) {
        // The row with a leading space shows that the text is not trimmed before its scheme is
        // checked.
        EXPECT_EQ(UISprites::IsUrl(text), isUrl) << '"' << text << '"';
    }
}

TEST_F(Pictures, NamesAreAnsweredFromTheRegistryOrWithTheFallback) {
    // A fresh registry, so that the named pictures are entered when it starts.
    Engine::Destroy(sprites);
    Frame();
    sprites = Spawn<UISprites>();
    sprites->Fallback.Name = "fallback";
    // The two entries differ only in `PixelsPerUnit`, which therefore reveals which of them was
    // answered.
    sprites->Sprites = {{.Name = "crown", .PixelsPerUnit = 1}, {.Name = "crown", .PixelsPerUnit = 2}};
    Frame();

    EXPECT_EQ(Await(sprites->GetByUrlOrName("crown")).PixelsPerUnit, 2) << "the later one of a name wins";
    EXPECT_EQ(Await(sprites->GetByUrlOrName("nothing")).Name, "fallback");
    EXPECT_EQ(Await(sprites->GetByUrlOrName("")).Name, "fallback");

    const Engine::Sprite given{.Name = "given"};
    // A fallback passed by the caller is returned without a warning.
    EXPECT_EQ(sprites->GetByName("nothing", &given).Name, "given");
    EXPECT_THAT(log.Take(Engine::LogType::Warning), IsEmpty());
    EXPECT_EQ(sprites->GetByName("nothing").Name, "fallback");
    EXPECT_EQ(sprites->GetByName("nothing").Name, "fallback");
    // Two lookups of the same missing name leave a single warning, so a repeated miss is not
    // logged again.
    EXPECT_THAT(log.Take(Engine::LogType::Warning), ElementsAre("Image nothing not found!"));
}

TEST_F(Pictures, ADownloadIsKeptAndLaterAnsweredFromItsFileWithoutTheNetwork) {
    const std::string url = Url("/avatar.png");
    ServePng(4);
    const Engine::Sprite downloaded = Await(sprites->GetByUrlOrName(url));
    EXPECT_EQ(downloaded.Texture->Width(), 4);
    EXPECT_EQ(downloaded.Pivot, Engine::Vec2(0.5f));
    EXPECT_EQ(downloaded.PixelsPerUnit, 100);
    ASSERT_TRUE(Decodes(UISprites::SpriteCachePngFile(url)));

    // As in a later run: nothing in memory, and the server would fail every request.
    Engine::Destroy(sprites);
    Frame();
    sprites = Spawn<UISprites>();
    Frame();
    EXPECT_EQ(Await(sprites->GetByUrlOrName(url)).Texture->Width(), 4);
    // Still one request after the second answer, which must therefore have come from the file.
    EXPECT_THAT(server.Requests(), SizeIs(1));
    EXPECT_THAT(log.Take(Engine::LogType::Log), ElementsAre("download from " + url));
}

TEST_F(Pictures, ADamagedFileIsDeletedAndThePictureDownloadedAgain) {
    const std::string url = Url("/avatar.png");
    // The broken file is in place before the first request, so the registry meets it as a cached
    // picture. Width 6 below can then come only from the server.
    Engine::Files::Replace(UISprites::SpriteCachePngFile(url), "\x89PNG cut short");
    ServePng(6);
    EXPECT_EQ(Await(sprites->GetByUrlOrName(url)).Texture->Width(), 6);
    EXPECT_TRUE(Decodes(UISprites::SpriteCachePngFile(url)));
    EXPECT_THAT(log.Take(Engine::LogType::Warning), ElementsAre(HasSubstr("deleting the damaged picture")));
}

TEST_F(Pictures, TwoRequestsForOneAddressDownloadItOnce) {
    const std::string url = Url("/avatar.png");
    ServePng(4);
    const Engine::Promise<Engine::Sprite> first = sprites->GetByUrlOrName(url);
    // No frame runs between the two calls, so the second arrives while the first is still pending.
    // Both must end with the very same texture.
    const Engine::Promise<Engine::Sprite> second = sprites->GetByUrlOrName(url);
    EXPECT_EQ(Await(first).Texture, Await(second).Texture);
    EXPECT_THAT(server.Requests(), SizeIs(1));
}

TEST_F(Pictures, AFailedDownloadRejectsAndKeepsNothing) {
    struct Case {
        const char* Name;
        int Status;
        std::string Body;
        std::string Failure;
    };
    // The first case fails at the HTTP status. The second succeeds with 200 and fails only when
    // its body is decoded, hence the different message.
    for (const Case& failed : {Case{"not found", 404, "", "failed to download"},
                               Case{"no picture", 200, "<html>sorry</html>", "invalid texture"}}) {
        SCOPED_TRACE(failed.Name);
        // Building the path from the status gives each case its own address, /404.png and
        // /200.png, so the picture kept by the first retry cannot answer the second case.
        const std::string url = Url(fmt::format("/{}.png", failed.Status));
        server.Reply(failed.Status, "Whatever", failed.Body);
        EXPECT_THAT([&] { Await(sprites->GetByUrlOrName(url)); },
                    testing::ThrowsMessage<std::runtime_error>(failed.Failure));
        EXPECT_FALSE(std::filesystem::exists(UISprites::SpriteCachePngFile(url)));
        EXPECT_FALSE(sprites->IsAvailableInQuickAcccess(url));
        // A later request tries again.
        ServePng(3);
        EXPECT_EQ(Await(sprites->GetByUrlOrName(url)).Texture->Width(), 3);
    }
    // Just one error for two failures: the undecodable body is not logged as a failed download.
    EXPECT_THAT(log.Take(Engine::LogType::Error), ElementsAre(HasSubstr("failed to download")));
    log.Take(Engine::LogType::Warning);
}

/// An image fed by its loader.
class Loader : public Pictures {
protected:
    Loader() {
        image = Spawn<Engine::Picture>();
        // Lets the image start before a test asks for its first picture.
        Frame();
    }

    void Ask(const std::string& nameOrUrl) { sprites->SetImageByUrlOrName(nameOrUrl, image); }

    /// Runs frames until every download was asked for and `isAnswered`, and a little beyond.
    void Settle(const std::function<bool()>& isAnswered) {
        // The count must match exactly. One request too many keeps the condition false until
        // `FramesUntil` gives up, which fails the test.
        EXPECT_TRUE(FramesUntil([&] { return server.Requests().size() == expectedRequests && isAnswered(); }));
        // The extra 30 frames, half a second of engine time, give a late answer the chance to
        // replace the sprite wrongly before the test looks.
        Frames(30);
    }

    /// Once the address is kept in memory, its download has been answered.
    std::function<bool()> Kept(const std::string& url) const {
        return [this, url] { return sprites->IsAvailableInQuickAcccess(url); };
    }

    // Counts from the start of the test, not since the last `Settle`: a second download raises it
    // from 1 to 2.
    std::size_t expectedRequests = 0;
    Engine::Ref<Engine::Picture> image;
};

TEST_F(Loader, ShowsTheLoadingPictureAndThenTheLatestRequestsAnswer) {
    const std::string a = Url("/a.png");
    const std::string b = Url("/b.png");
    ServePng(2);
    ServePng(3);
    expectedRequests = 2;
    Ask(a);
    EXPECT_EQ(image->Sprite.Name, "loading");
    Ask(b);
    // Waits for both downloads, in whichever order they finish, so A's answer has had its chance
    // to overwrite B's.
    Settle([&] { return Kept(a)() && Kept(b)(); });
    EXPECT_EQ(image->Sprite.Name, b) << "A came first, but B was asked for last";
}

TEST_F(Loader, AskingForAAgainWhileBIsOnItsWayEndsWithA) {
    const std::string a = Url("/a.png");
    const std::string b = Url("/b.png");
    ServePng(2);
    expectedRequests = 1;
    Ask(a);
    Settle(Kept(a));
    ASSERT_EQ(image->Sprite.Name, a);

    ServePng(3);
    expectedRequests = 2;
    Ask(b);
    // A is already in memory and needs no request, so the total stays at 2. B's answer arrives
    // after this call and must not replace A.
    Ask(a);
    Settle(Kept(b));
    EXPECT_EQ(image->Sprite.Name, a);
    // Asking for what is shown changes nothing.
    image->Sprite.Name = "left alone";
    Ask(a);
    EXPECT_EQ(image->Sprite.Name, "left alone");
}

TEST_F(Loader, AFailedRequestShowsTheFailurePicture) {
    server.Reply(500, "Internal Server Error");
    expectedRequests = 1;
    Ask(Url("/a.png"));
    // A failed address is never kept in memory, so `Kept` would wait in vain. The end of the
    // loading picture is the signal instead.
    Settle([&] { return image->Sprite.Name != "loading"; });
    EXPECT_EQ(image->Sprite.Name, "failed");
    EXPECT_THAT(log.Take(Engine::LogType::Error), ElementsAre(HasSubstr("500 Internal Server Error")));
    EXPECT_THAT(log.Take(Engine::LogType::Exception), ElementsAre(HasSubstr("failed to download")));
}

} // namespace
