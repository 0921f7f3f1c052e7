# SPDX-FileCopyrightText: 2026 The Farbo 2 developers
# SPDX-License-Identifier: GPL-3.0-or-later

# A Debian package of everything `cmake --install` puts in place: run `cpack -G DEB` in the build
# directory; `apt-get install ./farbo2_*.deb` then brings in what it needs.

set(CPACK_PACKAGE_NAME farbo2)
set(CPACK_PACKAGE_VENDOR "The Farbo 2 developers")
# The project's address on GitHub, where its home page and issues are (CPack takes the home page
# from project()).
set(CPACK_PACKAGE_CONTACT "The Farbo 2 developers <farbo2@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "light effect that lets the screen drift through colours")
# Lines as they stand in the control file, where Debian wants at most 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
"Farbo 2 fills the screen with one colour that changes on every tick of a
timer: red, green and blue each rise and fall at their own pace, set in a
small settings window, so that the screen drifts slowly through mixed colours
until a click ends the program. While it runs, the screen is not blanked.
It serves as a mood light or as a soft light source.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSES/GPL-3.0-or-later.txt)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # farbo2_<version>_<architecture>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON) # the libraries, as dpkg-shlibdeps finds them
# What no library link shows: Qt's X11 platform plugin, and the font that stands in for
# "MS Sans Serif"; on Wayland, Qt's Wayland plugin.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
# Built on Qt's private headers (src/platform/wayland), the program works with the very Qt
# release it was built against only. Debian's Qt core library states that release as a virtual
# package, qt6-base-private-abi, which dpkg-shlibdeps does not add for the native interfaces used
# here. (Before Qt 6.8 Debian had qt6-base-abi instead, and its symbol files make dpkg-shlibdeps
# add that one by itself.)
get_property(private_abi GLOBAL PROPERTY FARBO2_USES_QT_PRIVATE_ABI)
if(private_abi)
    get_target_property(qt_core Qt6::Core IMPORTED_LOCATION_RELEASE)
    if(NOT qt_core)
        get_target_property(qt_core Qt6::Core LOCATION)
    endif()
    file(REAL_PATH ${qt_core} qt_core)
    execute_process(COMMAND dpkg-query --search ${qt_core} OUTPUT_VARIABLE owner
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    string(REGEX REPLACE ":.*" "" owner "${owner}")
    if(owner)
        execute_process(COMMAND dpkg-query --show --showformat=\${Provides} ${owner}
                        OUTPUT_VARIABLE provides ERROR_QUIET)
        string(REGEX MATCH "qt6-base-private-abi \\(= [^)]+\\)" abi "${provides}")
    endif()
    if(abi)
        string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", ${abi}")
    endif()
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
