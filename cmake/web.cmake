# The browser build (emscripten, configured by scripts/web.sh through the `web` preset): the same
# code with no threads, stand-ins for what its older C++ library lacks, fonts and assets packed
# into one data file, and a site folder with our own page.
set(MINDORA_WEB_DIR ${PROJECT_SOURCE_DIR}/platform/web)
set(MINDORA_WEB_GENERATED "" CACHE PATH
    "A native build's generated assets folder (pictures, voice) to pack; empty: placeholders")
set(MINDORA_WEB_FONT /usr/share/fonts/truetype/andika/Andika-Regular.ttf CACHE FILEPATH
    "The text font packed into the data file")
set(MINDORA_WEB_SITE ${CMAKE_BINARY_DIR}/site CACHE PATH "Where the page and its files go")

# Where the packed files are inside the browser's file system.
set(MINDORA_RUNTIME_ASSETS_DIR /assets)
set(MINDORA_RUNTIME_GENERATED_DIR /generated)
set(MINDORA_RUNTIME_FONT_DIR /fonts)

add_compile_definitions(MINDORA_NO_THREADS)
# -include by name, so the stand-in is found in a system folder and its warnings are quiet.
add_compile_options(-fexceptions -mtail-call "SHELL:-include mindora_web_compat.h")
include_directories(SYSTEM ${MINDORA_WEB_DIR}/include)
add_link_options(-fexceptions -mtail-call)

# CMake 3.25 has no whole-archive link feature for this platform.
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE
    "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# mindora_web_site(TARGET): the game as mindora.js + .wasm + .data, and the page beside them.
function(mindora_web_site target)
    set_target_properties(${target} PROPERTIES SUFFIX ".js"
                          RUNTIME_OUTPUT_DIRECTORY ${MINDORA_WEB_SITE})
    # The font cut down to the letters our three languages and our texts use (a quarter of the
    # download it was), when fonttools is there.
    find_program(MINDORA_PYFTSUBSET pyftsubset)
    set(font ${MINDORA_WEB_FONT})
    if(MINDORA_PYFTSUBSET)
        set(font ${CMAKE_BINARY_DIR}/fonts/Andika-Regular.ttf)
        add_custom_command(OUTPUT ${font}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fonts
            COMMAND ${MINDORA_PYFTSUBSET} ${MINDORA_WEB_FONT}
                    "--unicodes=U+0000-024F,U+0300-036F,U+2000-206F,U+20AC,U+2190-2199,U+2212,U+2264-2265"
                    "--layout-features=*" --output-file=${font}
            DEPENDS ${MINDORA_WEB_FONT}
            COMMENT "Cutting the font down to the letters in use"
            VERBATIM)
        add_custom_target(mindora_web_font DEPENDS ${font})
        add_dependencies(${target} mindora_web_font)
        set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${font})
    else()
        message(STATUS "pyftsubset (fonttools) not found: the whole font is packed")
    endif()
    # Written to a response file: CMake, ninja and the shell would each eat the `$`.
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/web_link.rsp
         "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['$autoResumeAudioContext','$dynCall']\n")
    target_link_options(${target} PRIVATE
        "@${CMAKE_CURRENT_BINARY_DIR}/web_link.rsp"
        -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sFORCE_FILESYSTEM=1 -lidbfs.js
        -sENVIRONMENT=web
        "-sEXPORTED_FUNCTIONS=['_main','_mindora_dump','_mindora_back','_mindora_flush','_mindora_frame_cost']"
        "-sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString']"
        "SHELL:--pre-js ${MINDORA_WEB_DIR}/page/storage.js"
        "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@${MINDORA_RUNTIME_ASSETS_DIR}"
        "SHELL:--preload-file ${font}@${MINDORA_RUNTIME_FONT_DIR}/Andika-Regular.ttf")
    if(MINDORA_WEB_GENERATED)
        target_link_options(${target} PRIVATE
            "SHELL:--preload-file ${MINDORA_WEB_GENERATED}@${MINDORA_RUNTIME_GENERATED_DIR}")
    endif()
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
                 ${MINDORA_WEB_DIR}/page/storage.js)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -DSITE=${MINDORA_WEB_SITE} -P ${MINDORA_WEB_DIR}/page/file_sizes.cmake
        VERBATIM)
    add_custom_command(OUTPUT ${MINDORA_WEB_SITE}/index.html
        COMMAND ${CMAKE_COMMAND} -E copy ${MINDORA_WEB_DIR}/page/index.html
                ${MINDORA_WEB_SITE}/index.html
        DEPENDS ${MINDORA_WEB_DIR}/page/index.html
        VERBATIM)
    add_custom_target(mindora_web_page ALL DEPENDS ${MINDORA_WEB_SITE}/index.html)
endfunction()

# The libraries are built static only, and their packages then name their targets NAME-static.
foreach(lib SDL2 SDL2_image SDL2_mixer SDL2_ttf)
    find_package(${lib} REQUIRED)
    if(NOT TARGET ${lib}::${lib} AND TARGET ${lib}::${lib}-static)
        add_library(${lib}::${lib} INTERFACE IMPORTED GLOBAL)
        target_link_libraries(${lib}::${lib} INTERFACE ${lib}::${lib}-static)
    endif()
endforeach()
