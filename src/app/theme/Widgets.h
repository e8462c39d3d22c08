#pragma once

#include "app/theme/Palette.h"
#include "engine/graphics/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Picture.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "widgets/Popup.h"
#include "widgets/UIModal.h"
#include "widgets/UIToast.h"
#include "widgets/UIWorking.h"

#include <functional>
#include <string>
#include <string_view>

/// The widgets that every screen is made of, each with its look defined here once. Each makes a child of `parent`
/// with a rectangle of its natural size, which the screen then places, and hands back its main component.
namespace Theme {

/// The root of an interface: a canvas for the reference size on the ground colour, with the event system.
Engine::Canvas& Canvas(std::string name);

/// Amber, with dark bold text: the one main action of a screen.
Engine::Button& PrimaryButton(Engine::SceneObject& parent, std::string_view text);
/// On the card colour, with light text.
Engine::Button& SecondaryButton(Engine::SceneObject& parent, std::string_view text);
/// With an amber outline and amber text: an action beside the main one.
Engine::Button& OutlineButton(Engine::SceneObject& parent, std::string_view text);
/// Amber text alone, for a quiet switch such as showing the board under a panel.
Engine::Button& LinkButton(Engine::SceneObject& parent, std::string_view text);
/// A round button of the touch target's size, showing the art `icon` (see `ArtSprite`) in the text colour. Its
/// picture is the object "Icon" below it.
Engine::Button& IconButton(Engine::SceneObject& parent, std::string_view icon);

/// A drawing that is itself the button, `size` points across, such as a sticker. Its pressed and picked looks
/// tint a ring around it, the object "Ring", which is clear until tinted.
Engine::Button& PictureButton(Engine::SceneObject& parent, std::string_view art, float size);

/// One row of a list: a card `height` points high whose children line up from left to right inside it. The whole
/// row is the button; put buttons of its own on it as children.
Engine::Button& ListRow(Engine::SceneObject& parent, float height = 64);

/// A player's picture, `size` points across, on a rounded tile of the square colour; it shows the drawing of nobody
/// in particular until its sprite is set. Hands back the picture.
Engine::Picture& Avatar(Engine::SceneObject& parent, float size = 40);

/// A rounded panel of the card colour, to put rows and groups on.
Engine::Picture& Card(Engine::SceneObject& parent);
/// A card with an amber edge, for words that speak to the player over a screen, such as the tutorial's.
Engine::Picture& Callout(Engine::SceneObject& parent);

Engine::Label& Heading(Engine::SceneObject& parent, std::string_view text);
Engine::Label& Body(Engine::SceneObject& parent, std::string_view text);
Engine::Label& Quiet(Engine::SceneObject& parent, std::string_view text);

/// One line to type in, with its placeholder.
Engine::InputField& Field(Engine::SceneObject& parent, std::string_view placeholder);

/// An on and off switch, amber while on.
Engine::Toggle& Switch(Engine::SceneObject& parent);

/// A scroll view over a column; add rows to the `Content`'s object. It stretches over its parent, which stands inside
/// the screen's margin: the scroll bar is drawn in that margin.
Engine::ScrollRect& ScrollList(Engine::SceneObject& parent);

/// The dialogs stretch over `parent`, which should be the whole screen, and dim what lies under them.

/// A cover over `parent` that dims it and takes every click, with a card in its middle whose column fits what is
/// put on it; a tap beside the card runs `onOutside`, if given. Hands back the card; the cover is its parent.
Engine::SceneObject& Dialog(Engine::SceneObject& parent, std::string name, std::function<void()> onOutside = {});

/// A message on a card with its OK button; it takes every click while shown, and hides itself at first.
UIModal& ModalMessage(Engine::SceneObject& parent);

/// How high above the bottom a toast stands, and the height above which what must stay readable while one shows,
/// such as a form, stands.
inline constexpr float ToastLift = 96;
inline constexpr float AboveToasts = ToastLift + TouchTarget + Spacing::Medium;

/// A pill near the bottom that shows texts one after another; it never takes the pointer.
UIToast& Toast(Engine::SceneObject& parent);

/// A card with a headline and body, an amber first button and two further ones that show once set up.
Popup& PopupDialog(Engine::SceneObject& parent);

/// A ring of dots that turns in the middle of `parent` while anything is being waited for.
UIWorking& BusySpinner(Engine::SceneObject& parent);

/// A cover of the ground colour over all of `parent`, clear at first, for fading between screens.
Engine::CanvasGroup& FadeOverlay(Engine::SceneObject& parent);

} // namespace Theme
