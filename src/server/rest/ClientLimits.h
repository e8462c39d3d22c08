#pragma once

#include <chrono>
#include <cstddef>

namespace Zarn {

struct ClientLimits {
    /// How long a client may take to send the head of its next request, to send the body, or to take the reply.
    /// After that it is dropped.
    std::chrono::milliseconds Patience = std::chrono::seconds(8);

    /// A longer body is refused with 413.
    std::size_t BodyBytes = 1 << 20;
};

} // namespace Zarn
