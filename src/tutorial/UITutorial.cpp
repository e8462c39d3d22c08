/*
 * Shows the overlay's panels by name and passes button presses on to the message bus; isShowing
 * keeps Start from hiding a panel that was shown before it ran.
 */
#include "tutorial/UITutorial.h"

#include "kit/QxMessenger.h"

void UITutorial::Start() {
    if (!isShowing) {
        HideAllBut({});
    }
}

void UITutorial::HideAllBut(std::string_view name) {
    isShowing = !name.empty();
    for (const Engine::Ref<Engine::SceneObject>& panel : Object().Children()) {
        // The test for an empty name keeps a child that has no name itself from being shown.
        panel->SetActive(!name.empty() && panel->Name == name);
    }
}

void UITutorial::ClickOk() {
    HideAllBut({});
    QxMessenger::Broadcast("tutorial.ok");
}

void UITutorial::ClickYes() {
    QxMessenger::Broadcast("tutorial.yes");
}

void UITutorial::ClickNo() {
    QxMessenger::Broadcast("tutorial.no");
}

void UITutorial::ClickUsernameOk() {
    QxMessenger::Broadcast("tutorial.username_ok");
}

void UITutorial::ClickMailOk() {
    QxMessenger::Broadcast("tutorial.mail_ok");
}

void UITutorial::ClickPasswordOk() {
    QxMessenger::Broadcast("tutorial.password_ok");
}
