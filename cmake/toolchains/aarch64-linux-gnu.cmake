# Cross build for 64-bit ARM Linux with Debian's aarch64-linux-gnu compilers, against the arm64 sysroot of
# tools/arm64-sysroot.sh; programs built here (the tests among them) run under qemu's user-mode emulator.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(BRISKO_ARM64_SYSROOT "${CMAKE_CURRENT_LIST_DIR}/../../build/arm64-sysroot" CACHE PATH "arm64 sysroot")
get_filename_component(BRISKO_ARM64_SYSROOT "${BRISKO_ARM64_SYSROOT}" ABSOLUTE)
if(NOT EXISTS "${BRISKO_ARM64_SYSROOT}/usr/include/stdio.h")
  message(FATAL_ERROR "No arm64 sysroot in ${BRISKO_ARM64_SYSROOT}: run tools/install-deps.sh --arm64")
endif()

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_SYSROOT "${BRISKO_ARM64_SYSROOT}")
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# Libraries and headers from the sysroot only; build tools (glslangValidator, python3) from the host.
set(CMAKE_FIND_ROOT_PATH "${BRISKO_ARM64_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(ENV{PKG_CONFIG_DIR} "")
set(ENV{PKG_CONFIG_LIBDIR}
    "${BRISKO_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${BRISKO_ARM64_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${BRISKO_ARM64_SYSROOT}")

# ctest and test discovery run every test program through the emulator, which loads the arm64 libraries
# from the sysroot. Programs the tests start themselves go through the kernel's binfmt handler for arm64
# (tools/install-deps.sh --arm64), which reads the same sysroot from QEMU_LD_PREFIX.
find_program(BRISKO_QEMU_AARCH64 qemu-aarch64-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${BRISKO_QEMU_AARCH64};-L;${BRISKO_ARM64_SYSROOT}")
