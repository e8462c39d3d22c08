/*
 * Forks a program whose output and errors share one pipe, which `ReadLine` and `Wait` read until
 * it closes.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <system_error>
#include <utility>

ChildProcess::ChildProcess(const std::filesystem::path& program, std::vector<std::string> arguments,
                           const std::filesystem::path& workingFolder) {
    arguments.insert(arguments.begin(), program);
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    std::array<int, 2> ends{};
    if (pipe2(ends.data(), O_CLOEXEC) != 0 || (id = fork()) < 0) {
        throw std::system_error(errno, std::generic_category(), "cannot start " + program.string());
    }
    if (id == 0) {
        // The kernel kills the child if its parent dies without running the destructor.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        dup2(ends[1], STDOUT_FILENO);
        dup2(ends[1], STDERR_FILENO);
        closefrom(STDERR_FILENO + 1);
        if (chdir(workingFolder.c_str()) == 0) {
            execv(argv[0], argv.data());
        }
        // `_exit` skips the exit handlers and buffers copied from the parent.
        _exit(127);
    }
    // With this write end left open, `ReadLine` would never see the end of the output.
    close(ends[1]);
    output = ends[0];
}

ChildProcess::~ChildProcess() {
    if (id != 0) {
        Signal(SIGKILL);
        Wait();
    }
    close(output);
}

std::string ChildProcess::ReadLine() const {
    std::string line;
    for (char c = 0; c != '\n' && read(output, &c, 1) == 1;) {
        line += c;
    }
    return line;
}

void ChildProcess::Signal(int signal) const {
    if (id != 0) {
        kill(id, signal);
    }
}

ChildProcess::Ending ChildProcess::Wait() {
    std::string rest;
    for (std::string line = ReadLine(); !line.empty(); line = ReadLine()) {
        rest += line;
    }
    int status = 0;
    // The output is drained first, since a child blocked on a full pipe would never exit. Zeroing
    // `id` keeps later signals from a reused process number.
    waitpid(std::exchange(id, 0), &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), rest};
}
