/*
 * Follows promises through chains, combinations and the destruction of those who use them. Values
 * and failures pass from link to link synchronously, so most checks read the journal right after a
 * `Resolve` or `Reject`, without a frame. A chain that ends in `Done` reports a failure through
 * `OnUnhandledRejection`, which the fixture writes into the same journal, so the order of handlers
 * and reports can be compared in one string.
 */
#include "engine/core/Errors.h"
#include "engine/core/Promises.h"
#include "support/EngineTest.h"
#include "support/Journal.h"
#include "support/Probe.h"

#include <gmock/gmock.h>

using namespace Engine;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

struct PromiseChains : EngineTest {
    Promise<>::FailureHandler NotingFailure(const std::string& who) {
        // Captures the fixture itself, so a handler made here must not be called after the test
        // has ended.
        return [this, who](const Failure& failure) { journal.Note(who + ":" + failure.Message()); };
    }

    Journal journal;
    // Declared after the journal so that it is destroyed first, and no report can reach a journal
    // that is gone.
    Connection unhandled = Promises::OnUnhandledRejection().Connect(NotingFailure("unhandled"));
};

} // namespace

TEST_F(PromiseChains, PassValuesAlongAndWaitForReturnedPromises) {
    const Promise<int> first;
    const Promise<std::string> second;
    first.Then([](int value) { return value + 1; })
        .Then([&](int value) {
            journal.Note(std::to_string(value));
            return second;
        })
        .Catch(NotingFailure("catch"))
        .Finally(journal.Noting("finally"))
        .Done([&](const std::string& text) { journal.Note(text); });

    first.Resolve(1);
    // The callback got 1 + 1 = 2 and returned `second`; the rest of the chain now waits for that
    // promise.
    EXPECT_EQ(journal.Take(), "2");
    second.Resolve("text");
    // A handler added to a settled promise runs at once.
    second.Done(journal.Noting("late"));
    EXPECT_EQ(journal.Take(), "finally text late");

    EXPECT_THROW(first.Resolve(2), InvalidOperationError);
    EXPECT_THROW(first.Reject(std::runtime_error("late")), InvalidOperationError);
}

TEST_F(PromiseChains, EveryFailureHandlerHandsTheRejectionOn) {
    Promise<int>::Rejected(std::runtime_error("x"))
        .Then(journal.Noting("resolved"), NotingFailure("then"))
        .Catch(NotingFailure("catch"))
        .Finally(journal.Noting("finally"))
        .Done(journal.Noting("resolved"), NotingFailure("done"));
    // A failure handler observes and does not recover: the failure goes on through each link, and
    // is still reported at the end though `Done` had a handler too.
    EXPECT_EQ(journal.Take(), "then:x catch:x finally done:x unhandled:x");

    // The handler given to the same `Done` does not see what its callback throws; the exception
    // goes straight to the unhandled report.
    Promise<>::Resolved().Done([] { throw std::runtime_error("thrown"); }, NotingFailure("done"));
    Promise<>::Resolved().Then([] { return Promise<int>::Rejected(std::runtime_error("inner")); }).Done();
    // Without a closing `Done` the failure is not reported, so "no done" is missing from the
    // journal below.
    Promise<>::Rejected(std::runtime_error("no done")).Then([] {});
    EXPECT_EQ(journal.Take(), "unhandled:thrown unhandled:inner");

    unhandled.Disconnect();
    Promise<>::Rejected(std::runtime_error("nobody listens")).Done();
    // The log is the fallback when no listener is connected. The earlier failures are not in it,
    // since the listener took them.
    EXPECT_THAT(log.Take(LogType::Exception), ElementsAre("nobody listens"));
}

TEST_F(PromiseChains, ACallbackMayDestroyItsComponentOrOutliveIt) {
    struct Loader : Component {
        Promise<int> Request;
    };
    const Ref<Loader> loader = Spawn<Loader>();
    const Promise<> later;
    // The component owns the promise, so this callback destroys the promise that is just calling
    // it.
    loader->Request.Done([loader] { DestroyNow(loader->Object()); });
    // By the time this runs, the component is gone. Following the dead `Ref` throws, and that
    // arrives as an unhandled failure rather than a crash.
    later.Done([loader] { loader->SetEnabled(false); });

    loader->Request.Resolve(1);
    Frame();
    later.Resolve();
    EXPECT_THAT(journal.Take(), testing::StartsWith("unhandled:followed a"));

    auto handle = std::make_unique<Promise<std::string>>();
    // Drops the only handle in the middle of settling. The handler after it must still run, and
    // its text must still be valid.
    handle->Done([&] { handle.reset(); });
    handle->Done([&](const std::string& text) { journal.Note(text); });
    handle->Resolve("still here");
    EXPECT_EQ(journal.Take(), "still here");
}

TEST_F(PromiseChains, AllKeepsTheOrderAndTheFirstFailure) {
    const Promise<int> a;
    const Promise<int> b;
    std::vector<int> values;
    std::tuple<int, bool> mixed;
    Promises::All(std::vector{a, b}).Done([&](const auto& all) { values = all; });
    Promises::All(a, Promise<bool>::Resolved(true)).Done([&](const auto& all) { mixed = all; });
    // `b` settles before `a`, yet the result below is 1, 2: the places follow the arguments, not
    // the order of arrival.
    b.Resolve(2);
    EXPECT_THAT(values, IsEmpty());
    a.Resolve(1);
    EXPECT_THAT(values, ElementsAre(1, 2));
    EXPECT_EQ(mixed, std::tuple(1, true));

    // Builds three separate promises. Three copies of one would share their state, and settling
    // the second would throw.
    const std::vector<Promise<>> steps(3);
    Promises::All(steps).Done(journal.Noting("resolved"));
    steps[1].Reject(std::runtime_error("first"));
    // First means first in time, not in the list: `steps[1]` has already decided the outcome, and
    // this later failure is dropped without a report.
    steps[0].Reject(std::runtime_error("second"));
    steps[2].Resolve();
    // With nothing to wait for, the combined promise is resolved from the start.
    Promises::All(std::vector<Promise<>>()).Done(journal.Noting("empty"));
    EXPECT_EQ(journal.Take(), "unhandled:first empty");
}

TEST_F(PromiseChains, TrackingListsWhatIsStillPending) {
    // Made before tracking is switched on, so it is not listed, although it stays pending.
    const Promise<> before("before");
    Promises::SetTracking(true);
    const Promise<> settled("settled");
    { const Promise<> abandoned("abandoned"); }
    settled.Resolve();

    // A pending promise is listed by name even after its last handle here has gone.
    EXPECT_THAT(Promises::Pending(), ElementsAre("abandoned"));
    // Tracking is a setting shared by the whole program, so it is switched off again for the tests
    // that follow.
    Promises::SetTracking(false);
}
