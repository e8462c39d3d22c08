/*
 * Turns the manager's friends into sorted rows without duplicates and keeps the table in step with
 * them. Being shown only asks the manager for its list; the rows are built from the list it holds
 * at the start and at each "ui.friends.refresh".
 */
#include "shell/screens/UIFriendList.h"

#include "kit/QxMessenger.h"
#include "shell/FriendsManager.h"
#include "shell/screens/UIFriend.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

using State = Tovaro::Friend::StateType;

/// Names as a reader sorts them: letters alike whatever their case, and only then lower case first.
bool NameBefore(const std::string& a, const std::string& b) {
    // Takes an unsigned char because std::tolower is undefined for negative values other than EOF,
    // which a plain char may hold.
    const auto folded = [](unsigned char c) { return std::tolower(c); };
    const bool less = std::ranges::lexicographical_compare(a, b, {}, folded, folded);
    if (less || std::ranges::lexicographical_compare(b, a, {}, folded, folded)) {
        return less;
    }
    // In ASCII, capitals come before small letters, so the swapped operands put "anna" before
    // "Anna".
    return b < a;
}

} // namespace

std::vector<UIFriendList::Entry> UIFriendList::Order(const std::vector<Tovaro::Friend>& friends) {
    std::vector<Entry> entries;
    entries.reserve(friends.size());
    for (const Tovaro::Friend& each : friends) {
        entries.push_back({.Name = each.Name, .State = each.State, .Id = each.Id});
    }
    // One sort by name is enough: the groups below pick from this order and so stay sorted.
    std::ranges::stable_sort(entries, NameBefore, &Entry::Name);

    std::vector<Entry> ordered;
    for (const State group : std::array{State::IS_WAITING_FOR_CONFIRMATION, State::IS_FRIEND, State::HAS_NOT_CONFIRMED,
                                        State::IS_BLOCKED}) {
        for (const Entry& entry : entries) {
            // Entries count as the same only when name, state and id all match.
            if (entry.State == group && std::ranges::find(ordered, entry) == ordered.end()) {
                ordered.push_back(entry);
            }
        }
    }
    return ordered;
}

void UIFriendList::OnEnable() {
    if (const Engine::Ref<FriendsManager> manager = FriendsManager::Instance()) {
        manager->ListFriends();
    }
}

void UIFriendList::Start() {
    Refresh();
    QxMessenger::AddListener("ui.friends.refresh", Object(), [self = Engine::Ref(this)] {
        if (self) {
            self->Refresh();
        }
    });
}

void UIFriendList::Refresh() {
    const Engine::Ref<FriendsManager> manager = FriendsManager::Instance();
    // Without a list the table keeps the rows it has.
    if (!manager || !manager->MyFriends) {
        return;
    }
    List().set(Order(*manager->MyFriends));
}

UIFriendList::RowPromise UIFriendList::SetContent(int, const Entry& entry, Engine::SceneObject& contentEntry) {
    if (const Engine::Ref<UIFriend> row = contentEntry.GetComponent<UIFriend>()) {
        // Set first, since the row's Refresh reads everything from it.
        row->Entry = entry;
        row->Refresh();
    }
    return std::nullopt;
}

bool UIFriendList::IsContentEntryEqual(const Entry& a, const Entry& b) {
    return a == b;
}
