/*
 * Checks how a list of tutorial states becomes the steps that can be looked up by id. Load swaps
 * the raw list and runs PostProcess, which numbers unnamed steps, copies template values into the
 * steps that ask for them and leaves the templates out of the public list. That data is static and
 * outlives a test, so a test that looks up steps has to call Load first.
 */
#include "config/VornConfig.h"
#include "engine/core/Errors.h"

#include <gmock/gmock.h>

#include <cmath>

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Optional;
using Tutorial::State;
using Names = std::vector<std::string>;

namespace {

void Load(const std::vector<State>& document) {
    VornConfig::_tutorial.clear();
    for (const State& state : document) {
        // Each state is copied into an object of its own, so processing cannot alter the caller's
        // document.
        VornConfig::_tutorial.push_back(std::make_shared<State>(state));
    }
    VornConfig::PostProcess();
}

const State& Step(std::string_view id) {
    return *VornConfig::GetTutorialState(id);
}

Names Ids() {
    Names ids;
    for (const auto& state : VornConfig::tutorial) {
        ids.push_back(state->id);
    }
    return ids;
}

} // namespace

TEST(TutorialConfig, StepsAreNumberedByTheirPlaceInTheDocumentAndFollowEachOther) {
    // Places count templates too: the second entry uses up number 2 and the named step number 4,
    // so the unnamed ones become id-1, id-3 and id-5.
    Load({{}, {.template_ = "skipped"}, {}, {.id = "named"}, {}});
    // Load has already processed the list once; a second run must neither renumber the steps nor
    // lose any.
    VornConfig::PostProcess();

    EXPECT_THAT(Ids(), ElementsAre("id-1", "id-3", "named", "id-5"));
    EXPECT_EQ(VornConfig::GetNextTutorialState("id-1"), VornConfig::GetTutorialState("id-3"));
    EXPECT_EQ(VornConfig::GetNextTutorialState("id-5"), nullptr);
    EXPECT_THROW(VornConfig::GetTutorialState("id-2"), Engine::ArgumentError);
    // Ids are compared with their case, so this does not find "named".
    EXPECT_THROW(VornConfig::GetNextTutorialState("NAMED"), Engine::ArgumentError);
}

TEST(TutorialConfig, TheLastTemplateWinsWithWhatItSetsEvenToNothing) {
    Load({
        {.text = "no template, so the empty name does not find it"},
        {.template_ = "A", .buttonsHide = Names{}, .text = "of A", .title = "", .buttonText = "OK", .showFade = true},
        {.template_ = "B", .text = "of B"},
        {.template_ = "B", .text = "of the second B"},
        {.id = "step",
         .useTemplate = {"A", "B", "a", ""},
         .buttonsDisable = Names{"undo"},
         .buttonsHide = Names{"menu"},
         .playfieldEnabled = true,
         .text = "own",
         .title = "own"},
    });

    const State& step = Step("step");
    // A's text replaces the step's own, then B's replaces A's. Of the two templates called B the
    // upper one is used, and the names "a" and "" match nothing and are passed over.
    EXPECT_EQ(step.text, "of B");
    // An empty title or list counts as set and overrides the step's own value; a field that the
    // templates leave unset, such as buttonsDisable, keeps it.
    EXPECT_EQ(step.title, "");
    EXPECT_THAT(step.buttonsHide, Optional(IsEmpty()));
    EXPECT_THAT(step.buttonsDisable, Optional(ElementsAre("undo")));
    EXPECT_EQ(step.buttonText, "OK");
    EXPECT_TRUE(step.showFade);
    EXPECT_TRUE(step.playfieldEnabled);
}

TEST(TutorialConfig, WhatBelongsToOneStepNeverComesFromATemplate) {
    Load({
        {.notPossibleToPersist = true,
         .template_ = "A",
         .buttonsBlinking = {"confirm"},
         .isTextboxOkVisible = false,
         .isLastTutorialStep = true,
         .startAtReplayIdxOffset = 2,
         .hasUncommitedTurn = true,
         .postTutorialGameStates = {{.opponent = "Anna"}}},
        {.id = "step", .useTemplate = {"A"}},
    });

    const State& step = Step("step");
    EXPECT_FALSE(step.notPossibleToPersist || step.isLastTutorialStep || step.hasUncommitedTurn);
    // The step sets none of these fields, so the values expected here are the defaults, and the
    // template differs from each of them.
    EXPECT_TRUE(step.isTextboxOkVisible);
    EXPECT_EQ(step.startAtReplayIdxOffset, 0);
    EXPECT_THAT(step.buttonsBlinking, IsEmpty());
    EXPECT_THAT(step.postTutorialGameStates, IsEmpty());
}

TEST(TutorialConfig, ATemplatePassesOnWhatItReceivedOnlyToStepsBelowIt) {
    Load({
        {.template_ = "base", .screen = "main"},
        {.id = "above", .useTemplate = {"derived"}},
        {.template_ = "derived", .useTemplate = {"base"}},
        {.id = "below", .useTemplate = {"derived"}},
    });

    // Templates are applied from top to bottom. When "above" copies from "derived", that template
    // has not yet received the screen from "base"; by the time "below" is reached, it has.
    EXPECT_EQ(Step("above").screen, std::nullopt);
    EXPECT_EQ(Step("below").screen, "main");
}

TEST(TutorialConfig, APositionRoundsDownToItsSquare) {
    // Rounding is towards minus infinity: -0.5 gives -1, where a plain cast would give 0. The
    // third coordinate is dropped.
    EXPECT_EQ((Tutorial::Pos{2.7f, -0.5f, 9}.ToV2i()), (Vector2i{2, -1}));
    // 3e9 is beyond the largest 32-bit int, 2147483647, and NaN has no integer value. Casting
    // either would be undefined behaviour, so both have to be refused first.
    EXPECT_THROW(Tutorial::Pos{.x = 3e9f}.ToV2i(), Engine::ArgumentOutOfRangeError);
    EXPECT_THROW(Tutorial::Pos{.y = NAN}.ToV2i(), Engine::ArgumentOutOfRangeError);
}
