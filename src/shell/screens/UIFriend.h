#pragma once

#include "engine/graphics/Sprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/Picture.h"
#include "shell/screens/UIFriendList.h"

#include <string>

/// One row of the friend list: the other player's avatar, name, rating and relation, the buttons that fit the
/// relation, and a chat bubble that pulses while that chat has unread messages.
class UIFriend : public Engine::Component {
public:
    /// Rich text: name, rating and relation.
    Engine::Ref<Engine::Label> Text;
    /// Set by the table.
    UIFriendList::Entry Entry;
    Engine::Ref<Engine::SceneObject> ButtonChat;
    Engine::Ref<Engine::SceneObject> ButtonChallenge;
    Engine::Ref<Engine::SceneObject> ButtonRemove;
    Engine::Ref<Engine::SceneObject> ButtonBlock;
    Engine::Ref<Engine::SceneObject> ButtonAccept;
    Engine::Ref<Engine::SceneObject> ButtonDecline;
    /// The picture on the chat button, found there when the row starts if not given.
    Engine::Ref<Engine::Picture> SpeechBubble;
    Engine::Sprite SpeechBubbleRead;
    Engine::Sprite SpeechBubbleUnread;
    Engine::Ref<Engine::Picture> Avatar;

    /// Fills the row from `Entry`. A rating that comes after the row has moved on to another entry is dropped.
    void Refresh();

    void Chat();
    void Challenge();
    void Remove();
    void Block();
    void Accept();
    void Decline();

    /// What the row says of the relation, such as "(waiting for you)".
    static std::string RelationText(Tovaro::Friend::StateType state);

private:
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void ShowText(const std::string& rating);
};
