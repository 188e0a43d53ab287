# Helpers shared by every folder's CMakeLists.

# mindora_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2 [THREAD])
# A GoogleTest executable registered with CTest. THREAD marks tests that use threads, which the
# thread-sanitizer build runs.
function(mindora_test name)
    cmake_parse_arguments(T "THREAD" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main GTest::gmock mindora_warnings)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    include(GoogleTest)
    set(labels unit)
    if(T_THREAD)
        set(labels thread)
        add_dependencies(thread_tests ${name})
    endif()
    gtest_discover_tests(${name} PROPERTIES LABELS "${labels}" DISCOVERY_TIMEOUT 60)
endfunction()

# mindora_bench(NAME SOURCES ... LIBS ...)
function(mindora_bench name)
    cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${B_SOURCES})
    target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark mindora_warnings)
endfunction()
