#pragma once

#include "engine/core/Promise.h"
#include "engine/core/Routine.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/Texture.h"
#include "engine/ui/Picture.h"
#include "kit/QxSingleton.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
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

private:
    void Start() override;

    /// Enters `Sprites` into the registry once, at the start or at the first request before it.
    void Register();
    void ReportMissing(const std::string& name);
    /// The picture of the name's cache file, if there is one that decodes. A damaged one is deleted.
    std::optional<Engine::Sprite> ReadCache(const std::string& nameOrUrl) const;
    /// Writes the texture, PNG-encoded, to the name's cache file; a failure is only logged.
    void CacheImage(const Engine::TexturePtr& texture, const std::string& nameOrUrl) const;
    Engine::Routine Download(std::string url, Engine::Promise<Engine::Sprite> promise, Headers headers);

    std::map<std::string, Engine::Sprite> quickAccess;
    /// Downloads that may start. Shared with the downloads, each of which gives its slot back when it ends or is
    /// dropped, whichever of the two goes first.
    std::shared_ptr<int> FreeDownloadSlots = std::make_shared<int>(1);
    std::set<std::string> missingLogged;
    bool isRegistered = false;
};
