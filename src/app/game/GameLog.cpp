#include "app/game/GameLog.h"

#include "engine/core/Log.h"

#include <fmt/chrono.h>
#include <fmt/core.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <system_error>
#include <thread>

namespace {

/// A log of this size or more is set aside at the next start.
constexpr std::uintmax_t KeptSize = 4 << 20;

struct LogFile {
    const int Descriptor;

    explicit LogFile(const std::filesystem::path& path)
        : Descriptor(open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600)) {}
    LogFile(const LogFile&) = delete;
    ~LogFile() {
        if (Descriptor >= 0) {
            close(Descriptor);
        }
    }

    /// In one write, so that the lines of programs that share the file never mix.
    void Write(const Engine::LogEntry& entry) const {
        std::string line = fmt::format("{:%Y-%m-%d %H:%M:%S} {}: {}\n",
                                       std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()),
                                       Engine::ToString(entry.Type), entry.Message);
        if (!entry.StackTrace.empty()) {
            line += fmt::format("    in {}\n", entry.StackTrace);
        }
        // A line that the file does not take is lost to it alone: the terminal has what matters.
        const ssize_t written = write(Descriptor, line.data(), line.size());
        static_cast<void>(written);
    }
};

} // namespace

Engine::Connection ListenToGameLog(const std::filesystem::path& dataFolder) {
    const std::filesystem::path path = dataFolder / "vorn.log";
    std::error_code error;
    std::filesystem::create_directories(dataFolder, error);
    if (std::filesystem::file_size(path, error) >= KeptSize && !error) {
        std::filesystem::rename(path, dataFolder / "vorn.log.1", error);
    }
    const auto file = std::make_shared<const LogFile>(path);
    const int failure = errno;
    Engine::Connection listening =
        Engine::Log::Listen([file, main = std::this_thread::get_id()](const Engine::LogEntry& entry) {
            file->Write(entry);
            if (entry.Type != Engine::LogType::Log || std::this_thread::get_id() == main) {
                Engine::Log::ToConsole(entry);
            }
        });
    if (file->Descriptor < 0) {
        Engine::Log::Warning("the game's log cannot be kept in {}: {}", path.string(),
                             std::generic_category().message(failure));
    }
    return listening;
}
