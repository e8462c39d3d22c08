#include "engine/core/Errors.h"
#include "engine/core/Files.h"
#include "engine/core/Input.h"
#include "kit/QxCommandLineHelper.h"
#include "kit/QxIO.h"
#include "kit/QxInput.h"
#include "kit/QxPlatform.h"
#include "kit/QxScreenshot.h"
#include "support/EngineTest.h"
#include "support/Journal.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>

#include <sstream>

using namespace Engine;
using testing::ElementsAre;
using testing::EndsWith;
using testing::MatchesRegex;

using PlatformHelpers = EngineTest;

namespace {

Routine NoteEachPress(Journal journal) {
    while (true) {
        Routine release = QxInput::CoWaitForNoInput();
        co_yield release;
        journal.Note("released");
        Routine press = QxInput::CoWaitForInput();
        co_yield press;
        journal.Note("pressed");
    }
}

} // namespace

TEST(QxIO, CopiesAStreamWholeOrFails) {
    for (const char* text : {"", "1234", "0123456789"}) {
        std::istringstream source(text);
        std::ostringstream copy;
        QxIO::StreamCopyTo(source, copy, 4);
        EXPECT_EQ(copy.str(), text);
    }
    std::istringstream source("lost");
    std::ostream broken(nullptr);
    EXPECT_THROW(QxIO::StreamCopyTo(source, broken, 4), std::ios_base::failure);
    EXPECT_THROW(QxIO::StreamCopyTo(source, broken, 0), ArgumentError);
}

TEST(QxIO, NormalizesPathsAndFileAddresses) {
    const std::pair<const char*, const char*> cases[] = {
        {"/a/./b/../c//", "/a/c"},        {"/a/..", "/"}, {"/a%20b", "/a%20b"}, {"file:///a%20b/%2E%2E/c%", "/c%"},
        {"file://localhost/a%2", "/a%2"},
    };
    for (const auto& [given, expected] : cases) {
        EXPECT_EQ(QxIO::NormalizePath(given), expected);
    }
    EXPECT_THROW(QxIO::NormalizePath("relative/path"), ArgumentError);
    EXPECT_THROW(QxIO::NormalizePath("file://elsewhere/a"), ArgumentError);
}

TEST(QxIO, ListsTheFilesOfSubdirectoriesOnly) {
    const TempFolder folder;
    QxIO::EnsurePath(folder.Path / "empty/too");
    for (const char* file : {"a.txt", "s/t/x.txt", "s/b.txt"}) {
        Files::Replace(folder.Path / file, "");
    }
    EXPECT_THAT(QxIO::EnumFilesDeep(folder.Path).ToVector(),
                ElementsAre(folder.Path / "s/b.txt", folder.Path / "s/t/x.txt"));
    EXPECT_THROW(QxIO::EnumFilesDeep(folder.Path / "absent").ToVector(), std::filesystem::filesystem_error);
}

TEST(QxCommandLineHelper, TakesWhateverFollowsTheFirstMatch) {
    const std::vector<std::string> args = {"--port", "--threads", "2", "--port", "9", "--log"};
    EXPECT_EQ(QxCommandLineHelper::GetParameterValue(args, "--port", "default"), "--threads");
    EXPECT_EQ(QxCommandLineHelper::GetParameterValue(args, "--log", "default"), "default");
    EXPECT_EQ(QxCommandLineHelper::GetParameterValue({}, "--port", "default"), "default");
    EXPECT_TRUE(QxCommandLineHelper::HasParameter(args, "--log"));
    EXPECT_FALSE(QxCommandLineHelper::HasParameter(args, "--LOG"));
}

TEST_F(PlatformHelpers, InputIsAwaitedAndNamed) {
    const Journal journal;
    Spawn<QxKeyCodeFinderHelper>()->StartRoutine(NoteEachPress(journal));
    Frame();
    EXPECT_EQ(journal.Take(), "released");

    Input::Inject(KeyDown{Key::W});
    Input::Inject(KeyDown{Key::LeftArrow});
    Frames(2);
    EXPECT_EQ(journal.Take(), "pressed");
    EXPECT_EQ(QxInput::GetMovementRaw(), Vec3(-1, 0, 1));
    EXPECT_THAT(log.Take(LogType::Log), ElementsAre("LeftArrow", "W"));

    Input::Inject(KeyUp{Key::W});
    Input::Inject(KeyUp{Key::LeftArrow});
    Frame();
    Input::Inject(Touch{});
    Frame();
    EXPECT_EQ(journal.Take(), "released pressed");
}

TEST_F(PlatformHelpers, ScreenshotsTakeTheFirstFreeNumber) {
    const TempFolder folder;
    Application().PersistentDataPath = folder.Path;
    const auto& requests = Screen().RequestedCaptures;

    QxScreenshot::TakeAndStoreIntoFolder(folder.Path);
    Files::Replace(requests.at(0), "");
    QxScreenshot::TakeAndStoreInPersistantFolder();

    EXPECT_THAT(requests.at(0).filename().string(), MatchesRegex("screenshot_202.-..-.._..-.._0\\.png"));
    EXPECT_THAT(requests.at(1).string(), EndsWith("_1.png"));
}

TEST_F(PlatformHelpers, AnUnknownDensityCountsAs72) {
    EXPECT_EQ(QxPlatform::ScreenDistanceToInch(144), 2);
    Screen().Dpi = 288;
    EXPECT_EQ(QxPlatform::ScreenDistanceToInch(144), 0.5f);
}
