#include "backend/StringSerializationAPI.h"
#include "fuzz/ExerciseRules.h"
#include "fuzz/Fuzzer.h"

using namespace VornCore;
using StringSerializationAPI::Deserialize;
using StringSerializationAPI::Serialize;

namespace {

/// Whatever is accepted can be written, and that text reads back to itself.
template <class T>
std::optional<T> TryRead(std::string_view text) {
    std::optional<T> value;
    try {
        value = Deserialize<T>(text);
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
    const std::string written = Serialize(*value);
    Check(Serialize(Deserialize<T>(written)) == written);
    Check(Serialize(Deserialize<T>(Serialize(*value, true))) == written);
    return value;
}

/// A replay applies stored turns unchecked.
void Replay(GameState state, const TurnGroup& group) {
    for (const Turn& turn : group.turns) {
        try {
            Gameplay::IsValidTurn(state, turn, {});
            state.ApplyTurn(turn);
        } catch (const std::runtime_error& error) {
            Check(std::string_view(error.what()).starts_with("invalid player"));
        }
    }
    ExerciseRules(state);
}

} // namespace

/// The input is a state text on one line and a turn group on the next.
int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = AsText(data, size);
    const std::size_t lineEnd = std::min(text.find('\n'), text.size());
    const auto state = TryRead<GameState>(text.substr(0, lineEnd));
    const auto group = TryRead<TurnGroup>(text.substr(lineEnd));
    if (state) {
        Replay(*state, group.value_or(TurnGroup()));
    }
    TryRead<std::vector<float>>(text);
    return 0;
}
