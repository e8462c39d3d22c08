#pragma once

#include "engine/core/Log.h"

#include <string_view>

/// Assertions that log and go on. They exist only in debug builds, which the sanitizer presets are.
namespace QxAssert {

#ifdef NDEBUG
inline constexpr bool IsEnabled = false;
#else
inline constexpr bool IsEnabled = true;
#endif

inline void Assert(bool condition) {
    if (IsEnabled && !condition) {
        Engine::Log::Error("ASSERTION FAILED");
    }
}

inline void Assert(bool condition, std::string_view message) {
    if (IsEnabled && !condition) {
        Engine::Log::Error("ASSERTION FAILED: {}", message);
    }
}

/// A place for a breakpoint; it stops nothing by itself.
inline void DebugBreak() {}

} // namespace QxAssert

/// `QxAssert::Assert`, with arguments that a release build does not even evaluate.
#define QX_ASSERT(...) (QxAssert::IsEnabled ? QxAssert::Assert(__VA_ARGS__) : void())
