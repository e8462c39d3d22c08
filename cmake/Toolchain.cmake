# Language level, warnings and sanitizers: the same for every target.

set(VORN_SANITIZE "" CACHE STRING "Sanitizers to build with, as given to -fsanitize=")
option(VORN_FUZZ "Build the libFuzzer targets in place of the tests (needs clang)" OFF)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)

find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE})
endif()
find_program(MOLD mold)
if(MOLD)
    # Segments on pages of their own in the file too: otherwise this linker may start the range that the loader
    # write-protects after relocation a few bytes before its page, and the program then fails to load.
    add_link_options(-fuse-ld=mold -Wl,-z,separate-loadable-segments)
endif()

add_compile_options(
    -Wall -Wextra -Wpedantic -Wconversion -Wno-sign-conversion -Wnon-virtual-dtor -Woverloaded-virtual -Werror
    # Records are made from a few designated fields; the rest keep their defaults.
    -Wno-missing-field-initializers
    # g++ 12 reports an overlap inside `"text" + std::string` that does not exist.
    "$<$<CXX_COMPILER_ID:GNU>:-Wshadow=local;-Wno-restrict>"
    -fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=
)
# A compiler cache may hand the compiler paths relative to the build folder, so that checkouts share its entries.
file(RELATIVE_PATH VORN_SOURCE_FROM_BUILD ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR})
string(REGEX REPLACE "/$" "" VORN_SOURCE_FROM_BUILD "${VORN_SOURCE_FROM_BUILD}")
add_compile_options(-fmacro-prefix-map=${VORN_SOURCE_FROM_BUILD}/=)

if(VORN_SANITIZE)
    add_compile_options(-O1 -g1 -fsanitize=${VORN_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=${VORN_SANITIZE})
    # Instrumented code defeats the analysis behind this warning; the release build still has it.
    add_compile_options($<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>)
    # The thread sanitizer cannot see Asio's fences, and does not need to: the queues behind them are locked.
    add_compile_options($<$<CXX_COMPILER_ID:GNU>:-Wno-tsan>)
endif()
if(VORN_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
