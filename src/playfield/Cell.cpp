/*
 * Shows one square from fields that others set: Update reads them again each frame, and Start
 * calls it once at the beginning. The label goes through SetText instead, which applies it at
 * once.
 */
#include "playfield/Cell.h"

#include "engine/core/SceneObject.h"
#include "engine/graphics/TextRenderer.h"

void Cell::SetText(const std::string& newText) {
    text = newText;
    if (Text) {
        Text->SetActive(!text.empty());
        if (const Engine::Ref<Engine::TextRenderer> label = Text->GetComponent<Engine::TextRenderer>()) {
            label->Text = text;
        }
    }
}

void Cell::Update() {
    // A square that is a finish of both sides shows the second.
    if (Renderer) {
        Renderer->Color = IsFinish1 ? ColorFinish1 : IsFinish0 ? ColorFinish0 : ColorNormal;
    }
    const int finish = IsFinish1 ? 2 : IsFinish0 ? 1 : 0;
    // The pictures are recoloured only when the finish changes; shownFinish starts at -1, so the
    // first pass applies even 0 and hides the mark.
    if (FinishMark && finish != shownFinish) {
        shownFinish = finish;
        FinishMark->SetActive(finish != 0);
        for (const Engine::Ref<Engine::SpriteRenderer>& picture :
             FinishMark->GetComponentsInChildren<Engine::SpriteRenderer>()) {
            picture->Color = finish == 2 ? MarkColorFinish1 : MarkColorFinish0;
        }
    }
    if (Marked && Marked->IsActive() != IsMarked) {
        Marked->SetActive(IsMarked);
    }
}
