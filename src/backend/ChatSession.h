#pragma once

#include "backend/Player.h"

#include <string>
#include <vector>

namespace Tovaro {

struct ChatMessage {
    Player Sender;
    /// Unix seconds.
    int Timestamp = 0;
    std::string Text;
    /// What it holds depends on the backend.
    std::string Extra;
};

/// One conversation.
struct ChatSession {
    std::vector<Player> Participants;
    /// Parallel to `Participants`.
    std::vector<bool> ParticipantsWithUnreadMessages;
    std::vector<ChatMessage> Messages;
};

} // namespace Tovaro
