/*
 * Tests the static facade TApi with a mock in place of the real backend. Initialise takes a
 * callback that builds the backends; the facade owns them, and the fixture keeps a plain pointer
 * for its expectations. The facade adds its current session to calls, updates and stores it when
 * answers come, and passes the backend's events on to its own listeners. Many tests note what
 * happens in a journal, because the order of the facade's work and the caller's handlers is what
 * they check.
 */
#include "backend/TApi.h"

#include "support/EngineTest.h"
#include "support/Journal.h"
#include "support/MockBackend.h"

#include <gmock/gmock.h>

using testing::_;
using testing::ElementsAre;
using testing::Return;

namespace {

// Fills the tracking slot that Initialise asks for, without logging or sending.
class NoTracking : public Tovaro::IBackendTracking {
public:
    void Track(const std::string&, const std::string&, const std::string&, int) override {}
    void Track(const std::string&, const std::string&, const std::string&, const std::string&, int) override {}
};

const Tovaro::Session Alice{.Id = "s-alice", .Me = {.Id = "u-alice", .Name = "alice"}};
const Tovaro::Session Bob{.Id = "s-bob", .Me = {.Id = "u-bob", .Name = "bob"}};

MATCHER_P(IsSession, id, "") {
    // The test for a value comes first, so an absent session is a mismatch and is not read.
    return arg && arg->Id == id;
}

class TApiTest : public EngineTest {
protected:
    // Every test begins with a facade that found no stored session. A test that needs one calls
    // Initialise again, which also moves backend to the new mock.
    TApiTest() { Initialise(); }
    // The facade is static, so its session and backend could otherwise reach into the next test.
    ~TApiTest() override { TApi::Shutdown(); }

    /// With `stored` as the session kept on the device.
    void Initialise(std::optional<Tovaro::Session> stored = {}) {
        TApi::Initialise("8b84ac76-90fe-4728-91a4-0df78b7bd9a3", [&](const Tovaro::Game& game) {
            EXPECT_EQ(game.Id, "8b84ac76-90fe-4728-91a4-0df78b7bd9a3");
            auto made = std::make_unique<testing::NiceMock<MockBackend>>(game);
            // Ownership moves to the facade below, so this pointer is good only until the next
            // Initialise or Shutdown.
            backend = made.get();
            // Must be set before the mock is handed over, because the facade asks for the stored
            // session while it initialises.
            ON_CALL(*backend, LoadSession()).WillByDefault(Return(stored));
            return TApi::Backends{.Main = std::move(made), .Tracking = std::make_unique<NoTracking>()};
        });
    }

    void SignIn(const Tovaro::Session& session) {
        // The promise is already resolved, so the session is current as soon as SignIn returns and
        // the tests need no frames.
        ON_CALL(*backend, LoginByMail).WillByDefault(Return(Engine::Promise<Tovaro::Session>::Resolved(session)));
        TApi::LoginByMail("mail", "password").Done();
    }

    testing::NiceMock<MockBackend>* backend = nullptr;
    Journal journal;
};

} // namespace

TEST_F(TApiTest, StartsWithTheStoredSession) {
    EXPECT_FALSE(TApi::HasSession());
    Initialise(Bob);
    EXPECT_EQ(TApi::Session->Id, "s-bob");
}

TEST_F(TApiTest, ASignUpIsStoredBeforeItsCallersHearOfIt) {
    // Still pending when the mock returns it. Copies of a promise share one state, so resolving
    // this one later answers the facade too.
    const Engine::Promise<Tovaro::Session> answer;
    EXPECT_CALL(*backend, Signup("alice", "secret", "a@example.org")).WillOnce(Return(answer));
    EXPECT_CALL(*backend, SaveSession(IsSession("s-alice"))).WillOnce([&] { journal.Note("saved"); });

    TApi::Signup("alice", "secret", "a@example.org").Done([&](const Tovaro::Session& session) {
        journal.Note(session.Id + (TApi::Session && TApi::Session->Id == session.Id ? " current" : " not current"));
    });
    // Merely asking for a sign-up must not create a session; that waits for the answer.
    EXPECT_FALSE(TApi::HasSession());
    answer.Resolve(Alice);

    // The caller's handler comes after both steps, so it can rely on the session being stored and
    // current.
    EXPECT_EQ(journal.Take(), "saved s-alice current");
}

TEST_F(TApiTest, AFailedLoginKeepsTheSessionBefore) {
    // Gives the failed login a session that it could wrongly replace.
    SignIn(Alice);
    EXPECT_CALL(*backend, LoginByName)
        .WillOnce(Return(Engine::Promise<Tovaro::Session>::Rejected(std::runtime_error("Post at /login -> 401"))));

    TApi::LoginByName("bob", "wrong").Catch(journal.Noting("failed"));

    EXPECT_EQ(journal.Take(), "failed");
    EXPECT_EQ(TApi::Session->Id, "s-alice");
}

TEST_F(TApiTest, LogoutForgetsTheSessionWhateverTheServerSays) {
    // Covers both logouts below: the stored session is cleared even when nobody is signed in.
    EXPECT_CALL(*backend, ClearSession()).Times(2);
    // Without a session there is nothing to tell the server. The later expectation for Alice is
    // tried first, as gmock prefers the newest match, so her logout does not count against this
    // one.
    EXPECT_CALL(*backend, Logout).Times(0);
    TApi::Logout().Done(journal.Noting("out without a session"));
    EXPECT_EQ(journal.Take(), "out without a session");

    SignIn(Alice);
    EXPECT_CALL(*backend, Logout(IsSession("s-alice")))
        .WillOnce(Return(Engine::Promise<>::Rejected(std::runtime_error("offline"))));
    // The caller still learns that the server failed, but the session is gone all the same.
    TApi::Logout().Catch(journal.Noting("server failed"));

    EXPECT_EQ(journal.Take(), "server failed");
    EXPECT_FALSE(TApi::HasSession());
}

TEST_F(TApiTest, ClearingTheStoredSessionKeepsTheCurrentOne) {
    SignIn(Alice);
    EXPECT_CALL(*backend, ClearSession());
    // Removes only the copy on the device; the session in memory goes on being used.
    TApi::ClearSession();
    EXPECT_TRUE(TApi::HasSession());
}

TEST_F(TApiTest, ForwardersPassTheCurrentSession) {
    SignIn(Alice);
    const Tovaro::RunningGame match{.Id = "r-1"};
    // The callers below pass no session, so the one matched here can only come from the facade.
    EXPECT_CALL(*backend, SendTurnToRunningGame(IsSession("s-alice"), testing::Field(&Tovaro::RunningGame::Id, "r-1"),
                                                testing::Field(&Tovaro::NewTurn::TurnPayload, "turn")))
        .WillOnce(Return(Engine::Promise<>::Resolved()));
    EXPECT_CALL(*backend, IsUsernameAvailable(IsSession("s-alice"), "carla"))
        .WillOnce(Return(Engine::Promise<bool>::Resolved(true)));

    TApi::SendTurnToRunningGame(match, {.TurnPayload = "turn"}).Done();
    TApi::IsUsernameAvailable("carla").Done();
}

TEST_F(TApiTest, AResolvedRequestIsAnnouncedBeforeTheCallerHearsOfIt) {
    const Engine::Connection heard =
        TApi::OnNewRunRequest.Connect([&](const Tovaro::RunningGameRequest& request) { journal.Note(request.Id); });
    // Covers the answer that comes late, while the two answers for the friend request are settled
    // before they are returned.
    const Engine::Promise<Tovaro::RunningGameRequest> later;
    EXPECT_CALL(*backend, RequestGameRunFromRandom).WillOnce(Return(later));
    EXPECT_CALL(*backend, RequestGameRunFromFriend)
        .WillOnce(Return(Engine::Promise<Tovaro::RunningGameRequest>::Resolved({.Id = "at once"})))
        .WillOnce(Return(Engine::Promise<Tovaro::RunningGameRequest>::Rejected(std::runtime_error("no"))));

    TApi::RequestGameRunFromRandom().Done(journal.Noting("caller"));
    later.Resolve({.Id = "later"});
    TApi::RequestGameRunFromFriend({}).Done();
    journal.Note("returned");
    TApi::RequestGameRunFromFriend({}).Catch(journal.Noting("refused"));

    // Read in pairs: the listener hears of later before the caller does, at once is announced
    // before the code after the call runs, and the rejected request reaches only its caller and no
    // listener.
    EXPECT_EQ(journal.Take(), "later caller at once returned refused");
}

TEST_F(TApiTest, TheBackendsEventsReachTheFacadesListeners) {
    // The array keeps all four connections until the end of the test.
    const Engine::Connection connections[] = {
        TApi::OnChatSessionUpdate.Connect([&](const Tovaro::Player& player) { journal.Note(*player.Name); }),
        TApi::OnFriendsUpdate.Connect(journal.Noting("friends")),
        TApi::OnNewRunningGameStateForYou.Connect([&](const Tovaro::RunningGame& match) { journal.Note(match.Id); }),
        TApi::OnNewRunRequest.Connect([&](const Tovaro::RunningGameRequest& request) { journal.Note(request.Id); }),
    };

    backend->SendOnChatSessionUpdate({.Id = "p-1", .Name = "carla"});
    backend->SendOnFriendsUpdate();
    backend->SendOnNewRunningGameStateForYou({.Id = "r-1"});
    backend->SendOnNewRunRequest({.Id = "q-1"});

    EXPECT_EQ(journal.Take(), "carla friends r-1 q-1");
}

TEST_F(TApiTest, AnUnhandledRejectionAfterAnExpiredSessionIsReported) {
    const Engine::Connection invalid = TApi::OnInvalidSession.Connect(journal.Noting("invalid session"));
    const std::pair<std::optional<Tovaro::Error>, std::string> cases[] = {
        {Tovaro::Error{.Type = Tovaro::ErrorType::INVALID_SESSION, .Text = "Unauthorized"}, "invalid session"},
        {Tovaro::Error{.Type = Tovaro::ErrorType::UNKNOWN, .Text = "offline"}, ""},
        {std::nullopt, ""},
    };
    for (const auto& [error, expected] : cases) {
        // The error is asked for once per rejection, and it alone decides: the message with its
        // 401 is the same in all three cases, yet only INVALID_SESSION raises the event.
        EXPECT_CALL(*backend, GetError()).WillOnce(Return(error));

        // Done without a handler for failures leaves the rejection unhandled, which is what sets
        // the facade's check going. It is logged as an exception in every case.
        Engine::Promise<>::Rejected(std::runtime_error("Get at /me -> 401")).Done();

        EXPECT_EQ(journal.Take(), expected);
        EXPECT_THAT(log.Take(Engine::LogType::Exception), ElementsAre(testing::HasSubstr("Get at /me -> 401")));
    }
}

TEST_F(TApiTest, EverythingGoesThroughTheWrapper) {
    TApi::Initialise("id", [&](const Tovaro::Game& game) {
        return TApi::Backends{
            .Main = std::make_unique<testing::NiceMock<MockBackend>>(game),
            .Tracking = std::make_unique<NoTracking>(),
            .Wrap =
                [&](std::unique_ptr<Tovaro::BackendAbstract> main) {
                    // The wrapper takes only the game from the main backend, which is destroyed
                    // when this function returns. The facade must therefore work with the wrapper
                    // alone from here on.
                    auto wrapper = std::make_unique<testing::NiceMock<MockBackend>>(main->GetGame());
                    backend = wrapper.get();
                    return wrapper;
                },
        };
    });
    EXPECT_CALL(*backend, Update());
    TApi::Update();
    EXPECT_EQ(TApi::Game().Id, "id");
}
