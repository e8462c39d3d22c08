/*
 * Signs a player in to a backend whose client is scripted, and turns promises into plain outcomes
 * by running frames until they settle. Tests script and inspect the client through fake while the
 * backend owns it.
 */
#pragma once

#include "FakeNakamaClient.h"
#include "backend/nakama/BackendNakama.h"
#include "support/EngineTest.h"

#include <memory>
#include <optional>
#include <string>

/// How a promise settled.
template <class T>
struct Outcome {
    std::optional<typename Engine::Promise<T>::Value> Value;
    std::string Failure;
};

/// A backend on a scripted client, and a player "ann" (user "u1", token "tok-ann") to sign in.
class BackendNakamaFixture : public EngineTest {
protected:
    static constexpr const char* Key = "tazukemiro";

    explicit BackendNakamaFixture(Engine::ApplicationFacts facts = {}) : EngineTest(std::move(facts)) {}

    template <class T>
    Outcome<T> Settle(const Engine::Promise<T>& promise) {
        // Shared with both callbacks, so it still exists if the promise settles after a timed-out
        // wait has returned.
        const auto outcome = std::make_shared<Outcome<T>>();
        promise.Then([outcome](const auto& value) { outcome->Value = value; },
                     [outcome](const Engine::Failure& failure) { outcome->Failure = failure.Message(); });
        EXPECT_TRUE(FramesUntil([&] { return !promise.IsPending(); })) << "the promise never settled";
        return *outcome;
    }

    std::optional<Tovaro::Session> SignIn() {
        fake.Replies["v1_check_user"] = R"({"error":"","data":{"name":false,"mail":true}})";
        const auto signedIn = Settle(backend.LoginByMail("ann@example.org", "password1"));
        EXPECT_TRUE(signedIn.Value) << signedIn.Failure;
        // Drops the calls of the sign-in, so a test's expected list starts with its own requests.
        fake.Calls.clear();
        return signedIn.Value;
    }

    std::unique_ptr<FakeNakamaClient> owned = std::make_unique<FakeNakamaClient>();
    // Must be bound before the next member moves the pointer away; the object itself stays where
    // it is.
    FakeNakamaClient& fake = *owned;
    Tovaro::BackendNakama backend{{.Id = "game", .Name = "Vorn"}, std::move(owned), Key};
};
