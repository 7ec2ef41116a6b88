# 32-bit x86 build on an x86-64 machine (Debian's g++-multilib). The
# arithmetic flags of 32-bit x86 (SSE2 registers, as on x86-64) are the build
# table's flags-x86 (commands/build.txt), which CMakeLists.txt adds.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_FLAGS_INIT "-m32")
set(CMAKE_CXX_FLAGS_INIT "-m32")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-m32")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-m32")
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
