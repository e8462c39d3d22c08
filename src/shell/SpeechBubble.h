#pragma once

#include "engine/core/Color.h"
#include "engine/graphics/Sprite.h"
#include "engine/ui/Picture.h"

/// The lobby's speech bubbles, which pulse from white to three quarters grey and back once a second, in four steps,
/// while a chat has unread messages.
namespace SpeechBubble {

Engine::Color UnreadTint(double gameSeconds);
/// The tint at this frame's game time; the window is woken for the next step.
Engine::Color UnreadTintNow();

/// Shows `bubble` on `picture`, read or unread. The picture's sprite is only replaced by another drawing, so that
/// one drawn afresh for its size stays.
void Show(Engine::Picture& picture, const Engine::Sprite& read, const Engine::Sprite& unread, bool isUnread);

} // namespace SpeechBubble
