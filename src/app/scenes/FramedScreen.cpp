/*
 * Builds the frame that other screens fill: it makes a full-size object, counts its openings, and
 * puts a header bar above an empty body. The pointers returned own nothing; the objects belong to
 * the scene.
 */
#include "app/scenes/FramedScreen.h"

#include "app/scenes/Layout.h"
#include "app/theme/Palette.h"
#include "app/theme/Widgets.h"
#include "shell/services/TrackOnActivate.h"
#include "widgets/UIAndroidBackButton.h"
#include "widgets/UIScreenManager.h"

FramedScreen FramedScreen::Build(Engine::SceneObject& parent, std::string name, std::string_view title) {
    namespace Spacing = Theme::Spacing;
    FramedScreen frame;
    // Must come before the next line, which moves the name away. "Chat" gives "screen_Chat".
    const std::string event = "screen_" + name;
    frame.Screen = &Layout::Fill(parent, std::move(name)).Object();
    // Counts how often each of these screens is opened.
    frame.Screen->AddComponent<TrackOnActivate>().eventName = event;

    Engine::SceneObject& header = Layout::TopBar(*frame.Screen, "Header", Spacing::Margin, Theme::TouchTarget).Object();
    Layout::Row(header, Spacing::Medium);
    frame.Back = &Theme::IconButton(header, "icon-back");
    frame.Back->Object().AddComponent<UIAndroidBackButton>();
    frame.Back->Bind([] {
        if (const Engine::Ref<UIScreenManager> manager = UIScreenManager::Instance()) {
            manager->Back();
        }
    });
    Engine::Label& heading = Theme::Heading(header, title);
    Layout::Share(heading.Object());

    // The top inset is the header's own margin and height plus a Large gap, so the body starts
    // clear of the bar.
    frame.Body = &Layout::Fill(*frame.Screen, "Body",
                               {.Left = Spacing::Margin,
                                .Right = Spacing::Margin,
                                .Top = Spacing::Margin + Theme::TouchTarget + Spacing::Large,
                                .Bottom = Spacing::Margin})
                      .Object();
    return frame;
}
