# Installing and packaging: `cmake --install build --prefix PREFIX` lays out a
# Linux game (binaries, resources under share/ekiroam, desktop entry, icons,
# AppStream metainfo, man page) and `cpack -G DEB` in the build folder turns
# the same layout into a .deb. Included at the end of the top CMakeLists.txt.
if(NOT TARGET ekiroam)
  return()
endif()

set(EKIROAM_APP_ID "org.ekiroam.ekiroam" CACHE STRING "Reverse-DNS id of the desktop entry, icon and metainfo")
# The project has no public address of its own yet; a release build sets these.
set(EKIROAM_HOMEPAGE "https://ekiroam.example.org/" CACHE STRING "Homepage named in the metainfo")
set(EKIROAM_SCREENSHOT_URL "https://ekiroam.example.org/screenshots" CACHE STRING
    "Where the metainfo's screenshots (docs/screenshots/*.png) are published")
set(EKIROAM_PACKAGE_CONTACT "The Ekiroam developers <ekiroam@localhost>" CACHE STRING "Maintainer of the .deb")

# A Debian version from git describe: v1.2.3 → 1.2.3, v1.2.3-4-gabc → 1.2.3+4.gabc,
# a bare commit (no tags yet) → 0.1.0~gitabc, which sorts before 0.1.0.
set(_ver "${EKIROAM_VERSION}")
set(_dirty "")
if(_ver MATCHES "-dirty$")
  string(REGEX REPLACE "-dirty$" "" _ver "${_ver}")
  set(_dirty "+dirty")
endif()
if(_ver MATCHES "^v?([0-9]+(\\.[0-9]+)*)-([0-9]+)-g([0-9a-f]+)$")
  set(EKIROAM_RELEASE "${CMAKE_MATCH_1}")
  set(EKIROAM_DEB_VERSION "${CMAKE_MATCH_1}+${CMAKE_MATCH_3}.g${CMAKE_MATCH_4}${_dirty}")
elseif(_ver MATCHES "^v?([0-9]+(\\.[0-9]+)*)$")
  set(EKIROAM_RELEASE "${CMAKE_MATCH_1}")
  set(EKIROAM_DEB_VERSION "${CMAKE_MATCH_1}${_dirty}")
else()
  set(EKIROAM_RELEASE "0.1.0")
  string(REGEX REPLACE "[^A-Za-z0-9.+~]" "." _tail "${_ver}")
  set(EKIROAM_DEB_VERSION "0.1.0~git${_tail}${_dirty}")
endif()
string(TIMESTAMP EKIROAM_RELEASE_DATE "%Y-%m-%d" UTC)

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

# The man page takes its OPTIONS from the built program's -h.
add_custom_command(OUTPUT ${_pkg}/ekiroam.6
                   COMMAND ${CMAKE_COMMAND} -DEKIROAM=$<TARGET_FILE:ekiroam>
                           -DTEMPLATE=${CMAKE_SOURCE_DIR}/packaging/ekiroam.6.in -DOUT=${_pkg}/ekiroam.6
                           -DVERSION=${EKIROAM_VERSION} -P ${CMAKE_SOURCE_DIR}/cmake/manpage.cmake
                   DEPENDS ekiroam ${CMAKE_SOURCE_DIR}/packaging/ekiroam.6.in ${CMAKE_SOURCE_DIR}/cmake/manpage.cmake
                   COMMENT "Man page ekiroam.6" VERBATIM)
add_custom_target(ekiroam-install-files ALL DEPENDS ${_icons} ${_pkg}/ekiroam.6)

install(TARGETS ekiroam RUNTIME DESTINATION bin)
if(TARGET ekiroam-levelcheck)
  install(TARGETS ekiroam-levelcheck RUNTIME DESTINATION bin)
endif()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources DESTINATION share/ekiroam)
install(FILES ${_pkg}/${EKIROAM_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${_pkg}/${EKIROAM_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${_pkg}/ekiroam.6 DESTINATION share/man/man6)
foreach(size IN LISTS EKIROAM_ICON_SIZES)
  install(FILES ${_pkg}/icons/${size}x${size}/${EKIROAM_APP_ID}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()

set(CPACK_PACKAGE_NAME ekiroam)
set(CPACK_PACKAGE_VENDOR "The Ekiroam developers")
set(CPACK_PACKAGE_CONTACT "${EKIROAM_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_VERSION "${EKIROAM_DEB_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "find your way through Japanese railway stations")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "A single-player pixel-art game about finding your way through Japanese railway stations. "
       "Every sign is Japanese and shown through the words you know, so the game doubles as a vocabulary trainer.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_VERSION "${EKIROAM_DEB_VERSION}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${EKIROAM_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(NOT EKIROAM_SANITIZE AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(CPACK_STRIP_FILES ON)
endif()
include(CPack)

# Installs into a scratch DESTDIR, runs the installed game from elsewhere,
# validates the desktop files and builds the .deb.
string(REPLACE ";" " " _sizes "${EKIROAM_ICON_SIZES}")
add_test(NAME Install.Package
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/install_test.sh ${CMAKE_BINARY_DIR} ${EKIROAM_APP_ID} "${_sizes}")
set_tests_properties(Install.Package PROPERTIES TIMEOUT 600 ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
