/*
 * Rewrites a piece's label from its side, and toggles the override object only when its active
 * state contradicts IsHidden.
 */
#include "tutorial/TutorialLabel.h"

#include "playfield/Piece.h"

void TutorialLabel::Refresh() {
    if (const Engine::Ref<Piece> piece = Object().GetComponent<Piece>()) {
        Label = piece->IsPlayer0 ? "piece0" : "piece1";
    }
    if (HideOverrideObject && HideOverrideObject->IsActive() == IsHidden) {
        HideOverrideObject->SetActive(!IsHidden);
    }
}
