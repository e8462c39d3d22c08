/*
 * Changes the listeners of a signal while it is emitting, and lets either the signal or a
 * connection end before the other.
 */
#include "engine/core/Signal.h"

#include <gmock/gmock.h>

using namespace Engine;
using testing::ElementsAre;

TEST(Signal, ListenersMayJoinAndLeaveDuringAnEmission) {
    Signal<int> signal;
    std::vector<int> heard;
    Connection leaver;
    Connection joiner;
    // The connection must be kept in a variable, as its end disconnects the listener.
    const Connection first = signal.Connect([&](int value) {
        heard.push_back(value);
        if (value == 1) {
            leaver.Disconnect();
            joiner = signal.Connect([&](int later) { heard.push_back(later * 100); });
        }
    });
    leaver = signal.Connect([&](int value) { heard.push_back(-value); });

    signal.Emit(1);
    signal.Emit(2);

    // Leaving counts at once, so -1 is missing; joining counts from the next emission, so there is
    // no 100, and 2 brings 2 * 100 = 200.
    EXPECT_THAT(heard, ElementsAre(1, 2, 200));
}

TEST(Signal, EitherSideMayEndFirst) {
    auto signal = std::make_unique<Signal<>>();
    {
        const Connection brief = signal->Connect([] { FAIL(); });
    }
    EXPECT_FALSE(signal->HasListeners());

    // Destroys the signal inside its own `Emit`, which must still return cleanly. The connection
    // then outlives its signal and ends without touching it.
    const Connection survivor = signal->Connect([&] { signal.reset(); });
    signal->Emit();
    EXPECT_FALSE(signal);
}
