#pragma once

#include "engine/core/Promise.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

/// A fresh engine whose clock moves only when the test runs frames.
class EngineTest : public testing::Test {
protected:
    static constexpr double FrameSeconds = 1.0 / 60;

    explicit EngineTest(Engine::ApplicationFacts facts = {}) : facts(facts), runtime(engine.emplace(facts, clock)) {}

    /// Ends the engine as the end of the program would, saving the preferences, and starts a new one with the same
    /// facts and clock: a second run of the program on the same data folder.
    void Restart();

    /// One frame, `seconds` after the last.
    void Frame(double seconds = FrameSeconds);
    void Frames(int count, double secondsEach = FrameSeconds);

    /// Runs frames until `isDone`, giving other threads time to work. False if they take unreasonably long.
    [[nodiscard]] bool FramesUntil(const std::function<bool()>& isDone);

    /// What the promise resolves with, once frames have settled it. A rejection is thrown.
    template <class T>
    T Await(const Engine::Promise<T>& promise) {
        std::optional<typename Engine::Promise<T>::Value> value;
        std::optional<Engine::Failure> failure;
        promise.Then([&](const auto& settled) { value = settled; }, [&](const Engine::Failure& f) { failure = f; });
        EXPECT_TRUE(FramesUntil([&] { return !promise.IsPending(); })) << "the promise never settled";
        if (failure) {
            failure->Rethrow();
        }
        if constexpr (!std::is_void_v<T>) {
            return std::move(value).value();
        }
    }

    /// A new object that carries only a `T`.
    template <class T, class... Args>
    static Engine::Ref<T> Spawn(Args&&... args) {
        return Engine::Scene::Create().AddComponent<T>(std::forward<Args>(args)...);
    }

    LogCapture log;
    const std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();

private:
    Engine::ApplicationFacts facts;
    std::optional<Engine::Runtime> engine;

protected:
    /// The engine in force; a restart puts the new one in the same place.
    Engine::Runtime& runtime;
};
