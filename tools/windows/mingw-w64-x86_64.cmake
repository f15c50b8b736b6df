# SPDX-License-Identifier: MIT
# Cross compilation for 64-bit Windows with Debian's MinGW-w64 (the POSIX thread model,
# which std::thread and GoogleTest need). Programs run here under wine when it is installed.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VELMORO_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VELMORO_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VELMORO_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${VELMORO_MINGW}-windres)

# VELMORO_WINDOWS_DEPS: prefixes holding libraries built for Windows (SQLite, GoogleTest, Qt).
set(CMAKE_FIND_ROOT_PATH /usr/${VELMORO_MINGW} ${VELMORO_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# VELMORO_MINGW_SHARED_RUNTIME: link MinGW's runtime (libstdc++, libgcc, winpthread) as
# DLLs, as Qt's own DLLs do. Otherwise one executable that needs no MinGW DLL beside it.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VELMORO_MINGW_SHARED_RUNTIME VELMORO_WINDOWS_DEPS)
if(NOT VELMORO_MINGW_SHARED_RUNTIME)
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
endif()

find_program(VELMORO_WINE wine)
if(VELMORO_WINE AND VELMORO_WINEPREFIX)
  # A wine prefix of the build's own, quiet.
  set(CMAKE_CROSSCOMPILING_EMULATOR env WINEPREFIX=${VELMORO_WINEPREFIX} WINEDEBUG=-all
                                    ${VELMORO_WINE})
elseif(VELMORO_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR env WINEDEBUG=-all ${VELMORO_WINE})
endif()
