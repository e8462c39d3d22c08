#pragma once

#include "backend/Session.h"

#include <optional>

/// The session kept on the device under "tovaro_session", so that the next start can sign in without asking.
namespace StoredSession {

/// Saves the preferences at once. No session stores null.
void Save(const std::optional<Tovaro::Session>& session);
void Clear();
/// None when nothing is stored, or what is stored cannot be read, which is logged.
std::optional<Tovaro::Session> Load();

} // namespace StoredSession
