/*
 * Checks that regained focus is announced once per return, although both the focus and the pause
 * callback report it.
 */
#include "widgets/FocusManager.h"

#include "engine/core/Screen.h"
#include "kit/QxMessenger.h"
#include "support/EngineTest.h"
#include "support/Journal.h"

namespace {

class Focus : public EngineTest {};

} // namespace

TEST_F(Focus, IsHeardOnceEachTimeItComesBack) {
    Journal journal;
    const Engine::Ref<FocusManager> focus = Spawn<FocusManager>();
    // The listener holds a copy of the journal, yet its notes are read from the original: copies
    // share one record.
    QxMessenger::AddListener("focus", focus, [journal] { journal.Note("focus"); });
    focus->OnApplicationFocus(false);

    focus->OnApplicationFocus(true);
    focus->OnApplicationPause(false);
    EXPECT_TRUE(FocusManager::HasFocus());
    EXPECT_EQ(journal.Take(), "focus");

    // The window's own events come through the screen.
    focus->OnApplicationPause(true);
    Engine::FocusChanged().Emit(false);
    EXPECT_FALSE(FocusManager::HasFocus());
    clock->Advance(5);
    Engine::FocusChanged().Emit(true);
    focus->OnApplicationPause(false);
    EXPECT_EQ(journal.Take(), "focus");
    // The 5 that passed while focus was away do not count.
    EXPECT_LT(FocusManager::HasFocusSince(), 1);
}
