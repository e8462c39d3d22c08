#pragma once

#include "config/YamlReader.h"
#include "engine/core/Signal.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

/// The configuration documents: the ".yaml" files of the folders added as sources, each known by its file name
/// without the extension, so "Configs/tutorial.yaml" is "tutorial". A record handed to `Apply` is filled from its
/// document and, while reloading is on, filled again whenever the file changes on disk. Main thread only.
///
/// A document that cannot be read or does not fit its record is logged as an error with its file and line, and
/// leaves the record as it was.
class ConfigLoader {
public:
    /// How often `Poll` looks at the files, in seconds of real time.
    static constexpr double PollSeconds = 1;

    /// Raised with the short name once a changed document has been read again and its records filled from it.
    Engine::Signal<std::string> Reloaded;

    /// A document of a later source hides one of the same name in an earlier source. Only a reloadable source's
    /// documents are read again when they change.
    void AddSource(std::filesystem::path folder, bool isReloadable);

    /// Reads every document of the sources now, so that a broken one is reported at start-up.
    void Preload();

    /// Fills `target` from the document `name`, and keeps filling it on reloads; `target` must outlive the loader.
    /// Every fill starts from `target` as it is now, so a key later removed from the file brings its value back.
    /// False when the document is missing or fails.
    template <class Record>
    bool Apply(const std::string& name, Record& target) {
        targets.push_back({name, [&target, base = target](const YamlReader::Node& node) {
                               Record filled = base;
                               YamlReader::Read(node, filled);
                               target = std::move(filled);
                           }});
        return Fill(targets.back());
    }

    void SetReloading(bool isOn);

    /// To be called every frame; looks for changed files once every `PollSeconds` while reloading is on.
    void Poll();

private:
    struct Source {
        std::filesystem::path Folder;
        bool IsReloadable = false;
    };

    /// What the file looked like when last read, to tell whether it has changed since.
    struct Stamp {
        std::filesystem::file_time_type Written;
        std::uintmax_t Size = 0;

        bool operator==(const Stamp&) const = default;
    };

    struct Document {
        std::filesystem::path File;
        bool IsReloadable = false;
        std::optional<Stamp> Seen;
        /// None while the file fails to read.
        std::optional<YamlReader::Node> Content;
    };

    struct Target {
        std::string Name;
        std::function<void(const YamlReader::Node&)> Fill;
    };

    /// Learns of the documents in the sources that it does not know yet.
    void Discover();
    /// Logs a failure, and then keeps what it had.
    static void Read(Document& document);
    bool Fill(const Target& target);
    void CheckForChanges();

    std::vector<Source> sources;
    std::map<std::string, Document> documents;
    std::vector<Target> targets;
    bool isReloading = false;
    double lastPoll = 0;
};
