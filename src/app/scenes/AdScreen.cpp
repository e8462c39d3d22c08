/*
 * Lays out the advert as one column inside the full-size "InterstitialAd" object and puts an
 * AdLogic component on that same object. AdLogic gets references to the picture, the name, the
 * countdown and the continue button. The buttons do no work of their own: each calls AdLogic
 * through a shared handle. The caller gets that handle and the screen's.
 */
#include "app/scenes/AdScreen.h"

#include "app/scenes/Layout.h"
#include "app/theme/Palette.h"
#include "app/theme/Widgets.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

AdScreen AdScreen::Build(Engine::SceneObject& parent) {
    namespace Spacing = Theme::Spacing;
    constexpr float Inner = Theme::ReferenceSize.x - 2 * Spacing::Margin;
    // Leaves Medium free on both sides of the column's width. The card below adds the same amount
    // back to its height, so at the reference width the card is as high as Inner, and so square.
    constexpr float PictureSize = Inner - 2 * Spacing::Medium;

    AdScreen ad;
    Engine::SceneObject& screen = Layout::Fill(parent, "InterstitialAd").Object();
    Engine::SceneObject& column =
        Layout::Fill(
            screen, "Body",
            {.Left = Spacing::Margin, .Right = Spacing::Margin, .Top = Spacing::Margin, .Bottom = Spacing::Margin})
            .Object();
    Layout::Column(column, Spacing::Small).ExpandAcross = true;

    Engine::Label& kind = Theme::Quiet(column, "Advert");
    kind.Horizontal = Engine::TextAlign::Center;
    kind.Object().Name = "Kind";
    Layout::Gap(column, "Above", 1, Engine::LayoutDirection::Column);

    // The whole card opens the game's page.
    Engine::Button& card = Theme::ListRow(column, PictureSize + 2 * Spacing::Medium);
    card.Object().Name = "Advert";
    Engine::SceneObject& pictureObject = card.Object().AddChild("Picture");
    pictureObject.AddComponent<Engine::RectTransform>().SizeDelta = Engine::Vec2(PictureSize);
    pictureObject.AddComponent<Engine::LayoutElement>().PreferredSize = Engine::Vec2(PictureSize);
    // Across the whole card, however wide the screen, and in its middle.
    Layout::Share(pictureObject);
    auto& picture = pictureObject.AddComponent<Engine::Picture>();
    picture.PreservesAspect = true;
    // The picture lies inside the card's button and must let presses through to it.
    picture.TakesPointer = false;

    Engine::Label& name = Theme::Heading(column, "");
    name.Horizontal = Engine::TextAlign::Center;
    name.Wrap = false;
    name.Object().Name = "Name";
    Engine::Label& hint = Theme::Quiet(column, "Tap the picture to visit the game's page.");
    hint.Horizontal = Engine::TextAlign::Center;
    hint.Object().Name = "Hint";
    Layout::Gap(column, "Below", 1, Engine::LayoutDirection::Column);

    Engine::Label& countdown = Theme::Body(column, "");
    countdown.Horizontal = Engine::TextAlign::Center;
    countdown.Object().Name = "Countdown";
    Engine::Button& next = Theme::PrimaryButton(column, "continue");
    Engine::Button& disable = Theme::LinkButton(column, "no more adverts");

    AdLogic& logic = screen.AddComponent<AdLogic>();
    logic.timerDisplay = countdown;
    logic.Button = next;
    logic.adImage = picture;
    logic.gameNameDisplay = name;
    // The handlers outlive this call, so they copy a handle and not the local reference.
    const Engine::Ref<AdLogic> handle = logic;
    card.Bind([handle] { handle->OpenAdURL(); });
    next.Bind([handle] { handle->Continue(); });
    disable.Bind([handle] { handle->Disable(); });

    ad.Logic = handle;
    // Added last, when the content and its logic are in place.
    ad.Screen = screen.AddComponent<UIScreen>();
    return ad;
}
