#include "shell/services/ImageLoader.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "shell/services/UISprites.h"

void ImageLoader::OnCreated() {
    image = Object().GetComponent<Engine::Picture>();
}

void ImageLoader::SetSprite(const std::string& nameOrUrl, const std::map<std::string, std::string>& headers) {
    // Compared with the latest request rather than the shown one: after A and then B, a second A must win over B.
    if (hasRequest && nameOrUrl == currentSpriteNameOrUrlThatIsLoading) {
        return;
    }
    const Engine::Ref<UISprites> sprites = UISprites::Instance();
    if (!sprites) {
        Engine::Log::Warning("no picture registry for {}", nameOrUrl);
        return;
    }
    if (!image) {
        image = Object().GetComponent<Engine::Picture>();
    }
    hasRequest = true;
    currentSpriteNameOrUrlThatIsLoading = nameOrUrl;
    Show(Loading);
    const Engine::Ref<ImageLoader> self(this);
    sprites->GetByUrlOrName(nameOrUrl, headers)
        .Then(
            [self, nameOrUrl](const Engine::Sprite& sprite) {
                if (self && nameOrUrl == self->currentSpriteNameOrUrlThatIsLoading) {
                    self->Show(sprite);
                }
            },
            // The failure itself goes on to the unhandled rejections, which log it.
            [self, nameOrUrl](const Engine::Failure&) {
                if (self && nameOrUrl == self->currentSpriteNameOrUrlThatIsLoading) {
                    self->Show(self->Failed);
                }
            })
        .Done();
}

void ImageLoader::Show(const Engine::Sprite& sprite) {
    if (image) {
        image->Sprite = sprite;
    }
}
