#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "kit/QxBehaviour.h"

#include <string_view>

/// The tutorial's overlay: panels, its direct children "Textbox", "TextboxTop", "TextboxBottom", "Username", "Mail",
/// "Password" and "YesNo", of which at most one is shown. The runner fills their texts and fields; their buttons send
/// "tutorial.ok", "tutorial.yes", "tutorial.no", "tutorial.username_ok", "tutorial.mail_ok" and
/// "tutorial.password_ok" on the message bus.
class UITutorial : public QxBehaviour {
public:
    Engine::Ref<Engine::Label> TextboxText;
    Engine::Ref<Engine::Button> TextboxOk;
    Engine::Ref<Engine::Label> TextboxTopText;
    Engine::Ref<Engine::Button> TextboxTopOk;
    Engine::Ref<Engine::Label> TextboxBottomText;
    Engine::Ref<Engine::Button> TextboxBottomOk;
    Engine::Ref<Engine::Label> UsernameText;
    Engine::Ref<Engine::InputField> UsernameInputField;
    Engine::Ref<Engine::Label> MailText;
    Engine::Ref<Engine::InputField> MailInputField;
    Engine::Ref<Engine::Label> PasswordText;
    Engine::Ref<Engine::InputField> PasswordInputField1;
    Engine::Ref<Engine::InputField> PasswordInputField2;
    Engine::Ref<Engine::Label> YesNoText;

    /// Shows the panel of that name, and no other; an empty name, or one no panel has, hides them all.
    void HideAllBut(std::string_view name);
    void Show(std::string_view name) { HideAllBut(name); }

    /// OK of a text box: its panel goes before the runner hears of it, so that a following step without a panel
    /// shows none.
    void ClickOk();
    /// These leave the panel up, so that a failed check can be corrected and tried again.
    void ClickYes();
    void ClickNo();
    void ClickUsernameOk();
    void ClickMailOk();
    void ClickPasswordOk();

private:
    /// Hides the panels, unless the runner has shown one before the overlay's first frame.
    void Start() override;

    bool isShowing = false;
};
