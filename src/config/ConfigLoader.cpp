/*
 * Finds YAML documents in the source folders, loads them on demand or ahead of time, and fills
 * registered targets from them. While reloading is on, Poll compares each reloadable file with the
 * stamp kept from its last reading and passes changed content to the targets, then to the
 * listeners. Problems in reading or filling are logged, not thrown.
 */
#include "config/ConfigLoader.h"

#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view Extension = ".yaml";

// Time and size are taken together, so a rewrite that leaves the time unchanged still shows if the
// length differs.
std::optional<fs::file_time_type> WrittenAt(const fs::path& file, std::uintmax_t& size) {
    std::error_code error;
    const fs::file_time_type written = fs::last_write_time(file, error);
    size = error ? 0 : fs::file_size(file, error);
    if (error) {
        return std::nullopt;
    }
    return written;
}

/// The documents of a folder, by short name. A folder that cannot be listed has none.
std::vector<std::pair<std::string, fs::path>> List(const fs::path& folder) {
    std::vector<std::pair<std::string, fs::path>> found;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const fs::path& file = entry->path();
        if (file.extension() == Extension && entry->is_regular_file(error)) {
            found.emplace_back(file.stem().string(), file);
        }
    }
    // A directory is listed in no particular order; sorting makes the result repeatable.
    std::ranges::sort(found);
    return found;
}

} // namespace

// Order matters: a document in a later source replaces one of the same name from an earlier
// source.
void ConfigLoader::AddSource(fs::path folder, bool isReloadable) {
    sources.push_back({std::move(folder), isReloadable});
}

void ConfigLoader::Preload() {
    Discover();
    for (auto& [name, document] : documents) {
        if (!document.Seen) {
            Read(document);
        }
    }
}

void ConfigLoader::SetReloading(bool isOn) {
    isReloading = isOn;
    // Restarts the wait, so the first check comes a full period after switching.
    lastPoll = Engine::Time::Real();
}

void ConfigLoader::Poll() {
    if (!isReloading) {
        return;
    }
    if (const double waited = Engine::Time::Real() - lastPoll; waited < PollSeconds) {
        // The wait is measured on one clock and the wake-up set on another, so only the remaining
        // seconds are carried over.
        Engine::MainLoop::WakeAt(Engine::Time::Now() + (PollSeconds - waited));
        return;
    }
    lastPoll = Engine::Time::Real();
    CheckForChanges();
}

void ConfigLoader::Discover() {
    std::map<std::string, Document> found;
    for (const Source& source : sources) {
        for (const auto& [name, file] : List(source.Folder)) {
            found[name] = {.File = file, .IsReloadable = source.IsReloadable};
        }
    }
    for (auto& [name, document] : found) {
        // An entry with the same file keeps its content and stamp. One whose file now comes from
        // another folder is replaced by an unread entry.
        if (const auto known = documents.find(name); known == documents.end() || known->second.File != document.File) {
            documents[name] = std::move(document);
        }
    }
}

void ConfigLoader::Read(Document& document) {
    std::uintmax_t size = 0;
    // Stamped before loading, so a write during the load is noticed at the next check. A file that
    // fails to parse is stamped too, and is not tried again until it changes.
    if (const auto written = WrittenAt(document.File, size)) {
        document.Seen = Stamp{*written, size};
    }
    try {
        document.Content = YamlReader::Node::Load(document.File);
    } catch (const std::exception& error) {
        Engine::Log::Error("{}", error.what());
    }
}

bool ConfigLoader::Fill(const Target& target) {
    if (!documents.contains(target.Name)) {
        Discover();
    }
    const auto found = documents.find(target.Name);
    if (found == documents.end()) {
        Engine::Log::Error("There is no configuration document \"{}\"", target.Name);
        return false;
    }
    Document& document = found->second;
    if (!document.Seen) {
        Read(document);
    }
    // Read has already logged the reason.
    if (!document.Content) {
        return false;
    }
    try {
        target.Fill(*document.Content);
        return true;
    } catch (const std::exception& error) {
        Engine::Log::Error("{}", error.what());
        return false;
    }
}

void ConfigLoader::CheckForChanges() {
    Discover();
    std::vector<std::string> changed;
    for (auto& [name, document] : documents) {
        std::uintmax_t size = 0;
        const auto written = WrittenAt(document.File, size);
        // An unread document has no stamp and so counts as changed. A file that has vanished is
        // skipped and keeps its content.
        if (!document.IsReloadable || !written || document.Seen == Stamp{*written, size}) {
            continue;
        }
        // Read leaves old content in place on failure; clearing it first makes a broken file go
        // unreported, and targets keep their earlier values.
        document.Content.reset();
        Read(document);
        if (document.Content) {
            changed.push_back(name);
        }
    }
    // Targets are filled only after every changed file has been read, so listeners do not meet a
    // mix of old and new documents.
    for (const std::string& name : changed) {
        // A copy, since a listener may add targets.
        const std::vector<Target> current = targets;
        for (const Target& target : current) {
            if (target.Name == name) {
                Fill(target);
            }
        }
        Reloaded.Emit(name);
    }
}
