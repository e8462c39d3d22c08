/*
 * Tests accounts, sessions and chat on a local backend with a fresh folder. Names and mails are
 * compared with their case, and a newer login of a user replaces the older session. The refusal of
 * a replaced session always reads the same, but the remembered error type tells who ended it:
 * UNKNOWN for this backend itself, INVALID_SESSION for another one on the folder. The chat test
 * follows the unread flags of both sides of a conversation.
 */
#include "LocalBackend.h"

using namespace Tovaro;
using testing::ElementsAre;
using testing::Field;

namespace {

TEST_F(LocalBackend, AccountsAreUniqueByTheirExactNameAndMail) {
    const Session first = SignUp("ada");
    // Each pair collides in one way only: a taken name, a taken mail, and the name of a seed
    // account with a new mail.
    for (const auto& [name, mail] :
         {std::pair{"ada", "other@example.org"}, {"eve", "ada@example.org"}, {"qmvz1", "q@example.org"}}) {
        EXPECT_EQ(FailureOf(backend->Signup(name, "secret", mail)), "duplicate user") << name << " " << mail;
    }
    EXPECT_EQ(SignUp("Ada").Me.Name, "Ada");
    EXPECT_FALSE(Await(backend->IsUsernameAvailable({}, "ada")));
    EXPECT_TRUE(Await(backend->IsMailAvailable({}, "ADA@example.org")));

    EXPECT_EQ(FailureOf(backend->LoginByMail("ADA@example.org", "ada-secret")), "invalid login");
    const Session second = Await(backend->LoginByMail("ada@example.org", "ada-secret"));
    EXPECT_EQ(second.Me.Id, first.Me.Id);
    EXPECT_NE(second.Id, first.Id);
    // The login that has just succeeded leaves the earlier error in place, unlike the
    // INVALID_SESSION error below, which is gone after the next sign-up.
    EXPECT_EQ(backend->GetError()->Text, "invalid login");
    EXPECT_EQ(backend->GetError()->Type, ErrorType::UNKNOWN);
    // A late request of a session that this program ended itself signs nobody out of the newer one.
    EXPECT_EQ(FailureOf(backend->ListRunningGames(first)), "the session is not the local backend's");
    EXPECT_EQ(backend->GetError()->Type, ErrorType::UNKNOWN) << "replaced by the second login";
    Await(backend->Logout(second));
    EXPECT_EQ(FailureOf(backend->ListRunningGames(second)), "the session is not the local backend's");
    EXPECT_EQ(backend->GetError()->Type, ErrorType::UNKNOWN) << "ended by the logout";

    // One that another program on the folder ended is a sign-in that is over.
    const auto other = Start();
    const Session third = Await(backend->LoginByMail("ada@example.org", "ada-secret"));
    Await(other->LoginByMail("ada@example.org", "ada-secret"));
    EXPECT_EQ(FailureOf(backend->ListRunningGames(third)), "the session is not the local backend's");
    EXPECT_EQ(backend->GetError()->Type, ErrorType::INVALID_SESSION) << "replaced by the other program's login";
    SignUp("bob");
    EXPECT_FALSE(backend->GetError()) << "forgotten with a new session";
}

TEST_F(LocalBackend, AChatLineStaysUnreadUntilItsRecipientMarksTheConversationRead) {
    const Session ada = SignUp("ada");
    const Session bob = SignUp("bob");
    const ChatSession none = Await(backend->GetChatMessages(ada, bob.Me.Player));
    // The asking player comes first, and the unread flags follow the same order.
    EXPECT_THAT(none.Participants, ElementsAre(ada.Me.Player, bob.Me.Player));
    EXPECT_THAT(none.ParticipantsWithUnreadMessages, ElementsAre(false, false));

    Await(backend->SendChatMessage(ada, bob.Me.Player, "hi", "wave"));
    Await(backend->SendChatMessage(bob, ada.Me.Player, "hey", ""));
    // Only ada marks the conversation, so ada's line stays unread for bob; sending a reply did not
    // mark it.
    Await(backend->MarkChatRead(ada, bob.Me.Player));

    const ChatSession chat = Await(backend->GetChatMessages(bob, ada.Me.Player));
    EXPECT_THAT(chat.Participants, ElementsAre(bob.Me.Player, ada.Me.Player));
    EXPECT_THAT(chat.ParticipantsWithUnreadMessages, ElementsAre(true, false));
    EXPECT_THAT(chat.Messages,
                ElementsAre(Field(&ChatMessage::Sender, ada.Me.Player), Field(&ChatMessage::Sender, bob.Me.Player)));
    EXPECT_EQ(chat.Messages[0].Extra, "wave");
}

} // namespace
