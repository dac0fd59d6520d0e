# Cross-compiling for 64-bit Windows with Debian's mingw-w64 toolchain (its
# POSIX thread model, which std::thread and std::mutex need). The libraries
# built for Windows by scripts/windows/build-deps live under
# TARVENNA_WINDOWS_PREFIX; programs run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw}-windres)

set(TARVENNA_WINDOWS_PREFIX "$ENV{TARVENNA_WINDOWS_PREFIX}" CACHE PATH
    "Where the Windows builds of the dependencies are installed")
set(CMAKE_FIND_ROOT_PATH /usr/${mingw} ${TARVENNA_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One file per program: no DLL of the compiler's beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# A release build ships without its symbols.
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")

# CTest and gtest_discover_tests run the programs under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/windows/wine-run)
