# CMake toolchain file for programs for the OS:
#
#   cmake -DCMAKE_TOOLCHAIN_FILE=PREFIX/lib/cmake/oslibc/oslibc-toolchain.cmake ...
#
# Compiles and links through the sysroot's compiler wrappers, finds
# libraries and packages only in the sysroot, and runs the project's own
# tests (add_test with a target as its command) under the sysroot's
# hostkernel.
#
# Link-time choices for every program of the project:
#   -DOSLIBC_HEAP_SIZE=SIZE        the allocator's arena (bytes, or with a K,
#                                  M or G suffix; 262144 unless given)
#   -DOSLIBC_MALLOC=bump|general   the allocator (bump unless given)
#   -DOSLIBC_ISO=ON                C's and POSIX's rules (--oslibc-iso), at
#                                  compile and link time: the iso layer, the
#                                  general allocator and a 64 MiB arena
#                                  unless the two above say otherwise
# and for one program, the wrappers' options themselves:
#   target_link_options(prog PRIVATE --oslibc-heap=64M --oslibc-malloc=general)
get_filename_component(OSLIBC_PREFIX "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)

set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# The compilers are the sysroot's wrappers.  A compiler named on the command
# line (-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) is the one
# they run: a small script in the build tree calls the wrapper with
# OSLIBC_CC or OSLIBC_CXX set to it.  A compiler already named oslibc-cc or
# oslibc-c++ (a reconfiguration, CMake's own test projects) stays as it is.
function(oslibc_compiler lang wrapper variable)
  set(given "${CMAKE_${lang}_COMPILER}")
  get_filename_component(given_name "${given}" NAME)
  if(given_name STREQUAL wrapper)
    return()
  endif()
  if(given STREQUAL "")
    set(CMAKE_${lang}_COMPILER ${OSLIBC_PREFIX}/bin/${wrapper} PARENT_SCOPE)
    return()
  endif()
  set(script ${CMAKE_BINARY_DIR}/oslibc-compilers/${wrapper})
  file(WRITE ${script}
    "#!/bin/sh\n${variable}='${given}' exec '${OSLIBC_PREFIX}/bin/${wrapper}' \"$@\"\n")
  file(CHMOD ${script} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(CMAKE_${lang}_COMPILER ${script} PARENT_SCOPE)
endfunction()
oslibc_compiler(C oslibc-cc OSLIBC_CC)
oslibc_compiler(CXX oslibc-c++ OSLIBC_CXX)
set(CMAKE_CROSSCOMPILING_EMULATOR ${OSLIBC_PREFIX}/bin/hostkernel)

set(CMAKE_FIND_ROOT_PATH ${OSLIBC_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The choices reach the wrappers as their options, at link time only; the
# projects CMake configures to try the compiler see them too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES OSLIBC_HEAP_SIZE OSLIBC_MALLOC)
set(oslibc_choices)
if(OSLIBC_HEAP_SIZE)
  string(APPEND oslibc_choices " --oslibc-heap=${OSLIBC_HEAP_SIZE}")
endif()
if(OSLIBC_MALLOC)
  string(APPEND oslibc_choices " --oslibc-malloc=${OSLIBC_MALLOC}")
endif()
set(CMAKE_EXE_LINKER_FLAGS_INIT "${oslibc_choices}")

# --oslibc-iso reaches every compilation and link.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES OSLIBC_ISO)
if(OSLIBC_ISO)
  string(APPEND CMAKE_C_FLAGS_INIT " --oslibc-iso")
  string(APPEND CMAKE_CXX_FLAGS_INIT " --oslibc-iso")
endif()
