/*
 * Lends each object a counter whose count tells a `Ref` whether its target still lives. Counters
 * are reused but never reset: one seen at 5 stands at 6 for the next borrower, so old handles stay
 * dead.
 */
#include "engine/core/Ref.h"

#include "engine/core/Errors.h"
#include "engine/core/TypeName.h"

#include <fmt/core.h>

#include <deque>
#include <utility>
#include <vector>

namespace Engine {
namespace {

struct Counters {
    // A deque, because growing at the end leaves the addresses already lent valid.
    std::deque<std::uint64_t> All;
    std::vector<std::uint64_t*> Free;
};

/// Never destroyed: a static `Ref` may be tested until the process ends.
Counters& TheCounters() {
    static auto& counters = *new Counters;
    return counters;
}

std::uint64_t* BorrowCounter() {
    Counters& counters = TheCounters();
    if (counters.Free.empty()) {
        return &counters.All.emplace_back(0);
    }
    std::uint64_t* counter = counters.Free.back();
    counters.Free.pop_back();
    return counter;
}

} // namespace

Referable::Referable() : generation(BorrowCounter()) {}

void Referable::Expire() {
    // Clears the pointer first, so the destructor does nothing after an earlier `Expire`.
    if (std::uint64_t* counter = std::exchange(generation, nullptr)) {
        ++*counter;
        TheCounters().Free.push_back(counter);
    }
}

void Referable::ThrowMissing(const std::type_info& refType) {
    throw MissingObjectError(
        fmt::format("followed a {} that is empty or whose target is destroyed", TypeName(refType)));
}

} // namespace Engine
