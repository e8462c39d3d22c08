#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

/// A program that the test runs, with its standard output and error joined. It never outlives the test.
class ChildProcess {
public:
    struct Ending {
        /// The exit status, or 128 plus the signal that ended it, as in a shell.
        int Status;
        /// What `ReadLine` has not taken.
        std::string Output;
    };

    ChildProcess(const std::filesystem::path& program, std::vector<std::string> arguments,
                 const std::filesystem::path& workingFolder);
    ChildProcess(const ChildProcess&) = delete;
    ~ChildProcess();

    /// Waits for the next line of output. Empty once the program has ended.
    std::string ReadLine() const;

    void Signal(int signal) const;

    /// Waits for the program to end.
    Ending Wait();

private:
    pid_t id = 0;
    int output;
};
