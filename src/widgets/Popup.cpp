/*
 * `Setup` writes the texts and stores the actions, while `Start` connects the buttons' clicks to
 * handlers that look the action up only when clicked. So the two may run in either order, and a
 * later `Setup` takes effect without connecting anew.
 */
#include "widgets/Popup.h"

#include "engine/core/Errors.h"
#include "engine/core/SceneObject.h"

namespace {

void Label(const Engine::Ref<Engine::Button>& button, const std::string& text) {
    const auto labels = button->Object().GetComponentsInChildren<Engine::Label>();
    // The first label found takes the text; a button without a label is left as it is.
    if (!labels.empty()) {
        labels.front()->Text = text;
    }
}

/// Shows a second or third button, if it was given.
void Offer(const Engine::Ref<Engine::Button>& button, const std::optional<std::string>& text) {
    if (text) {
        button->Object().SetActive(true);
        Label(button, *text);
    }
}

} // namespace

void Popup::Setup(const std::string& textHeadline, const std::string& textBody, const std::string& textButton1,
                  Action funcButton1, const std::optional<std::string>& textButton2, Action funcButton2,
                  const std::optional<std::string>& textButton3, Action funcButton3) {
    // Checked before anything is written, so that a throw leaves the popup as it was. A second
    // text with an empty action gives true != false and throws; both missing gives false != false
    // and passes.
    if (textButton2.has_value() != static_cast<bool>(funcButton2) ||
        textButton3.has_value() != static_cast<bool>(funcButton3)) {
        throw Engine::ArgumentError(
            "If you use a second or third button then these need both texts and functions for this to work.");
    }
    TextElement->Text = "<b>" + textHeadline + "</b><br>" + textBody;
    Label(Button1, textButton1);
    this->funcButton1 = std::move(funcButton1);
    Offer(Button2, textButton2);
    this->funcButton2 = std::move(funcButton2);
    Offer(Button3, textButton3);
    this->funcButton3 = std::move(funcButton3);
}

void Popup::Start() {
    const auto bind = [this](const Engine::Ref<Engine::Button>& button, void (Popup::*click)()) {
        // A button that was not assigned yields an empty connection, so a popup may have fewer
        // than three.
        return button ? button->Clicked.Connect([this, click] { (this->*click)(); }) : Engine::Connection();
    };
    clicked1 = bind(Button1, &Popup::OnClick1);
    clicked2 = bind(Button2, &Popup::OnClick2);
    clicked3 = bind(Button3, &Popup::OnClick3);
}

void Popup::Run(const Action& action) {
    // A copy, since the action may set the popup up anew or destroy it.
    if (const Action copy = action) {
        copy();
    }
}
