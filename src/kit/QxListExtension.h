#pragma once

#include "engine/core/Errors.h"
#include "kit/detail/TextForm.h"

#include <ranges>
#include <string>

namespace QxListExtension {

/// For logs: "[1, 2, ]". An absent item is a `MissingArgumentError`.
template <std::ranges::input_range Items>
std::string ContentToString(Items&& items) {
    std::string text = "[";
    for (const auto& item : items) {
        if constexpr (QxDetail::Nullable<std::ranges::range_value_t<Items>>) {
            if (!item) {
                throw Engine::MissingArgumentError("the sequence holds an absent item");
            }
        }
        text += QxDetail::TextForm(item) + ", ";
    }
    return text + "]";
}

/// For a pointer to a sequence, or an optional one: "NULL" when it is absent.
std::string ContentToString(const QxDetail::Nullable auto& items)
    requires(!std::ranges::range<decltype(items)>)
{
    return items ? ContentToString(*items) : "NULL";
}

} // namespace QxListExtension
