#pragma once

#include "backend/Friend.h"
#include "widgets/UITable.h"

#include <string>
#include <vector>

/// One row of the friend list.
struct UIFriendListEntry {
    std::string Name;
    Tovaro::Friend::StateType State = Tovaro::Friend::StateType::IS_FRIEND;
    std::string Id;

    bool operator==(const UIFriendListEntry&) const = default;
};

/// The friend list of `FriendsManager` as a table, requests waiting for the player first, then friends, the player's
/// own requests and blocked players, each group by name. It asks for a fresh list whenever it is shown, and rebuilds
/// on "ui.friends.refresh".
class UIFriendList : public UITable<UIFriendListEntry> {
public:
    using Entry = UIFriendListEntry;

    /// The rows for `friends`, in the table's order; the same friend reported twice shows once.
    static std::vector<Entry> Order(const std::vector<Tovaro::Friend>& friends);

protected:
    RowPromise SetContent(int idx, const Entry& entry, Engine::SceneObject& contentEntry) override;
    bool IsContentEntryEqual(const Entry& a, const Entry& b) override;

private:
    void OnEnable() override;
    void Start() override;
    void Refresh();
};
