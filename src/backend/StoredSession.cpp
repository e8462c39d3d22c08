/*
 * Keeps one session as serialized text under a single preferences key, so each save replaces the
 * last.
 */
#include "backend/StoredSession.h"

#include "backend/StringSerializationAPI.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"

#include <stdexcept>
#include <string_view>

namespace StoredSession {
namespace {

constexpr std::string_view Key = "tovaro_session";

} // namespace

void Save(const std::optional<Tovaro::Session>& session) {
    // The optional itself is serialized, so saving an unset session still leaves the key present;
    // `Load` reads the same type back.
    Engine::Preferences::SetString(Key, StringSerializationAPI::Serialize(session));
    Engine::Preferences::Save();
}

void Clear() {
    Engine::Preferences::DeleteKey(Key);
    Engine::Preferences::Save();
}

std::optional<Tovaro::Session> Load() {
    if (!Engine::Preferences::HasKey(Key)) {
        return std::nullopt;
    }
    try {
        return StringSerializationAPI::Deserialize<std::optional<Tovaro::Session>>(Engine::Preferences::GetString(Key));
    } catch (const std::runtime_error&) {
        // Unreadable text counts as no session. The key stays until the next `Save` or `Clear`.
        Engine::Log::Exception(Engine::Failure::Current());
        return std::nullopt;
    }
}

} // namespace StoredSession
