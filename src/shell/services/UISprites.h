#pragma once

#include "engine/core/Promise.h"
#include "engine/graphics/Sprite.h"
#include "engine/ui/Picture.h"
#include "kit/QxSingleton.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

/// The scene's pictures by name or web address. Named pictures are placed in the scene; an address is downloaded,
/// one at a time, kept in memory and as a PNG file in the data folder, which is read first on every request.
class UISprites : public QxSingletonManuallyCreated<UISprites> {
public:
    using Headers = std::map<std::string, std::string>;

    std::vector<Engine::Sprite> Sprites;
    /// For a name that is neither registered nor an address.
    Engine::Sprite Fallback;
    Engine::Sprite Loading;
    Engine::Sprite Failed;
    /// Report names that are not registered, once each.
    bool LogMissingOnes = false;

    Engine::Promise<Engine::Sprite> GetByUrlOrName(const std::string& nameOrUrl, const Headers& headers = {});
    /// `fallback` when the name is not registered; without one, `Fallback`, with one warning.
    Engine::Sprite GetByName(const std::string& name, const Engine::Sprite* fallback = nullptr);
    /// Fills `image` through its `ImageLoader`, which shows only the latest request's picture.
    void SetImageByUrlOrName(const std::string& nameOrUrl, Engine::Ref<Engine::Picture> image,
                             const Headers& headers = {});
    bool HasSpriteByName(const std::string& name);
    bool IsAvailableInQuickAcccess(const std::string& name) const;
    void Invalidate(const std::string& name);

    static bool IsUrl(const std::string& text);
    static std::filesystem::path SpriteCachePngFile(const std::string& nameOrUrl);
};
