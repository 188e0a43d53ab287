# What `cmake --install` puts where, and the Debian package CPack makes of it
# (scripts/package.sh). The program finds its data in ../share/mindora from its own folder, so
# the tree may be installed under any prefix and moved afterwards.
include(GNUInstallDirs)

set(MINDORA_APP_ID com.vantoli.mindora)
set(MINDORA_MAINTAINER "Vantoli <games@vantoli.com>" CACHE STRING
    "Maintainer of the Debian package (name <address>)")
set(linux ${PROJECT_SOURCE_DIR}/packaging/linux)
set(datadir ${CMAKE_INSTALL_DATADIR}/mindora)
set(docdir ${CMAKE_INSTALL_DATADIR}/doc/mindora)

# Games go to <prefix>/games, as Debian has them (on the PATH of every Debian login); the data
# is found from either folder, so `-DMINDORA_INSTALL_BINDIR=bin` suits a ~/.local install.
set(MINDORA_INSTALL_BINDIR games CACHE STRING "Where the programs are installed, under the prefix")
foreach(program IN ITEMS mindora mindora-gen)
    if(TARGET ${program})
        install(TARGETS ${program} RUNTIME DESTINATION ${MINDORA_INSTALL_BINDIR})
    endif()
endforeach()

# Both asset folders whole, whatever they come to hold: authored ones from the source tree, and
# everything the build makes under ${CMAKE_BINARY_DIR}/assets (pictures, spoken names, ...).
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${datadir}/assets
        PATTERN README.md EXCLUDE)
install(DIRECTORY ${CMAKE_BINARY_DIR}/assets/ DESTINATION ${datadir}/generated OPTIONAL)

# Launcher entry, software-centre metadata and the icon (SVG, and PNGs drawn from it here).
# The entry starts the program by its installed path: some desktop sessions leave <prefix>/games
# off their PATH. The prefix is the one of the install itself (the package's is /usr).
install(CODE "
    file(READ [[${linux}/${MINDORA_APP_ID}.desktop]] entry)
    string(REPLACE \"\nExec=mindora\n\" \"\nExec=\${CMAKE_INSTALL_PREFIX}/${MINDORA_INSTALL_BINDIR}/mindora\n\"
           entry \"\${entry}\")
    set(dest \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\")
    message(STATUS \"Installing: \${dest}/${MINDORA_APP_ID}.desktop\")
    file(MAKE_DIRECTORY \"\${dest}\")
    file(WRITE \"\${dest}/${MINDORA_APP_ID}.desktop\" \"\${entry}\")
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/${MINDORA_APP_ID}.desktop\")
")
install(FILES ${linux}/${MINDORA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
set(icon ${PROJECT_SOURCE_DIR}/assets/icon/${MINDORA_APP_ID}.svg)
install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
find_program(MINDORA_RSVG rsvg-convert)
if(MINDORA_RSVG)
    set(pngs)
    foreach(size IN ITEMS 48 64 128 256 512)
        set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/${MINDORA_APP_ID}.png)
        add_custom_command(
            OUTPUT ${png}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
            COMMAND ${MINDORA_RSVG} -w ${size} -h ${size} -o ${png} ${icon}
            DEPENDS ${icon}
            COMMENT "Drawing the ${size} px icon"
            VERBATIM)
        list(APPEND pngs ${png})
        install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
    add_custom_target(mindora_icons ALL DEPENDS ${pngs})
else()
    message(WARNING "rsvg-convert missing (librsvg2-bin): the install has the SVG icon only")
endif()

# Manual pages and the package's documents, compressed as Debian wants them.
find_program(MINDORA_GZIP gzip REQUIRED)
set(docs)
foreach(page IN ITEMS mindora mindora-gen)
    configure_file(${linux}/${page}.6.in ${CMAKE_BINARY_DIR}/packaging/${page}.6 @ONLY)
    list(APPEND docs ${page}.6)
    install(FILES ${CMAKE_BINARY_DIR}/packaging/${page}.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endforeach()
configure_file(${linux}/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
list(APPEND docs changelog)
set(gzipped)
foreach(doc IN LISTS docs)
    set(in ${CMAKE_BINARY_DIR}/packaging/${doc})
    add_custom_command(
        OUTPUT ${in}.gz
        COMMAND ${MINDORA_GZIP} -9nkf ${in}
        DEPENDS ${in}
        VERBATIM)
    list(APPEND gzipped ${in}.gz)
endforeach()
add_custom_target(mindora_docs ALL DEPENDS ${gzipped})
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz ${linux}/copyright DESTINATION ${docdir})

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mindora)
set(CPACK_PACKAGE_VENDOR Vantoli)
set(CPACK_PACKAGE_CONTACT ${MINDORA_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "puzzle, memory and attention games for young children")
set(CPACK_PACKAGE_DESCRIPTION
    "Twelve short games for children from three years old: guess the picture, word
search, concentration, sudoku, memory pairs, hidden objects, shapes, jigsaw,
maze, memory pattern, mines and cups. The menu picks the difficulty by age and
the language (English, Spanish, Portuguese). Nothing leaves the computer:
there is no chat, no account and nothing to buy.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://play.google.com/store/apps/details?id=com.vantoli.mindora")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Looked up at run time, so no library dependency names them: the font through fontconfig, and
# SDL2_mixer, opened with the sound device (platform/sdl/sdl_audio.cpp).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-sil-andika, libsdl2-mixer-2.0-0")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
