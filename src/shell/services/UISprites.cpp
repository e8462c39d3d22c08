// Placeholder until the picture registry is written.
#include "shell/services/UISprites.h"

Engine::Promise<Engine::Sprite> UISprites::GetByUrlOrName(const std::string&, const Headers&) {
    return Engine::Promise<Engine::Sprite>::Resolved(Fallback);
}
Engine::Sprite UISprites::GetByName(const std::string&, const Engine::Sprite* fallback) {
    return fallback ? *fallback : Fallback;
}
void UISprites::SetImageByUrlOrName(const std::string&, Engine::Ref<Engine::Picture>, const Headers&) {}
bool UISprites::HasSpriteByName(const std::string&) {
    return false;
}
bool UISprites::IsAvailableInQuickAcccess(const std::string&) const {
    return false;
}
void UISprites::Invalidate(const std::string&) {}
bool UISprites::IsUrl(const std::string&) {
    return false;
}
std::filesystem::path UISprites::SpriteCachePngFile(const std::string&) {
    return {};
}
