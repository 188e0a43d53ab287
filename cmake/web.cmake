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

# Built for size: -Oz for the code and for wasm-opt at the link.
set(CMAKE_CXX_FLAGS_MINSIZEREL "-Oz -DNDEBUG")

add_compile_definitions(MINDORA_NO_THREADS)
# -include by name, so the stand-in is found in a system folder and its warnings are quiet.
add_compile_options(-fexceptions -mtail-call "SHELL:-include mindora_web_compat.h")
include_directories(SYSTEM ${MINDORA_WEB_DIR}/include)
add_link_options(-fexceptions -mtail-call)

# CMake 3.25 has no whole-archive link feature for this platform.
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE
    "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# The languages of the voice bank, each its own package in the site.
set(MINDORA_WEB_VOICE_LANGUAGES en es pt)

# mindora_web_voice_packages(TARGET): voice-LANG.data (the language's voice folder, files one
# after another) and voice-LANG.json (where each file starts and ends in it), made by
# emscripten's file packager beside the target.
function(mindora_web_voice_packages target)
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    set(outputs)
    foreach(lang IN LISTS MINDORA_WEB_VOICE_LANGUAGES)
        set(folder ${MINDORA_WEB_GENERATED}/voice/${lang})
        if(NOT EXISTS ${folder}/index.tsv)
            continue()  # no bank was spoken for it (no espeak-ng): the game says nothing
        endif()
        set(data ${MINDORA_WEB_SITE}/voice-${lang}.data)
        set(loader ${CMAKE_CURRENT_BINARY_DIR}/voice/voice-${lang}.js)
        add_custom_command(OUTPUT ${data} ${MINDORA_WEB_SITE}/voice-${lang}.json
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/voice
                    ${MINDORA_WEB_SITE}
            COMMAND ${Python3_EXECUTABLE} ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py ${data}
                    --preload ${folder}@${MINDORA_RUNTIME_GENERATED_DIR}/voice/${lang}
                    --js-output=${loader} --separate-metadata --no-node
            COMMAND ${CMAKE_COMMAND} -E copy ${loader}.metadata
                    ${MINDORA_WEB_SITE}/voice-${lang}.json
            DEPENDS ${folder}/index.tsv
            COMMENT "Packing the ${lang} voice lines"
            VERBATIM)
        list(APPEND outputs ${data})
    endforeach()
    if(outputs)
        add_custom_target(${target}_voice ALL DEPENDS ${outputs})
        add_dependencies(${target} ${target}_voice)
    endif()
endfunction()

# mindora_web_site(TARGET): the game as mindora.js + .wasm + .data, and the page beside them.
function(mindora_web_site target)
    set_target_properties(${target} PROPERTIES SUFFIX ".js"
                          RUNTIME_OUTPUT_DIRECTORY ${MINDORA_WEB_SITE})
    # Parts of the C library and of FreeType the game never runs, left out (see each file).
    target_sources(${target} PRIVATE ${MINDORA_WEB_DIR}/no_iconv.cpp
                                     ${MINDORA_WEB_DIR}/freetype_modules.cpp)
    find_package(Freetype REQUIRED)
    target_link_libraries(${target} PRIVATE Freetype::Freetype)
    # The font cut down to the letters our three languages and our texts use, with Latin
    # Extended-A to spare, when fonttools is there. Its layout tables go too: SDL_ttf, built
    # without HarfBuzz, never reads them (a sixth of the whole font's download).
    find_program(MINDORA_PYFTSUBSET pyftsubset)
    set(font ${MINDORA_WEB_FONT})
    if(MINDORA_PYFTSUBSET)
        set(font ${CMAKE_BINARY_DIR}/fonts/Andika-Regular.ttf)
        add_custom_command(OUTPUT ${font}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fonts
            COMMAND ${MINDORA_PYFTSUBSET} ${MINDORA_WEB_FONT}
                    "--unicodes=U+0000-017F,U+2000-206F,U+20AC,U+2190-2199,U+2212,U+2264-2265"
                    "--layout-features=" "--drop-tables+=GSUB,GPOS,GDEF,Silt" --output-file=${font}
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
        "-sEXPORTED_FUNCTIONS=['_main','_mindora_dump','_mindora_back','_mindora_flush','_mindora_frame_cost','_mindora_voice_arrived','_mindora_speaking']"
        "-sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString']"
        "SHELL:--pre-js ${MINDORA_WEB_DIR}/page/storage.js"
        "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@${MINDORA_RUNTIME_ASSETS_DIR}"
        "SHELL:--preload-file ${font}@${MINDORA_RUNTIME_FONT_DIR}/Andika-Regular.ttf")
    if(MINDORA_WEB_GENERATED)
        # The voice lines are not in the data file: each language has a package of its own,
        # fetched by the page once the game needs that language (platform/web/page/storage.js).
        target_link_options(${target} PRIVATE
            "SHELL:--preload-file ${MINDORA_WEB_GENERATED}@${MINDORA_RUNTIME_GENERATED_DIR}")
        foreach(lang IN LISTS MINDORA_WEB_VOICE_LANGUAGES)
            target_link_options(${target} PRIVATE
                "SHELL:--exclude-file ${MINDORA_WEB_GENERATED}/voice/${lang}")
        endforeach()
        # Language names as WAVs, left in the folder by older builds (now voice/names/).
        target_link_options(${target} PRIVATE
            "SHELL:--exclude-file ${MINDORA_WEB_GENERATED}/voice/*.wav")
        mindora_web_voice_packages(${target})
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
