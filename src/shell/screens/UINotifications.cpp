/*
 * Keeps the switch's caption in step with `Notifications`. Enabling and pressing take the same
 * path: the button is disabled, a request starts, success stores the new state and redraws the
 * caption, and the end of the request enables the button again, after a failure too. The handlers
 * test their reference first, as the component may be gone by then.
 */
#include "shell/screens/UINotifications.h"

#include "backend/TApi.h"
#include "config/Version.h"
#include "shell/services/Notifications.h"

void UINotifications::OnEnable() {
    const Engine::Ref<Notifications> notifications = Notifications::Instance();
    // Without a session the server would take the question for an expired one, and log the player out.
    if (!notifications || !TApi::HasSession()) {
        return;
    }
    SetBusy(true);
    notifications->IsSubscribed()
        .Then([self = Engine::Ref(this)](bool subscribed) {
            if (self) {
                self->isSubscribed = subscribed;
                self->Show();
            }
        })
        .Finally([self = Engine::Ref(this)] {
            if (self) {
                self->SetBusy(false);
            }
        })
        .Done();
}

void UINotifications::Toggle() {
    const Engine::Ref<Notifications> notifications = Notifications::Instance();
    if (!notifications || !TApi::HasSession() || (Button && !Button->Interactable)) {
        return;
    }
    // The wanted state is fixed here and stored only on success. After a failure `isSubscribed` is
    // unchanged, so the caption still offers the same switch and the next press tries it again.
    const bool subscribing = !isSubscribed;
    TApi::Track("none", subscribing ? "notifications_on" : "notifications_off", "none", Version::Nr);
    SetBusy(true);
    (subscribing ? notifications->Subscribe() : notifications->UnSubscribe())
        .Then([self = Engine::Ref(this), subscribing] {
            if (self) {
                self->isSubscribed = subscribing;
                self->Show();
            }
        })
        .Finally([self = Engine::Ref(this)] {
            if (self) {
                self->SetBusy(false);
            }
        })
        .Done();
}

void UINotifications::Show() {
    if (Text) {
        Text->Text = isSubscribed ? TextDisable : TextEnable;
    }
}

void UINotifications::SetBusy(bool busy) {
    if (Button) {
        Button->Interactable = !busy;
    }
}
