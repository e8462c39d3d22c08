#pragma once

#include "backend/ChatSession.h"

#include <string>

/// The conversation as the chat screen shows it: rich text, one line a message.
namespace ChatText {

/// Oldest first (messages sent in the same second keep their order), each as the sender's name in bold, the time in
/// parentheses, a colon and the text. Names and texts are escaped, so that they show as they were written.
std::string Build(const Tovaro::ChatSession& session);

/// Hours and minutes of the device's local time, such as "14:05".
std::string ShortTime(int unixSeconds);

} // namespace ChatText
