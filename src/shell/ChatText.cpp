/*
 * Turns a chat session into one rich-text string by sorting pointers to its messages and
 * formatting them one after another.
 */
#include "shell/ChatText.h"

#include "engine/graphics/TextLayout.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <algorithm>
#include <ctime>
#include <vector>

std::string ChatText::Build(const Tovaro::ChatSession& session) {
    std::vector<const Tovaro::ChatMessage*> messages;
    messages.reserve(session.Messages.size());
    for (const Tovaro::ChatMessage& message : session.Messages) {
        // The loop variable has to stay a reference: the address of a per-pass copy would dangle.
        // Sorting these pointers leaves the session's own order untouched.
        messages.push_back(&message);
    }
    std::ranges::stable_sort(messages, {}, &Tovaro::ChatMessage::Timestamp);
    std::string text;
    for (const Tovaro::ChatMessage* message : messages) {
        text += fmt::format("<b>{}</b> ({}): {}\n", Engine::RichText::Escape(message->Sender.Name.value_or("")),
                            ShortTime(message->Timestamp), Engine::RichText::Escape(message->Text));
    }
    return text;
}

std::string ChatText::ShortTime(int unixSeconds) {
    const std::time_t time = unixSeconds;
    std::tm local{};
    // Null means the time could not be broken down, and `local` must then not be formatted.
    if (localtime_r(&time, &local) == nullptr) {
        return "--:--";
    }
    return fmt::format("{:%H:%M}", local);
}
