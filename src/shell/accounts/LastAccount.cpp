/*
 * Keeps one mail address under a fixed preference key and saves the preferences straight after
 * each change.
 */
#include "shell/accounts/LastAccount.h"

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"

namespace LastAccount {
namespace {

constexpr const char* Key = "account.mail";

void Save() {
    Engine::Log::Guard([] { Engine::Preferences::Save(); });
}

} // namespace

void Remember(const std::string& mail) {
    Engine::Preferences::SetString(Key, mail);
    Save();
}

std::string Mail() {
    return Engine::Preferences::GetString(Key);
}

void Forget() {
    // Forgetting when nothing is kept changes nothing, so the save is skipped too.
    if (Engine::Preferences::HasKey(Key)) {
        Engine::Preferences::DeleteKey(Key);
        Save();
    }
}

} // namespace LastAccount
