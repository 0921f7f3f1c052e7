# SPDX-FileCopyrightText: 2026 The Farbo 2 developers
# SPDX-License-Identifier: GPL-3.0-or-later

# farbo2_wayland_protocols(TARGET protocol-path...): a static library of the client code that
# wayland-scanner generates for the given protocols of wayland-protocols (e.g.
# stable/viewporter/viewporter.xml), with "<name>-client-protocol.h" on its include path.
find_package(PkgConfig REQUIRED)
pkg_check_modules(WAYLAND_CLIENT REQUIRED IMPORTED_TARGET wayland-client)
pkg_get_variable(WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
pkg_get_variable(WAYLAND_SCANNER wayland-scanner wayland_scanner)
if(NOT WAYLAND_PROTOCOLS_DIR OR NOT WAYLAND_SCANNER)
    message(FATAL_ERROR "wayland-protocols or wayland-scanner is missing: run scripts/setup build")
endif()

function(farbo2_wayland_protocols target)
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target})
    file(MAKE_DIRECTORY ${dir})
    set(sources)
    foreach(protocol ${ARGN})
        set(xml ${WAYLAND_PROTOCOLS_DIR}/${protocol})
        get_filename_component(name ${protocol} NAME_WE)
        add_custom_command(
            OUTPUT ${dir}/${name}-client-protocol.h ${dir}/${name}-protocol.c
            COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${dir}/${name}-client-protocol.h
            COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${dir}/${name}-protocol.c
            DEPENDS ${xml}
            COMMENT "Generating the client code of ${name}")
        list(APPEND sources ${dir}/${name}-client-protocol.h ${dir}/${name}-protocol.c)
    endforeach()
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${dir})
    target_link_libraries(${target} PUBLIC PkgConfig::WAYLAND_CLIENT)
    # Generated C: none of Qt's code generators, and not the project's C++ warning set.
    set_target_properties(${target} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    set_property(TARGET ${target} PROPERTY COMPILE_OPTIONS -w)
endfunction()
