/*
 * Covers the address that SetAvatar makes from a player's name and the picture it then fetches.
 * Both tests swap in settings with their own avatar address; the second one serves a real PNG from
 * a loopback listener and shows the object twice, first signed out and then signed in.
 */
#include "shell/services/SetAvatar.h"

#include "backend/TApi.h"
#include "config/Settings.h"
#include "engine/graphics/Pictures.h"
#include "engine/sdl/ImageDecoder.h"
#include "shell/services/UISprites.h"
#include "support/EngineTest.h"
#include "support/ScriptedListener.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

class Avatars : public EngineTest {
protected:
    // The session is static, so without this it would carry over into the next test.
    ~Avatars() override { TApi::Session.reset(); }

    // Changes one field in a copy of the current settings. The caller keeps the connection for as
    // long as the address is to apply.
    static Engine::Connection UseAvatarUrl(std::string url) {
        Settings settings = *Settings::Current();
        settings.AvatarUrl = std::move(url);
        return Settings::Use(std::move(settings));
    }
};

TEST_F(Avatars, TheAddressEscapesTheNameAndIsEmptyWithoutServiceOrName) {
    const Engine::Connection settings = UseAvatarUrl("https://example.org/identicon/");
    struct Case {
        const char* Name;
        const char* Url;
    };
    // A space becomes "+", while "/", "?", "&" and "=" become lower-case percent codes, so a name
    // cannot add path segments or query fields of its own.
    for (const Case& each :
         {Case{"Ada", "https://example.org/identicon/Ada/128?format=png"},
          Case{"Ada Lovelace", "https://example.org/identicon/Ada+Lovelace/128?format=png"},
          Case{"a/b?c&d=e", "https://example.org/identicon/a%2fb%3fc%26d%3de/128?format=png"}, Case{"", ""}}) {
        EXPECT_EQ(SetAvatar::GetAvatarUrl(each.Name), each.Url) << each.Name;
    }
    const Engine::Connection none = UseAvatarUrl("");
    EXPECT_EQ(SetAvatar::GetAvatarUrl("Ada"), "");
}

TEST_F(Avatars, ThePlayersOwnAvatarIsFetchedFromTheService) {
    // Needed before the next lines, which use the decoder to encode the test picture.
    Engine::Pictures::Use(std::make_shared<Engine::Sdl::ImageDecoder>());
    ScriptedListener service;
    // The width of 8 is what identifies this picture once it has been fetched.
    const std::vector<std::uint8_t> png = Engine::Pictures::Decoder().EncodePng(Engine::Image(8, 8, {0, 1, 0, 1}));
    service.Reply(200, "OK", std::string(png.begin(), png.end()), "Content-Type: image/png\r\n");
    const Engine::Connection settings = UseAvatarUrl(service.Url() + "/identicon/");
    Spawn<UISprites>()->Loading.Name = "loading";

    Engine::SceneObject& own = Engine::Scene::Create("Own");
    // Off while it is put together, so that the picture and its sprite are in place before
    // SetAvatar runs.
    own.SetActive(false);
    const Engine::Ref<Engine::Picture> picture = own.AddComponent<Engine::Picture>();
    picture->Sprite.Name = "before";
    own.AddComponent<SetAvatar>();
    own.SetActive(true);
    Frame();
    EXPECT_EQ(picture->Sprite.Name, "before");
    EXPECT_THAT(log.Take(Engine::LogType::Warning), ElementsAre("Failed to get player name: nobody is signed in"));

    TApi::Session = Tovaro::Session{.Id = "s", .Me = {.Id = "u", .Player = {.Id = "p", .Name = "Ada Lovelace"}}};
    // Signing in alone does not start a fetch; the object has to be shown again.
    own.SetActive(false);
    own.SetActive(true);
    EXPECT_TRUE(FramesUntil([&] { return picture->Sprite.Texture != nullptr; }));
    EXPECT_EQ(picture->Sprite.Texture->Width(), 8);
    // The count covers both showings, so the signed-out one sent nothing.
    ASSERT_EQ(service.Requests().size(), 1U);
    EXPECT_EQ(service.Requests()[0].Line, "GET /identicon/Ada+Lovelace/128?format=png HTTP/1.1");
}

} // namespace
