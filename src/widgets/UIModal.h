#pragma once

#include "engine/core/Connection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "kit/QxSingleton.h"

#include <functional>
#include <string>

/// One message that the player must acknowledge with OK, over everything else. A second message replaces the
/// first; nothing is queued. The bus message "ui.model.show" shows its text.
class UIModal : public QxSingletonManuallyCreated<UIModal> {
public:
    Engine::Ref<Engine::Label> Text;
    Engine::Ref<Engine::Button> OkButton;

    /// `okCallback` runs once, after OK has hidden the modal.
    void Show(const std::string& text, std::function<void()> okCallback = {});
    void Hide();
    void Ok();

private:
    void OnCreated() override;
    void OnEnable() override;

    std::function<void()> okCallback;
    Engine::Connection okClicked;
};
