/*
 * Drives the engine frame by frame, advancing the manual clock before each one so that the frame
 * sees the new time.
 */
#include "support/EngineTest.h"

#include <chrono>
#include <thread>

void EngineTest::Frame(double seconds) {
    clock->Advance(seconds);
    runtime.Frame();
}

void EngineTest::Restart() {
    engine.reset();
    engine.emplace(facts, clock);
}

void EngineTest::Frames(int count, double secondsEach) {
    for (int i = 0; i < count; ++i) {
        Frame(secondsEach);
    }
}

bool EngineTest::FramesUntil(const std::function<bool()>& isDone) {
    // Measured in real time, because the manual clock advances with each frame however little time
    // other threads had.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!isDone()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::yield();
        Frame();
    }
    return true;
}
