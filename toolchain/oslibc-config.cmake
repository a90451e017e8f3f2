# find_package(oslibc): the installed sysroot of the OS's C library.
#
#   oslibc::c            the library (libc.a and its headers)
#   oslibc::hostkernel   the stand-in kernel that runs programs on Linux
#   oslibc::iso          C's and POSIX's rules for a program that links it
#                        (--oslibc-iso when compiling and linking it)
#   OSLIBC_PREFIX, OSLIBC_INCLUDE_DIR, OSLIBC_LIBRARY, OSLIBC_LINKER_SCRIPT,
#   OSLIBC_HOSTKERNEL, OSLIBC_TOOLCHAIN_FILE
#
# Programs for the OS are built with the toolchain file beside this one
# (CMAKE_TOOLCHAIN_FILE), which links every executable with the library and
# takes the link-time choices OSLIBC_HEAP_SIZE and OSLIBC_MALLOC for all of
# them.  For one program:
#   oslibc_link_choices(TARGET [HEAP SIZE] [MALLOC bump|general])
get_filename_component(OSLIBC_PREFIX "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
set(OSLIBC_INCLUDE_DIR ${OSLIBC_PREFIX}/include)
set(OSLIBC_LIBRARY ${OSLIBC_PREFIX}/lib/libc.a)
set(OSLIBC_LINKER_SCRIPT ${OSLIBC_PREFIX}/lib/os.ld)
set(OSLIBC_HOSTKERNEL ${OSLIBC_PREFIX}/bin/hostkernel)
set(OSLIBC_TOOLCHAIN_FILE ${CMAKE_CURRENT_LIST_DIR}/oslibc-toolchain.cmake)

if(NOT TARGET oslibc::c)
  add_library(oslibc::c STATIC IMPORTED)
  set_target_properties(oslibc::c PROPERTIES
    IMPORTED_LOCATION ${OSLIBC_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${OSLIBC_INCLUDE_DIR})
endif()
if(NOT TARGET oslibc::hostkernel)
  add_executable(oslibc::hostkernel IMPORTED)
  set_target_properties(oslibc::hostkernel PROPERTIES IMPORTED_LOCATION ${OSLIBC_HOSTKERNEL})
endif()
if(NOT TARGET oslibc::iso)
  add_library(oslibc::iso INTERFACE IMPORTED)
  set_target_properties(oslibc::iso PROPERTIES
    INTERFACE_COMPILE_OPTIONS --oslibc-iso
    INTERFACE_LINK_OPTIONS --oslibc-iso)
endif()
# The wrappers' link-time options for one program (SIZE in bytes, or with
# a K, M or G suffix).
function(oslibc_link_choices target)
  cmake_parse_arguments(C "" "HEAP;MALLOC" "" ${ARGN})
  if(C_HEAP)
    target_link_options(${target} PRIVATE --oslibc-heap=${C_HEAP})
  endif()
  if(C_MALLOC)
    target_link_options(${target} PRIVATE --oslibc-malloc=${C_MALLOC})
  endif()
endfunction()
set(oslibc_FOUND TRUE)
