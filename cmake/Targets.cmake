# One library per folder of src/, and one test program per folder of tests/.

include(GoogleTest)

# The library of src/<folder>, made of the folder's own files and its detail/. src/a/b becomes vorn::a_b.
function(vorn_library folder)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PUBLIC;PRIVATE")
    string(REPLACE "/" "_" name ${folder})
    file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/detail/*.cpp)
    add_library(vorn_${name} STATIC ${sources})
    add_library(vorn::${name} ALIAS vorn_${name})
    target_include_directories(vorn_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(vorn_${name} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
endfunction()

# The tests of tests/<folder>, linked to the library of the same folder and to any further ones given. Each test may
# take two minutes, or TIMEOUT seconds. Under the thread sanitizer only the programs marked THREADED are made, those
# whose tests start threads: it has nothing to find in the rest.
function(vorn_tests folder)
    cmake_parse_arguments(PARSE_ARGV 1 arg "THREADED" "TIMEOUT" "")
    if(VORN_SANITIZE MATCHES thread AND NOT arg_THREADED)
        return()
    endif()
    if(NOT arg_TIMEOUT)
        set(arg_TIMEOUT 120)
    endif()
    string(REPLACE "/" "_" name ${folder})
    file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    add_executable(test_${name} ${sources})
    target_link_libraries(test_${name} PRIVATE vorn::support $<TARGET_NAME_IF_EXISTS:vorn::${name}>
                                               ${arg_UNPARSED_ARGUMENTS})
    gtest_discover_tests(test_${name} TEST_PREFIX "${folder}/" DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES TIMEOUT ${arg_TIMEOUT})
endfunction()
