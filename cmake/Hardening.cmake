# SPDX-FileCopyrightText: 2026 The Farbo 2 developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Every optimised build (Release, RelWithDebInfo, MinSizeRel) is hardened as Debian builds its
# packages (dpkg-buildflags with hardening=+all): fortified functions, stack protector and
# stack-clash protection, control-flow protection where the processor has it, format checks,
# a position-independent executable, and full RELRO with immediate binding. A Debug build keeps
# plain code for the debugger and the sanitizers (fortification needs optimisation anyway).

include(CheckCXXCompilerFlag)
include(CheckPIESupported)

check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

set(hardening -fstack-protector-strong -Wformat -Werror=format-security
    # A compiler that fortifies by itself (Ubuntu's) would otherwise warn of the redefinition.
    -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)
foreach(flag -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "FARBO2_HAS${flag}" supported)
    check_cxx_compiler_flag(${flag} ${supported})
    if(${supported})
        list(APPEND hardening ${flag})
    endif()
endforeach()

set(optimised $<OR:$<CONFIG:Release>,$<CONFIG:RelWithDebInfo>,$<CONFIG:MinSizeRel>>)
add_compile_options("$<${optimised}:${hardening}>")
add_link_options("$<${optimised}:LINKER:-z,relro,-z,now>")
