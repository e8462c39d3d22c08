#pragma once

#include "engine/graphics/Sprite.h"
#include "engine/ui/Picture.h"

#include <map>
#include <string>

/// Fills the picture beside it from the picture registry: shows `Loading` while a request runs and `Failed` when
/// it fails, and only ever the latest request's picture, however the answers arrive.
class ImageLoader : public Engine::Component {
public:
    Engine::Sprite Loading;
    Engine::Sprite Failed;

    /// A name or web address; asking for what is shown, or on its way, changes nothing.
    void SetSprite(const std::string& nameOrUrl, const std::map<std::string, std::string>& headers = {});

private:
    void OnCreated() override;
    void Show(const Engine::Sprite& sprite);

    Engine::Ref<Engine::Picture> image;
    /// The latest request, shown or on its way; only its answer is shown.
    std::string currentSpriteNameOrUrlThatIsLoading;
    /// Whether there was any request, since an empty name is one too: for the fallback.
    bool hasRequest = false;
};
