/*
 * Answers requests for a picture from four places in turn: the cache file, the memory map
 * `quickAccess`, a download, and `Fallback`. `GetByUrlOrName` looks at the first two at once and
 * starts the `Download` routine only for an address that neither holds; the routine waits for a
 * free slot, then writes both the file and the map, so later requests end early. `GetByName` uses
 * the map alone. Scene sprites enter the map through `Register`, which both lookups reach by way
 * of `ReportMissing`, so they may come before `Start`.
 */
#include "shell/services/UISprites.h"

#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/graphics/Pictures.h"
#include "engine/net/WebRequest.h"
#include "kit/QxStringExtension.h"
#include "shell/services/ImageLoader.h"

#include <fmt/core.h>

#include <stdexcept>
#include <system_error>

namespace {

namespace fs = std::filesystem;

/// All of the texture, centred, at the registry's scale.
Engine::Sprite WholeOf(Engine::TexturePtr texture, const std::string& name) {
    return {.Name = name, .Texture = std::move(texture), .PixelsPerUnit = 100, .Pivot = Engine::Vec2(0.5f)};
}

/// Raises a `std::runtime_error` on bytes that are no picture.
Engine::Image Decode(std::string_view bytes) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    Engine::Image pixels = Engine::Pictures::Decoder().Decode({data, bytes.size()}, ".png", 0, 0);
    // An empty result becomes the same kind of error as undecodable bytes, so both callers have
    // one case to handle.
    if (pixels.IsEmpty()) {
        throw std::runtime_error("the picture is empty");
    }
    return pixels;
}

/// Gives a download slot back when the download ends, however it ends.
class SlotHeld {
public:
    // In the body, plain `slots` would be the parameter, already moved from and null; `this->`
    // reaches the member.
    explicit SlotHeld(std::shared_ptr<int> slots) : slots(std::move(slots)) { --*this->slots; }
    // A copy would give the same slot back twice.
    SlotHeld(const SlotHeld&) = delete;
    ~SlotHeld() { ++*slots; }

private:
    std::shared_ptr<int> slots;
};

using Answer = std::shared_ptr<std::optional<Engine::WebResponse>>;

/// Sends the request; the answer is set once it comes, in a later frame.
Answer Send(const Engine::WebRequest& request) {
    auto answer = std::make_shared<std::optional<Engine::WebResponse>>();
    // The callback holds its own share of the answer, so it can still write if the waiting routine
    // has been dropped.
    Engine::Web::Send(request).Then([answer](const Engine::WebResponse& response) { *answer = response; });
    return answer;
}

} // namespace

void UISprites::Start() {
    Register();
}

void UISprites::Register() {
    if (isRegistered) {
        return;
    }
    isRegistered = true;
    for (const Engine::Sprite& sprite : Sprites) {
        if (!sprite.Name.empty()) {
            // Of two sprites with the same name, the later one in `Sprites` wins.
            quickAccess[sprite.Name] = sprite;
        }
    }
}

void UISprites::ReportMissing(const std::string& name) {
    Register();
    // The insertion comes last, so a name is marked as logged only when its warning is really
    // written.
    if (LogMissingOnes && !quickAccess.contains(name) && missingLogged.insert(name).second) {
        Engine::Log::Warning("missing sprite: {}", name);
    }
}

Engine::Promise<Engine::Sprite> UISprites::GetByUrlOrName(const std::string& nameOrUrl, const Headers& headers) {
    // An empty name is no address, whatever a cache file might be called.
    if (nameOrUrl.empty()) {
        return Engine::Promise<Engine::Sprite>::Resolved(Fallback);
    }
    ReportMissing(nameOrUrl);
    // `ReadCache` deals with damaged files itself; any other exception reaches the caller as a
    // rejected promise, not as a throw.
    try {
        if (std::optional<Engine::Sprite> cached = ReadCache(nameOrUrl)) {
            return Engine::Promise<Engine::Sprite>::Resolved(std::move(*cached));
        }
    } catch (...) {
        return Engine::Promise<Engine::Sprite>::Rejected(Engine::Failure::Current());
    }
    if (const auto known = quickAccess.find(nameOrUrl); known != quickAccess.end()) {
        return Engine::Promise<Engine::Sprite>::Resolved(known->second);
    }
    if (IsUrl(nameOrUrl)) {
        const Engine::Promise<Engine::Sprite> promise("download " + nameOrUrl);
        StartRoutine(Download(nameOrUrl, promise, headers));
        return promise;
    }
    return Engine::Promise<Engine::Sprite>::Resolved(Fallback);
}

std::optional<Engine::Sprite> UISprites::ReadCache(const std::string& nameOrUrl) const {
    const fs::path file = SpriteCachePngFile(nameOrUrl);
    std::error_code error;
    if (file.empty() || !fs::is_regular_file(file, error)) {
        return std::nullopt;
    }
    try {
        return WholeOf(Engine::Texture::Make(Decode(Engine::Files::Read(file)), nameOrUrl), nameOrUrl);
    } catch (const std::runtime_error& damaged) {
        // Deleted, so that the address is downloaded again and the file written anew.
        Engine::Log::Warning("deleting the damaged picture {} of {}: {}", file.string(), nameOrUrl, damaged.what());
        fs::remove(file, error);
        return std::nullopt;
    }
}

// The parameters are taken by value because the routine runs on after its caller has returned,
// when references could dangle.
Engine::Routine UISprites::Download(std::string url, Engine::Promise<Engine::Sprite> promise, Headers headers) {
    // Another download of the same address may have brought it while this one waited for its slot.
    while (true) {
        // Example: two requests for one new address start two routines. The first takes the slot,
        // 1 to 0; the second looks here each frame, finds the picture once the first has stored
        // it, and sends nothing. If the first fails, the second takes the slot and tries itself.
        if (const auto known = quickAccess.find(url); known != quickAccess.end()) {
            promise.Resolve(known->second);
            co_return;
        }
        if (*FreeDownloadSlots >= 1) {
            break;
        }
        co_yield Engine::NextFrame{};
    }

    Engine::Log::Info("download from {}", url);
    // No `co_yield` lies between the check and this line, so no other routine on this thread can
    // take the slot in between. It is held until the routine ends.
    const SlotHeld slot(FreeDownloadSlots);
    Engine::WebRequest request{.Url = url};
    for (const auto& [name, value] : headers) {
        request.Headers.emplace_back(name, value);
    }
    Answer response;
    try {
        response = Send(request);
    } catch (...) {
        promise.Reject(Engine::Failure::Current());
        co_return;
    }
    while (!*response) {
        co_yield Engine::NextFrame{};
    }

    const Engine::WebResponse& answer = **response;
    if (answer.IsNetworkError() || answer.IsHttpError()) {
        const std::string why =
            answer.IsNetworkError() ? answer.StatusMessage : fmt::format("{} {}", answer.Status, answer.StatusMessage);
        Engine::Log::Error("failed to download {}: {}", url, why);
        promise.Reject(std::runtime_error("failed to download"));
        co_return;
    }
    Engine::TexturePtr texture;
    try {
        texture = Engine::Texture::Make(Decode(answer.Body), url);
    } catch (const std::runtime_error& error) {
        // Not cached: a file that is no picture would be read again on every request.
        Engine::Log::Warning("{} is no picture: {}", url, error.what());
        promise.Reject(std::runtime_error("invalid texture"));
        co_return;
    } catch (...) {
        promise.Reject(Engine::Failure::Current());
        co_return;
    }
    CacheImage(texture, url);
    const Engine::Sprite sprite = WholeOf(texture, url);
    // Stored while the slot is still held, so a waiting routine for this address cannot start its
    // own request before seeing it.
    quickAccess[url] = sprite;
    promise.Resolve(sprite);
}

void UISprites::CacheImage(const Engine::TexturePtr& texture, const std::string& nameOrUrl) const {
    const fs::path file = SpriteCachePngFile(nameOrUrl);
    if (!texture || file.empty()) {
        return;
    }
    try {
        Engine::Pictures::SavePng(texture->Pixels(), file);
    } catch (const std::exception& error) {
        // The picture is still shown, and kept in memory for this run.
        Engine::Log::Warning("cannot keep the picture of {}: {}", nameOrUrl, error.what());
    }
}

Engine::Sprite UISprites::GetByName(const std::string& name, const Engine::Sprite* fallback) {
    // An empty name gets `Fallback` even when the caller passed a `fallback` of its own.
    if (name.empty()) {
        return Fallback;
    }
    ReportMissing(name);
    if (const auto known = quickAccess.find(name); known != quickAccess.end()) {
        return known->second;
    }
    // Not stored in the map, so another caller may pass a different one for the same name.
    if (fallback != nullptr) {
        return *fallback;
    }
    Engine::Log::Warning("Image {} not found!", name);
    // So that the warning comes once.
    quickAccess[name] = Fallback;
    return Fallback;
}

void UISprites::SetImageByUrlOrName(const std::string& nameOrUrl, Engine::Ref<Engine::Picture> image,
                                    const Headers& headers) {
    if (!image) {
        return;
    }
    Engine::Ref<ImageLoader> loader = image->Object().GetComponent<ImageLoader>();
    if (!loader) {
        loader = image->Object().AddComponent<ImageLoader>();
        // Set only when the loader is made, and before `SetSprite`, which shows `Loading` at once.
        loader->Failed = Failed;
        loader->Loading = Loading;
    }
    loader->SetSprite(nameOrUrl, headers);
}

bool UISprites::HasSpriteByName(const std::string& name) {
    ReportMissing(name);
    return quickAccess.contains(name);
}

bool UISprites::IsAvailableInQuickAcccess(const std::string& name) const {
    return quickAccess.contains(name);
}

void UISprites::Invalidate(const std::string& name) {
    // The cache file stays, and `GetByUrlOrName` still reads it first.
    quickAccess.erase(name);
}

bool UISprites::IsUrl(const std::string& text) {
    return text.starts_with("http://") || text.starts_with("https://");
}

std::filesystem::path UISprites::SpriteCachePngFile(const std::string& nameOrUrl) {
    // Without a data folder there is no cache, rather than one in the root folder.
    const fs::path& folder = Engine::Application().PersistentDataPath;
    if (folder.empty()) {
        return {};
    }
    // The hash has to give the same number in every run, or files from earlier runs would not be
    // found.
    return folder / fmt::format("{}.png", QxStringExtension::CalculateHashKnuth(nameOrUrl));
}
