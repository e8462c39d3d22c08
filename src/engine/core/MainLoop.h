#pragma once

#include <functional>

/// The way into the frame loop from any thread, at any time.
namespace Engine::MainLoop {

/// Runs `action` on the main thread early in the next frame, never inside this call. Actions run in the order they
/// were posted; one that posted work itself posts on the main thread runs in the same frame, after those waiting.
void Post(std::function<void()> action);

/// Asks for a frame, for a loop without a frame rate or a window that rests between frames.
void Wake();

/// Asks a window that rests between frames for one once game time has got to `moment`. What changes at a moment that
/// no routine or tween waits for asks so in each frame until then. Main thread only.
void WakeAt(double moment);

/// Called by `Wake`, from the thread that wakes, to end the wait of a window that waits for its input rather than in
/// the loop. Empty for none.
void SetWaker(std::function<void()> waker);

/// Makes `Runtime::Run` return once the present frame is over.
void Quit();

/// Whether the caller is on the thread of the live `Runtime`.
bool IsMainThread();

} // namespace Engine::MainLoop
