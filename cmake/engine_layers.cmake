# Checks the layer picture of engine/: a folder includes only folders on layers below its own
# (and itself), and nothing outside the engine but the standard and third-party headers.
# Run as a test: cmake -DROOT=<source dir> -P engine_layers.cmake
# Lowest first; a folder may include only folders of a lower rank.
#   0 core                           objects, components, routines, scenes, services, math
#   1 input services assets render   touches and keys, local services, assets, the draw list
#   2 audio world2d                  sounds; world-space drawing through the camera
#   3 ui                             canvases, widgets, pointer routing, the back key
#   4 particles animation physics    effects, animation players, Box2D
#   5 testing                        the headless runner, scripts and dumps
set(rank_core 0)
foreach(f input services assets render)
    set(rank_${f} 1)
endforeach()
foreach(f audio world2d)
    set(rank_${f} 2)
endforeach()
set(rank_ui 3)
foreach(f particles animation physics)
    set(rank_${f} 4)
endforeach()
set(rank_testing 5)

file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/engine/*.h ${ROOT}/engine/*.cpp)
set(errors "")
foreach(src IN LISTS sources)
    string(REGEX MATCH "^engine/([a-z0-9_]+)/" _ "${src}")
    set(folder "${CMAKE_MATCH_1}")
    if(folder STREQUAL "")
        continue()
    endif()
    if(NOT DEFINED rank_${folder})
        string(APPEND errors "${src}: engine/${folder} has no place in the layer picture\n")
        continue()
    endif()
    file(STRINGS ${ROOT}/${src} includes REGEX "^#include \"")
    foreach(line IN LISTS includes)
        string(REGEX MATCH "^#include \"([^\"]+)\"" _ "${line}")
        set(header "${CMAKE_MATCH_1}")
        if(header MATCHES "^engine/([a-z0-9_]+)/")
            set(dep "${CMAKE_MATCH_1}")
            if(dep STREQUAL folder)
                continue()
            endif()
            if(NOT DEFINED rank_${dep} OR NOT rank_${dep} LESS rank_${folder})
                string(APPEND errors "${src}: engine/${folder} includes ${header}, not below it\n")
            endif()
        elseif(header MATCHES "^(shell|games|app|platform|tools|ui)/")
            string(APPEND errors "${src}: the engine includes ${header}\n")
        endif()
    endforeach()
endforeach()
if(errors)
    message(FATAL_ERROR "engine layers broken:\n${errors}")
endif()
list(LENGTH sources count)
message(STATUS "engine layers hold (${count} files)")
