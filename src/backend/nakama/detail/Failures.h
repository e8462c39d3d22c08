#pragma once

#include "backend/nakama/NakamaClient.h"
#include "engine/core/MainLoop.h"

#include <string>
#include <string_view>

/// The texts of the client's failures, fit for the error dialog, and the rule that a promise never settles inside
/// the call that made it.
namespace Nakama::Detail {

/// "Invalid credentials. (401)": the server's message when the body is its `{"code","message"}`, else the reason
/// phrase, then the status.
ClientError RefusalOf(int status, std::string_view reasonPhrase, std::string_view body);

/// A refusal over the socket, which carries the server's code alone; the status is the one that HTTP gives it.
ClientError RefusalOf(int code, std::string_view message);

/// No answer came.
ClientError Unreachable();

/// The server answered with something that is not what the call expects.
ClientError Unreadable(int status);

template <class T>
Engine::Promise<T> RejectedLater(Engine::Promise<T> promise, const Engine::Failure& failure) {
    Engine::MainLoop::Post([promise, failure] { promise.Reject(failure); });
    return promise;
}

} // namespace Nakama::Detail
