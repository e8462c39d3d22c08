/*
 * Builds turns and converts them, and groups of them, to JSON and back. A single turn can also be
 * written as a line of plain text.
 */
#include "rules/Turn.h"

#include "backend/StringSerializationAPI.h"
#include "backend/TextForms.h"

#include <fmt/core.h>

namespace VornCore {

Turn Turn::Create(std::shared_ptr<Tovaro::Player> player, Vector2i pos, Vector2i dir, bool isExtra) {
    // The pointer was taken by value, so it can be moved on without another change to the count of
    // the shared player.
    return {std::move(player), pos, dir, isExtra};
}

std::string Turn::ToJson(const Turn& turn) {
    return StringSerializationAPI::Serialize(turn);
}

Turn Turn::FromJson(std::string_view text) {
    return StringSerializationAPI::Deserialize<Turn>(text);
}

std::string Turn::ToString() const {
    return fmt::format("[pos {} player {} dir {} isExtra {}]", pos.ToString(), TextForms::OrNothing(player),
                       dir.ToString(), TextForms::Flag(isExtra));
}

std::string TurnGroup::ToJson(const TurnGroup& group) {
    return StringSerializationAPI::Serialize(group);
}

TurnGroup TurnGroup::FromJson(std::string_view text) {
    return StringSerializationAPI::Deserialize<TurnGroup>(text);
}

} // namespace VornCore
