# Installing: `cmake --install build --prefix PREFIX` lays out a Linux game
# (binaries, resources under share/ekiroam, desktop entry, icons, AppStream
# metainfo, man pages); debian/ builds the same layout into a .deb the
# Debian way. Included at the end of the top CMakeLists.txt.
if(NOT TARGET ekiroam)
  return()
endif()

set(EKIROAM_APP_ID "org.ekiroam.ekiroam" CACHE STRING "Reverse-DNS id of the desktop entry, icon and metainfo")
# The project has no public address of its own yet; a release build sets these.
set(EKIROAM_HOMEPAGE "https://ekiroam.example.org/" CACHE STRING "Homepage named in the metainfo")
set(EKIROAM_SCREENSHOT_URL "https://ekiroam.example.org/screenshots" CACHE STRING
    "Where the metainfo's screenshots (docs/screenshots/*.png) are published")

set(EKIROAM_RELEASE "${PROJECT_VERSION}")

set(_pkg ${CMAKE_BINARY_DIR}/packaging)
configure_file(${CMAKE_SOURCE_DIR}/packaging/ekiroam.desktop.in ${_pkg}/${EKIROAM_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/ekiroam.metainfo.xml.in ${_pkg}/${EKIROAM_APP_ID}.metainfo.xml @ONLY)

# Icons in the theme's sizes, redrawn from the window icon.
add_executable(ekiroam-make-icon tools/icons/make_icon.cpp)
target_link_libraries(ekiroam-make-icon PRIVATE ekiroam_res ekiroam_gfx ekiroam_core)
set(EKIROAM_ICON_SIZES 16 24 32 48 64 128 256)
set(_icons "")
foreach(size IN LISTS EKIROAM_ICON_SIZES)
  set(_out ${_pkg}/icons/${size}x${size}/${EKIROAM_APP_ID}.png)
  add_custom_command(OUTPUT ${_out}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${_pkg}/icons/${size}x${size}
                     COMMAND ekiroam-make-icon ${CMAKE_SOURCE_DIR}/resources/sprites/icon.png ${size} ${_out}
                     DEPENDS ekiroam-make-icon ${CMAKE_SOURCE_DIR}/resources/sprites/icon.png
                     COMMENT "Icon ${size}x${size}" VERBATIM)
  list(APPEND _icons ${_out})
endforeach()

# The man pages, in English, their OPTIONS written from the option tables
# the programs' parsers read.
add_executable(ekiroam-manpage tools/manpage/main.cpp)
target_link_libraries(ekiroam-manpage PRIVATE ekiroam_game ekiroam_core)
set(_manpages "")
foreach(prog ekiroam ekiroam-levelcheck)
  add_custom_command(OUTPUT ${_pkg}/${prog}.6
                     COMMAND ekiroam-manpage ${prog} ${CMAKE_SOURCE_DIR}/packaging/${prog}.6.in ${_pkg}/${prog}.6
                             ${PROJECT_VERSION} ${EKIROAM_RELEASE_DATE}
                     DEPENDS ekiroam-manpage ${CMAKE_SOURCE_DIR}/packaging/${prog}.6.in
                     COMMENT "Man page ${prog}.6" VERBATIM)
  list(APPEND _manpages ${_pkg}/${prog}.6)
endforeach()
add_custom_target(ekiroam-install-files ALL DEPENDS ${_icons} ${_manpages})

# Where the programs and the content go below the prefix. A distribution's
# games layout is EKIROAM_INSTALL_BINDIR=games, EKIROAM_INSTALL_DATADIR=
# share/games/ekiroam; the game finds its content in both layouts.
set(EKIROAM_INSTALL_BINDIR bin CACHE STRING "Folder of the programs below the prefix")
set(EKIROAM_INSTALL_DATADIR share/ekiroam CACHE STRING "Folder of the resources below the prefix")
set(_layouts "bin:share/ekiroam" "games:share/games/ekiroam")
if(NOT "${EKIROAM_INSTALL_BINDIR}:${EKIROAM_INSTALL_DATADIR}" IN_LIST _layouts)
  message(FATAL_ERROR "EKIROAM_INSTALL_BINDIR/DATADIR: the game finds its resources only in the layouts "
                      "${_layouts}")
endif()

install(TARGETS ekiroam RUNTIME DESTINATION ${EKIROAM_INSTALL_BINDIR})
if(TARGET ekiroam-levelcheck)
  install(TARGETS ekiroam-levelcheck RUNTIME DESTINATION ${EKIROAM_INSTALL_BINDIR})
endif()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources DESTINATION ${EKIROAM_INSTALL_DATADIR})
install(FILES ${_pkg}/${EKIROAM_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${_pkg}/${EKIROAM_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${_manpages} DESTINATION share/man/man6)
foreach(size IN LISTS EKIROAM_ICON_SIZES)
  install(FILES ${_pkg}/icons/${size}x${size}/${EKIROAM_APP_ID}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()

if(NOT EKIROAM_TESTS)
  return()
endif()
# Installs into a scratch DESTDIR, runs the installed game from elsewhere and
# validates the desktop files and the man pages.
string(REPLACE ";" " " _sizes "${EKIROAM_ICON_SIZES}")
add_test(NAME Install.Package
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/install_test.sh ${CMAKE_BINARY_DIR} ${EKIROAM_APP_ID} "${_sizes}"
                 ${PROJECT_VERSION} ${EKIROAM_RELEASE_DATE})
set_tests_properties(Install.Package PROPERTIES TIMEOUT 600 ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")

# The Debian package, built from a copy of the tree, unpacked and started,
# and judged by lintian (a few minutes; `ctest -LE package` leaves it out).
# The sanitizer build has nothing to add to it.
if(NOT EKIROAM_SANITIZE)
  add_test(NAME Install.Debian
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/debian_test.sh ${CMAKE_SOURCE_DIR} ${PROJECT_VERSION}
                   ${EKIROAM_RELEASE_DATE})
  set_tests_properties(Install.Debian PROPERTIES TIMEOUT 1200 SKIP_RETURN_CODE 77 LABELS package
                       ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endif()
# Every file states its licence and copyright (reuse lint).
add_test(NAME Licences.Reuse COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/reuse_test.sh ${CMAKE_SOURCE_DIR})
set_tests_properties(Licences.Reuse PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)
# A player's build: configured with GoogleTest and Google Benchmark out of
# reach, the game and the checker still build (a Release build of its own,
# so the sanitizer build leaves it out too).
if(NOT EKIROAM_SANITIZE)
  add_test(NAME Install.PlayerBuild
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/player_build_test.sh ${CMAKE_SOURCE_DIR})
  set_tests_properties(Install.PlayerBuild PROPERTIES TIMEOUT 900 LABELS package
                       ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endif()
