# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix:
# the flavour with POSIX threads, so std::thread and std::mutex work). Used by the
# preset windows-mingw (CMakePresets.json) and `make windows-check`.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MQ_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MQ_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MQ_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${MQ_MINGW_PREFIX}-windres)

# Headers and libraries of the target only, never the build machine's.
set(CMAKE_FIND_ROOT_PATH /usr/${MQ_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# ctest runs the Windows programs under wine (Debian's wine64). WINEPREFIX and
# WINEDEBUG come from the caller's environment (`make windows-check` sets both).
find_program(MQ_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(MQ_WINE64 NAMES wine64 wine)
if(MQ_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${MQ_WINE64})
endif()
