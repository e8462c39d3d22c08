#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace VornCore {

/// Ids compare exactly, and two unset ones are equal. An id is mostly compared with itself, which needs no reading.
inline bool IsSameId(const std::optional<std::string>& id, std::optional<std::string_view> other) {
    if (!id || !other) {
        return !id && !other;
    }
    return id->size() == other->size() && (id->data() == other->data() || *id == *other);
}

} // namespace VornCore
