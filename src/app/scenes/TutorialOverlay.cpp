#include "app/scenes/TutorialOverlay.h"

#include "app/scenes/Layout.h"
#include "app/theme/Art.h"
#include "app/theme/Palette.h"
#include "app/theme/Widgets.h"
#include "engine/ui/LayoutGroup.h"
#include "widgets/ActivateInputField.h"

#include <string>
#include <string_view>

namespace {

using Engine::SceneObject;
namespace Spacing = Theme::Spacing;

constexpr float Face = 44;

/// A panel: a callout whose height follows its words, across the screen inside its margins as the header is, so
/// that one at the top covers the header however wide the window. `height` is the screen's point, from bottom (0) to
/// top (1), that is also the panel's own.
SceneObject& Panel(SceneObject& overlay, std::string name, float height, float offset) {
    SceneObject& card = Theme::Callout(overlay).Object();
    card.Name = std::move(name);
    auto& area = *card.GetComponent<Engine::RectTransform>();
    area.AnchorMin = {0, height};
    area.AnchorMax = {1, height};
    area.Pivot = {0.5f, height};
    area.AnchoredPosition = {0, offset};
    area.SizeDelta.x = -2 * Spacing::Margin;
    Engine::LayoutGroup& column = Layout::Column(card, Spacing::Medium);
    column.Padding = {
        .Left = Spacing::Medium, .Right = Spacing::Medium, .Top = Spacing::Medium, .Bottom = Spacing::Medium};
    column.ExpandAcross = column.FitHeight = true;
    return card;
}

/// The mascot beside the step's words, which the runner fills in.
Engine::Label& Words(SceneObject& card) {
    SceneObject& line = card.AddChild("Words");
    line.AddComponent<Engine::RectTransform>();
    Engine::LayoutGroup& row = Layout::Row(line, Spacing::Medium);
    row.FitHeight = true;
    row.ChildAlignment = {0, 1};
    Engine::Picture& face = Theme::ArtPicture(line, "mascot-friendly", Engine::Vec2(Face));
    face.Object().AddComponent<Engine::LayoutElement>().PreferredSize = Engine::Vec2(Face);
    SceneObject& room = Layout::Gap(line, "Text");
    Engine::LayoutGroup& column = Layout::Column(room, 0);
    column.ExpandAcross = column.FitHeight = true;
    Engine::Label& text = Theme::Body(room, "");
    text.Object().Name = "Text";
    return text;
}

/// The panel's button, at its right.
Engine::Button& Ok(SceneObject& card, std::string_view caption) {
    SceneObject& line = card.AddChild("Buttons");
    line.AddComponent<Engine::RectTransform>();
    Engine::LayoutGroup& row = Layout::Row(line, Spacing::Medium);
    row.FitHeight = true;
    Layout::Gap(line, "Gap");
    Engine::Button& button = Theme::PrimaryButton(line, caption);
    button.Object().GetComponent<Engine::RectTransform>()->SizeDelta.x = 160;
    return button;
}

Engine::InputField& AccountField(SceneObject& card, std::string_view placeholder, bool isPassword = false) {
    Engine::InputField& field = Theme::Field(card, placeholder);
    field.IsPassword = isPassword;
    return field;
}

} // namespace

UITutorial& BuildTutorialOverlay(SceneObject& parent) {
    SceneObject& overlay = Layout::Fill(parent, "TutorialOverlay").Object();
    auto& tutorial = overlay.AddComponent<UITutorial>();
    const Engine::Ref<UITutorial> handlers(&tutorial);

    // Over the opponent's side, under the board, and in the middle of the screen.
    SceneObject& middle = Panel(overlay, "Textbox", 0.5f, 0);
    tutorial.TextboxText = Words(middle);
    tutorial.TextboxOk = Ok(middle, "");
    SceneObject& top = Panel(overlay, "TextboxTop", 1, -Spacing::Small);
    tutorial.TextboxTopText = Words(top);
    tutorial.TextboxTopOk = Ok(top, "");
    SceneObject& bottom = Panel(overlay, "TextboxBottom", 0, Spacing::Medium);
    tutorial.TextboxBottomText = Words(bottom);
    tutorial.TextboxBottomOk = Ok(bottom, "");
    for (const Engine::Ref<Engine::Button>& ok :
         {tutorial.TextboxOk, tutorial.TextboxTopOk, tutorial.TextboxBottomOk}) {
        ok->Bind([handlers] { handlers->ClickOk(); });
    }

    // The account's fields come low on the screen, over the lobby's later rows, and above the toasts that tell
    // what is wrong with them.
    SceneObject& name = Panel(overlay, "Username", 0, Theme::AboveToasts);
    tutorial.UsernameText = Words(name);
    tutorial.UsernameInputField = AccountField(name, "name");
    name.AddComponent<ActivateInputField>().inputField = tutorial.UsernameInputField;
    Ok(name, "ok").Bind([handlers] { handlers->ClickUsernameOk(); });
    SceneObject& mail = Panel(overlay, "Mail", 0, Theme::AboveToasts);
    tutorial.MailText = Words(mail);
    tutorial.MailInputField = AccountField(mail, "mail address");
    mail.AddComponent<ActivateInputField>().inputField = tutorial.MailInputField;
    Ok(mail, "ok").Bind([handlers] { handlers->ClickMailOk(); });
    SceneObject& password = Panel(overlay, "Password", 0, Theme::AboveToasts);
    tutorial.PasswordText = Words(password);
    tutorial.PasswordInputField1 = AccountField(password, "password, at least 8 characters", true);
    password.AddComponent<ActivateInputField>().inputField = tutorial.PasswordInputField1;
    tutorial.PasswordInputField2 = AccountField(password, "password again", true);
    Ok(password, "ok").Bind([handlers] { handlers->ClickPasswordOk(); });

    SceneObject& question = Panel(overlay, "YesNo", 0, Theme::AboveToasts);
    tutorial.YesNoText = Words(question);
    SceneObject& answers = question.AddChild("Buttons");
    answers.AddComponent<Engine::RectTransform>();
    Engine::LayoutGroup& row = Layout::Row(answers, Spacing::Medium);
    row.FitHeight = true;
    Engine::Button& no = Theme::SecondaryButton(answers, "no");
    Layout::Share(no.Object());
    no.Bind([handlers] { handlers->ClickNo(); });
    Engine::Button& yes = Theme::PrimaryButton(answers, "yes");
    Layout::Share(yes.Object());
    yes.Bind([handlers] { handlers->ClickYes(); });

    tutorial.HideAllBut({});
    return tutorial;
}
