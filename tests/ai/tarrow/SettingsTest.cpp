/*
 * Checks how the search agents read their settings from XML and what they fall back to. Each test
 * writes small files through the fixture, constructs agents from them, and compares the public
 * settings fields and the captured warnings. The settings shared by the agents and those of a
 * single variant are read separately, so one group can fail while the other is accepted.
 */
#include "ai/tarrow/MCTSSimpleAgent.h"
#include "ai/tarrow/MCTSWithLearning.h"
#include "ai/tarrow/MCTSWithPruning.h"
#include "ai/tarrow/MCTSWithSoftPruning.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>

#include <fstream>

using namespace Tarrow;
using testing::ElementsAre;
using testing::EndsWith;
using testing::StartsWith;

namespace {

class Settings : public testing::Test {
protected:
    // The counter gives each file its own name, so that several can exist side by side within a
    // test.
    std::string File(const std::string& text) {
        const auto path = folder.Path / ("settings" + std::to_string(++count) + ".xml");
        std::ofstream(path) << text;
        return path.string();
    }

    TempFolder folder;
    LogCapture log;
    int count = 0;
};

struct Base {
    int simulations;
    double weight;
    int rollout;
    double draw;
    bool operator==(const Base&) const = default;
};

Base Of(const MCTSMasterAgent& agent) {
    return {agent.numbSimulations, agent.exploreWeight, agent.maxRollout, agent.drawScore};
}

const Base Defaults{500, 1.45, 64, 0.5};

} // namespace

TEST_F(Settings, OneFileServesEveryVariant) {
    const std::string file = File(R"(<Tarrow>
        <MCTSSettings NumberOfSimulations="12" ExploreWeight="0.75" MaxRollout="9" DrawScore="0.25" EstimateAtBound="1"/>
        <RolloutSettings Epsilon="0.4"/>
        <PruningSettings PruneWorsePercent="0.3" SoftPruneWeight="0.6" StopAt="4"/>
    </Tarrow>)");
    EXPECT_EQ(Of(MCTSSimpleAgent(file)), (Base{12, 0.75, 9, 0.25}));
    EXPECT_TRUE(MCTSSimpleAgent(file).estimateAtBound);
    // EstimateAtBound may be left out: it then reads as false, and the last check shows that no
    // warning is logged for it.
    EXPECT_FALSE(MCTSSimpleAgent(File(R"(<Tarrow><MCTSSettings NumberOfSimulations="12" ExploreWeight="0.75"
        MaxRollout="9" DrawScore="0.25"/></Tarrow>)"))
                     .estimateAtBound);
    EXPECT_EQ(MCTSWithLearning(nullptr, file).epsilon, 0.4);
    const MCTSWithPruning pruning(nullptr, file);
    EXPECT_EQ(pruning.pruningFactor, 0.3);
    EXPECT_EQ(pruning.stopPruningAt, 4);
    EXPECT_EQ(MCTSWithSoftPruning(nullptr, file).softPruneWeight, 0.6);
    EXPECT_TRUE(log.Take(Engine::LogType::Warning).empty());
}

TEST_F(Settings, AnyFailureRestoresEveryDefaultOfItsReader) {
    // MaxRollout is missing. The three values that are present must be dropped too, so
    // NumberOfSimulations ends at 500 and not 12: a reader never leaves a mixture of file values
    // and defaults.
    const std::string partial =
        File(R"(<T><MCTSSettings NumberOfSimulations="12" ExploreWeight="1" DrawScore="0"/></T>)");
    EXPECT_EQ(Of(MCTSSimpleAgent(partial)), Defaults);
    // A number followed by other characters is a failure; "1x" must not be read as 1.
    const std::string unparsable =
        File(R"(<T><MCTSSettings NumberOfSimulations="1x" ExploreWeight="1" MaxRollout="2" DrawScore="0"/></T>)");
    EXPECT_EQ(Of(MCTSSimpleAgent(unparsable)), Defaults);
    const std::string missing = (folder.Path / "none.xml").string();
    EXPECT_EQ(Of(MCTSSimpleAgent(missing)), Defaults);
    EXPECT_THAT(log.Take(Engine::LogType::Warning),
                ElementsAre(StartsWith("Tarrow, Error reading settings file when constructing MCTS base class"),
                            StartsWith("Tarrow, Error reading settings file when constructing MCTS base class"),
                            AllOf(StartsWith("Tarrow Error: could not find file"), EndsWith("File:" + missing))));

    const MCTSWithPruning pruning(nullptr, partial);
    EXPECT_EQ(pruning.pruningFactor, 0.2);
    EXPECT_EQ(pruning.stopPruningAt, 10);
    EXPECT_EQ(MCTSWithLearning(nullptr, partial).epsilon, 0.2);
    EXPECT_EQ(MCTSWithSoftPruning(nullptr, partial).softPruneWeight, 0.1);
    // Contains picks this one message out of whatever the three constructors above have logged.
    EXPECT_THAT(log.Take(Engine::LogType::Warning),
                testing::Contains(EndsWith("(SoftPruneWeight = 0.1).\nFile:" + partial)));
}

TEST_F(Settings, TheBaseSettingsLieInsideTheRootAndThePruningOnesAnywhere) {
    // Here MCTSSettings is itself the root element, where the base reader does not find it, so the
    // defaults apply without a parsing error in the numbers.
    const std::string root =
        File(R"(<MCTSSettings NumberOfSimulations="12" ExploreWeight="1" MaxRollout="2" DrawScore="0"/>)");
    EXPECT_EQ(Of(MCTSSimpleAgent(root)), Defaults);
    const std::string pruningRoot = File(R"(<PruningSettings PruneWorsePercent="0.5" SoftPruneWeight="0.3"/>)");
    EXPECT_EQ(MCTSWithPruning(nullptr, pruningRoot).pruningFactor, 0.5);
    // A PruningSettings element without StopAt gives 0 and keeps the other value, whereas a file
    // without the element gives the default of 10.
    EXPECT_EQ(MCTSWithPruning(nullptr, pruningRoot).stopPruningAt, 0);
    EXPECT_EQ(MCTSWithSoftPruning(nullptr, pruningRoot).softPruneWeight, 0.3);
    log.Take(Engine::LogType::Warning);
}
