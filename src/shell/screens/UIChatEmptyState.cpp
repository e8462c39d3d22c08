/*
 * Polls the label and switches the placeholder only when the two disagree.
 */
#include "shell/screens/UIChatEmptyState.h"

void UIChatEmptyState::LateUpdate() {
    if (Chat && Placeholder && Placeholder->IsActive() != Chat->Text.empty()) {
        Placeholder->SetActive(Chat->Text.empty());
    }
}
