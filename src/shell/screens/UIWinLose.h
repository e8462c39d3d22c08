#pragma once

#include "engine/ui/Label.h"

#include <string>
#include <vector>

/// The end-of-match panel of the play screen. On "ui.winlose.win" or "ui.winlose.lose" it shows the banner with a
/// random quote, and in ranked play the rating change, and it swaps the play controls for the after-match ones;
/// "ui.winlose.hide" brings the play controls back. Its toggle hides the panel to show the final board, and back.
class UIWinLose : public Engine::Component {
public:
    /// The texts of the quote files, one quote a line.
    std::string QuotesWin;
    std::string QuotesLose;
    Engine::Ref<Engine::SceneObject> Win;
    Engine::Ref<Engine::SceneObject> Lose;
    /// The whole panel.
    Engine::Ref<Engine::SceneObject> Group;
    Engine::Ref<Engine::Label> QuoteTextWin;
    Engine::Ref<Engine::Label> QuoteTextLose;
    /// Rich text.
    Engine::Ref<Engine::Label> RankingText;
    /// Trimmed and without empty lines, read when the panel starts.
    std::vector<std::string> quoteLinesWin;
    std::vector<std::string> quoteLinesLose;
    /// Play controls.
    Engine::Ref<Engine::SceneObject> ButtonUndo;
    /// Left as it is.
    Engine::Ref<Engine::SceneObject> ButtonHelp;
    Engine::Ref<Engine::SceneObject> ButtonConfirm;
    /// After-match controls.
    Engine::Ref<Engine::SceneObject> ButtonRematch;
    Engine::Ref<Engine::SceneObject> ButtonNext;
    Engine::Ref<Engine::SceneObject> SocialButtonGroup;
    /// With a label among its children: "show board" or "show result".
    Engine::Ref<Engine::SceneObject> ToggleButton;
    /// Replay controls, shown with the play controls.
    Engine::Ref<Engine::SceneObject> ButtonHistoryBack;
    Engine::Ref<Engine::SceneObject> ButtonHistoryNext;
    /// Shown with the after-match controls.
    Engine::Ref<Engine::SceneObject> Spacer;
    /// The panel is hidden by the toggle, to show the board.
    bool toggled = false;

    /// Bound to the toggle button.
    void Toggle();

    /// "+20", "-20", or "+-0".
    static std::string PrettyNumber(int delta);
    /// A green "^" for a rise, a red "v" for a fall, nothing for no change.
    static std::string Arrow(int delta);

private:
    void Start() override;
    void Show(bool isWin);
    void Hide();
    void ShowRankChange();
    void HideRankChange();
    void ShowRematchButtons(bool visible);
    void SetToggleLabel(const std::string& text);
    std::string GetQuoteWin() const;
    std::string GetQuoteLose() const;
};
