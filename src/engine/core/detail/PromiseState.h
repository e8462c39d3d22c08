#pragma once

#include "engine/core/Failure.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Engine::Detail {

/// What the handles of one promise share, apart from the value.
class PromiseState {
public:
    explicit PromiseState(std::string name);

    const std::string& Name() const { return name; }
    bool IsPending() const { return isPending; }
    const std::optional<Failure>& Error() const { return error; }

    /// Calls `continuation` once settled: at once if that is now.
    void Subscribe(std::function<void()> continuation);

    /// Raises if settled already.
    void RequirePending() const;
    void Settle(std::optional<Failure> outcome);

private:
    std::string name;
    /// 0 when not tracked.
    std::uint64_t trackingId;
    bool isPending = true;
    std::optional<Failure> error;
    std::vector<std::function<void()>> continuations;
};

void ReportUnhandledRejection(const Failure& failure);

} // namespace Engine::Detail
