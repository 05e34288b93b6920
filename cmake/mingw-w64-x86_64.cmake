# Cross build for 64-bit Windows with Debian's MinGW-w64 (package g++-mingw-w64-x86-64):
# cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ZZE_MINGW x86_64-w64-mingw32)
# The posix flavour, for std::this_thread in the write lock.
set(CMAKE_C_COMPILER ${ZZE_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZZE_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${ZZE_MINGW}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${ZZE_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# One program file, without the compiler's runtime DLLs beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
