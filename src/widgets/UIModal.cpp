/*
 * `Show`, called directly or through the bus, stores the callback and switches the object on; `Ok`
 * switches it off and then runs the callback.
 */
#include "widgets/UIModal.h"

#include "kit/QxMessenger.h"

void UIModal::Show(const std::string& text, std::function<void()> okCallback) {
    this->okCallback = std::move(okCallback);
    Text->Text = text;
    Object().SetActive(true);
}

void UIModal::Hide() {
    Object().SetActive(false);
}

void UIModal::Ok() {
    Hide();
    // Hidden first and run from a copy, so that the callback may itself call `Show`: the new
    // message stays up, and replacing `okCallback` does not destroy the function being run.
    if (const std::function<void()> callback = okCallback) {
        callback();
    }
}

void UIModal::OnCreated() {
    QxSingletonManuallyCreated::OnCreated();
    if (Instance().Get() != this) {
        // An instance that is not the singleton neither listens nor hides itself.
        return;
    }
    QxMessenger::AddListener<std::string>("ui.model.show", this, [this](const std::string& text) { Show(text); });
    Hide();
}

void UIModal::OnEnable() {
    if (OkButton) {
        okClicked = OkButton->Clicked.Connect([this] { Ok(); });
    }
}
