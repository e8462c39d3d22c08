/*
 * Builds the settings from the installed defaults and an optional overrides file, and keeps the
 * set in force behind a mutex. Readers share ownership of a constant object, so the set they hold
 * stays valid after another replaces it.
 */
#include "config/Settings.h"

#include "config/YamlReader.h"
#include "engine/core/Resources.h"

#include <mutex>
#include <utility>

namespace {

std::mutex mutex;
std::shared_ptr<const Settings> current;

std::shared_ptr<const Settings> Exchange(std::shared_ptr<const Settings> settings) {
    const std::scoped_lock lock(mutex);
    return std::exchange(current, std::move(settings));
}

} // namespace

Settings Settings::Load(const std::optional<std::filesystem::path>& overrides) {
    Settings settings;
    YamlReader::Apply(Engine::Resources::PathOf("Configs/settings.yaml"), settings);
    if (overrides) {
        YamlReader::Apply(*overrides, settings);
    }
    return settings;
}

std::shared_ptr<const Settings> Settings::Current() {
    const std::scoped_lock lock(mutex);
    if (!current) {
        // Loaded under the lock, so two first callers cannot both load. If `Load` throws,
        // `current` stays null and the next call tries again.
        current = std::make_shared<Settings>(Load());
    }
    return current;
}

// Each use restores what it found, so nested uses must end in reverse order. If nothing had been
// loaded, that is null, and the next `Current` loads the defaults.
Engine::Connection Settings::Use(Settings settings) {
    return Engine::Connection(
        [earlier = Exchange(std::make_shared<Settings>(std::move(settings)))] { Exchange(earlier); });
}
