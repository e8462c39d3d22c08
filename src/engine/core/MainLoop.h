#pragma once

#include <functional>

/// The way into the frame loop from any thread, at any time.
namespace Engine::MainLoop {

/// Runs `action` on the main thread early in the next frame, never inside this call. Actions run in the order they
/// were posted; one that posted work itself posts on the main thread runs in the same frame, after those waiting.
void Post(std::function<void()> action);

/// Asks for a frame, for a loop without a frame rate.
void Wake();

/// Makes `Runtime::Run` return once the present frame is over.
void Quit();

/// Whether the caller is on the thread of the live `Runtime`.
bool IsMainThread();

} // namespace Engine::MainLoop
