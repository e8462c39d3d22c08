#pragma once

#include <memory>
#include <string>
#include <utility>

/// What happened, in order, as one text of words. Copies write to the same journal, so a callback that holds one
/// stays safe while the engine shuts down after the test.
class Journal {
public:
    void Note(const std::string& event) const { *text += text->empty() ? event : " " + event; }

    /// A callback that notes `event`, whatever it is called with.
    auto Noting(std::string event) const {
        return [journal = *this, event = std::move(event)](const auto&...) { journal.Note(event); };
    }

    /// The events since the last call.
    std::string Take() const { return std::exchange(*text, {}); }

private:
    std::shared_ptr<std::string> text = std::make_shared<std::string>();
};
