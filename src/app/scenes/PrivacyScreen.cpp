/*
 * Builds the consent screen as one padded column, from the picture and the texts down to the
 * switch and the accept button, and hands back references to the parts a caller needs. A
 * `PrivacyLogic` on the screen's root receives the switch and the button, and presses on accept
 * and on the policy link go to it, so no rule of the consent is decided here.
 */
#include "app/scenes/PrivacyScreen.h"

#include "app/scenes/Layout.h"
#include "app/theme/Art.h"
#include "app/theme/Palette.h"
#include "app/theme/Widgets.h"
#include "engine/ui/Label.h"
#include "shell/screens/PrivacyLogic.h"

namespace Spacing = Theme::Spacing;
PrivacyScreen PrivacyScreen::Build(Engine::SceneObject& parent) {
    PrivacyScreen privacy;
    Engine::SceneObject& screen = Layout::Fill(parent, "InterstitialPrivacy").Object();
    Engine::SceneObject& column = Layout::Fill(screen, "Body",
                                               {.Left = Spacing::Margin + Spacing::Small,
                                                .Right = Spacing::Margin + Spacing::Small,
                                                .Top = 96,
                                                .Bottom = Spacing::Margin + Spacing::Large})
                                      .Object();
    Layout::Column(column, Spacing::Medium).ExpandAcross = true;

    Engine::Picture& face = Theme::ArtPicture(column, "mascot-friendly", Engine::Vec2(112));
    // Repeats the picture's size for the column, which places its children by their layout
    // elements.
    face.Object().AddComponent<Engine::LayoutElement>().PreferredSize = Engine::Vec2(112);
    Engine::Label& title = Theme::Heading(column, "Your privacy");
    title.Horizontal = Engine::TextAlign::Center;
    for (const char* text : {"Vorn keeps your preferences and your session on this device, and sends your account, "
                             "matches and chats only to the game server it plays on.",
                             "Please read the privacy policy and agree to it to go on."}) {
        Engine::Label& body = Theme::Body(column, text);
        body.Horizontal = Engine::TextAlign::Center;
        body.Style.Color = Theme::Colors::QuietText;
    }
    privacy.Policy = Theme::LinkButton(column, "read the privacy policy");

    // Takes up the height left over, so that the consent row and the accept button stand at the
    // bottom.
    Layout::Gap(column, "Rest", 1, Engine::LayoutDirection::Column);
    Engine::SceneObject& consent = Layout::Place(column, "Consent", {0.5f, 0.5f}, {}, {0, Theme::TouchTarget}).Object();
    consent.AddComponent<Engine::LayoutElement>().PreferredSize = {-1, Theme::TouchTarget};
    Layout::Row(consent, Spacing::Medium);
    privacy.Consent = Theme::Switch(consent);
    Engine::Label& agree = Theme::Body(consent, "I agree to the privacy policy.");
    Layout::Share(agree.Object());
    privacy.Accept = Theme::PrimaryButton(column, "accept");

    // Comes after the widgets, since `privacy.Accept` and `privacy.Consent` are empty until those
    // are built.
    auto& logic = screen.AddComponent<PrivacyLogic>();
    logic.Button = privacy.Accept;
    logic.Toggle = privacy.Consent;
    privacy.Accept->Bind([logic = Engine::Ref(&logic)] { logic->AcceptPrivacyPolicy(); });
    privacy.Policy->Bind([logic = Engine::Ref(&logic)] { logic->OpenPrivacyPolicy(); });
    privacy.Screen = screen.AddComponent<UIScreen>();
    return privacy;
}
