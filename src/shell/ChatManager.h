#pragma once

#include "backend/ChatSession.h"
#include "backend/Player.h"
#include "engine/core/Connection.h"
#include "engine/core/Failure.h"
#include "engine/core/Promise.h"
#include "engine/graphics/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Picture.h"
#include "engine/ui/ScrollRect.h"
#include "kit/QxSingleton.h"
#include "widgets/UIScreen.h"

#include <deque>
#include <optional>
#include <string>

/// One conversation at a time with one other player, on the screen "Chat". It keeps a per-partner unread marker
/// on the device ("unread_" and the player's id), which drives the pulsing speech bubbles of the lobby.
class ChatManager : public QxSingletonManuallyCreated<ChatManager> {
public:
    Engine::Ref<Engine::Label> Headline;
    Engine::Ref<Engine::Label> TextField;
    /// The conversation's view, which follows the newest line unless the player has scrolled up to read. Its bar only
    /// shows where it stands.
    Engine::Ref<Engine::ScrollRect> Conversation;
    Engine::Ref<Engine::InputField> MessageInput;
    Engine::Ref<Engine::Button> Button;
    /// None until a chat was opened.
    std::optional<Tovaro::Player> otherPlayer;
    Engine::Ref<UIScreen> ChatScreen;
    Engine::Ref<Engine::Picture> SpeechBubblePlayscreen;
    Engine::Sprite SpeechBubbleUnread;
    Engine::Sprite SpeechBubbleRead;

    void ShowChatScreen(const Tovaro::Player& player);
    void ShowChatScreenFromPlayscreen();
    void RefreshChat();
    void SendChatMessage();
    void AddFriendFromChat();
    void BlockFriendFromChat();
    static void MarkPlayerAsUnread(const Tovaro::Player& player);
    static void MarkPlayerAsRead(const Tovaro::Player& player);
    static bool IsPlayerUnread(const Tovaro::Player& player);
    static bool IsPlayerUnread(const std::string& id);

private:
    void Start() override;
    void Update() override;
    /// Downloads the conversation with the partner; it is dropped if the partner has changed by the time it comes.
    Engine::Promise<> RequestAndUpdate();
    void UpdateTextField(const Tovaro::ChatSession& session);
    void ScrollToNewest();
    /// Sends the oldest line of `outbox`, once the one before has been answered.
    void SendNext();
    void OnSendFailed(const Tovaro::Player& partner, const std::string& text, const Engine::Failure& failure);
    void UpdateHeadline();
    void ClearTextField();
    void ClearTextInput();
    void SetSpeechBubblePlayscreen();

    Engine::Connection chatUpdates;
    /// Enter in the message field sends, like the button.
    Engine::Connection inputSubmitted;
    /// The conversation text as last built.
    std::string sb;

    struct Line {
        Tovaro::Player Partner;
        std::string Text;
    };
    /// Lines on their way, oldest first, sent one after the other so that they arrive in the order written.
    std::deque<Line> outbox;
    bool isSending = false;
};
