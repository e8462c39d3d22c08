#include "engine/core/Files.h"
#include "fuzz/Fuzzer.h"

#include <span>
#include <vector>

/// Stands where libFuzzer would, and gives the fuzzer each file named on the command line.
int main(int argc, char** argv) {
    Check(argc > 1);
    for (const char* path : std::span(argv, argc).subspan(1)) {
        std::cout << path << std::endl;
        const std::string text = Engine::Files::Read(path);
        // Of the exact size, so that the address sanitizer sees a read past the end.
        const std::vector<std::uint8_t> input(text.begin(), text.end());
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
}
