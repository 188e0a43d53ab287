# Helpers shared by every folder's CMakeLists.

# mindora_game_library(NAME [SOURCES ...] [LIBS ...])
# A game folder's library: every .cpp of the folder unless SOURCES names them. Each game's scene
# file registers its definition while the program starts, so the library is linked whole
# wherever it is used (mindora_link_libraries below, mindora_link_games); nothing lists games.
function(mindora_game_library name)
    cmake_parse_arguments(G "" "" "SOURCES;LIBS" ${ARGN})
    if(NOT G_SOURCES)
        file(GLOB G_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    endif()
    add_library(${name} STATIC ${G_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC engine shell ui_tween ${G_LIBS} PRIVATE mindora_warnings)
    set_property(TARGET ${name} PROPERTY MINDORA_GAME_LIBRARY TRUE)
    set_property(GLOBAL APPEND PROPERTY MINDORA_GAME_LIBRARIES ${name})
endfunction()

# mindora_link_libraries(TARGET lib1 lib2 ...): links privately, game libraries whole.
function(mindora_link_libraries target)
    foreach(lib IN LISTS ARGN)
        set(is_game FALSE)
        if(TARGET ${lib})
            get_target_property(is_game ${lib} MINDORA_GAME_LIBRARY)
        endif()
        if(is_game)
            target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
        else()
            target_link_libraries(${target} PRIVATE ${lib})
        endif()
    endforeach()
endfunction()

# mindora_link_games(TARGET): every game library, whole (the app, the catalogue test).
function(mindora_link_games target)
    get_property(libs GLOBAL PROPERTY MINDORA_GAME_LIBRARIES)
    mindora_link_libraries(${target} ${libs})
endfunction()

# mindora_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2 [THREAD])
# A GoogleTest executable registered with CTest. THREAD marks tests that use threads, which the
# thread-sanitizer build runs.
function(mindora_test name)
    cmake_parse_arguments(T "THREAD" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    mindora_link_libraries(${name} ${T_LIBS})
    target_link_libraries(${name} PRIVATE GTest::gtest_main GTest::gmock mindora_warnings)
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
    mindora_link_libraries(${name} ${B_LIBS})
    target_link_libraries(${name} PRIVATE benchmark::benchmark mindora_warnings)
endfunction()
