# cmake --install lays out a sysroot for application developers:
#
#   PREFIX/include/            the public headers
#   PREFIX/lib/libc.a          the library
#   PREFIX/lib/libc-NAME.a     its layers (libc-general.a ...), each linked
#                              whole ahead of libc.a when chosen
#   PREFIX/lib/os.ld           the linker script of every program
#   PREFIX/lib/cmake/oslibc/   the CMake package and toolchain file
#   PREFIX/lib/pkgconfig/      oslibc.pc, oslibc-iso.pc and their -c++ modules
#   PREFIX/bin/                hostkernel, oslibc-cc, oslibc-c++, oslibc-gdb
#   PREFIX/share/oslibc/       the gdb command file
include(GNUInstallDirs)

install(DIRECTORY ${OSLIBC_SOURCE_DIR}/libc/include/ DESTINATION include
  FILES_MATCHING PATTERN "*.h")
# The OS's configuration of the compiler's C++ headers (the wrapper puts it
# ahead of them).
install(DIRECTORY ${OSLIBC_SOURCE_DIR}/libc/cxx/include/ DESTINATION lib/oslibc/include
  FILES_MATCHING PATTERN "*.h")
install(TARGETS oslibc ARCHIVE DESTINATION lib)
foreach(layer IN LISTS OSLIBC_LAYERS)
  install(TARGETS oslibc_${layer} ARCHIVE DESTINATION lib)
endforeach()
# Everything is in libc.a; the libraries that build files name beside it
# (-lm, -lpthread, -lrt, -ldl) are empty, so such a link finds them.
# An archive with no members is its signature line alone.
set(empty_archive ${CMAKE_CURRENT_BINARY_DIR}/toolchain/empty.a)
file(WRITE ${empty_archive} "!<arch>\n")
foreach(name m pthread rt dl)
  install(FILES ${empty_archive} DESTINATION lib RENAME lib${name}.a)
endforeach()
# pkg-config's malloc=bump names the layer libc-bump.a: the bump allocator
# is libc.a's own, so that layer is empty.
install(FILES ${empty_archive} DESTINATION lib RENAME libc-bump.a)
install(FILES ${OS_LINKER_SCRIPT} DESTINATION lib)
install(TARGETS hostkernel RUNTIME DESTINATION bin)

# The compiler wrappers compile application code as hosted code with the
# target's flags only (the library keeps its own, os_target.cmake).
function(oslibc_wrapper name language compiler variable extra_flags)
  set(WRAPPER_NAME ${name})
  set(WRAPPER_LANGUAGE ${language})
  set(WRAPPER_COMPILER ${compiler})
  set(WRAPPER_COMPILER_VARIABLE ${variable})
  list(JOIN extra_flags " " WRAPPER_FLAGS)
  list(JOIN OS_APP_PRINTF_BUILTIN_FLAGS " " WRAPPER_PRINTF_FLAGS)
  # -no-pie is gcc's; clang's -static links no position-independent
  # program and would warn about it.
  set(link_flags ${OS_LINK_FLAGS})
  list(REMOVE_ITEM link_flags -no-pie)
  list(JOIN link_flags " " WRAPPER_LINK_FLAGS)
  if(language STREQUAL "C++")
    set(WRAPPER_CXX yes)
    list(JOIN OS_CXX_INCLUDE_DIRS " " WRAPPER_CXX_INCLUDE_DIRS)
  else()
    set(WRAPPER_CXX no)
    set(WRAPPER_CXX_INCLUDE_DIRS "")
  endif()
  configure_file(${OSLIBC_SOURCE_DIR}/toolchain/wrapper.in
    ${CMAKE_CURRENT_BINARY_DIR}/toolchain/${name} @ONLY)
  install(PROGRAMS ${CMAKE_CURRENT_BINARY_DIR}/toolchain/${name} DESTINATION bin)
endfunction()
set(c_flags ${OS_APP_CODEGEN_FLAGS} ${OS_PREDEFINE_FLAGS})
set(cxx_flags ${OS_APP_CODEGEN_FLAGS} ${OS_CXX_CODEGEN_FLAGS} ${OS_PREDEFINE_FLAGS})
oslibc_wrapper(oslibc-cc C ${CMAKE_C_COMPILER} OSLIBC_CC "${c_flags}")
oslibc_wrapper(oslibc-c++ C++ ${CMAKE_CXX_COMPILER} OSLIBC_CXX "${cxx_flags}")

# The debugger launcher and its command file.
install(PROGRAMS ${OSLIBC_SOURCE_DIR}/toolchain/oslibc-gdb DESTINATION bin)
install(FILES ${OSLIBC_SOURCE_DIR}/toolchain/oslibc.gdb DESTINATION share/oslibc)

include(CMakePackageConfigHelpers)
write_basic_package_version_file(
  ${CMAKE_CURRENT_BINARY_DIR}/toolchain/oslibc-config-version.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES
  ${OSLIBC_SOURCE_DIR}/toolchain/oslibc-config.cmake
  ${OSLIBC_SOURCE_DIR}/toolchain/oslibc-toolchain.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/toolchain/oslibc-config-version.cmake
  DESTINATION lib/cmake/oslibc)

# pkg-config's flags are those of oslibc-cc with the compiler the sysroot
# was built with (gcc).
list(JOIN c_flags " " OSLIBC_PC_FLAGS)
list(JOIN OS_APP_PRINTF_BUILTIN_FLAGS " " printf_flags)
string(APPEND OSLIBC_PC_FLAGS " ${printf_flags} -fno-printf-return-value")
list(JOIN OS_LINK_FLAGS " " OSLIBC_PC_LINK_FLAGS)
string(APPEND OSLIBC_PC_LINK_FLAGS " -Wl,-u,__oslibc_linux_guard -Wl,-e,__oslibc_linux_guard")
configure_file(${OSLIBC_SOURCE_DIR}/toolchain/oslibc.pc.in
  ${CMAKE_CURRENT_BINARY_DIR}/toolchain/oslibc.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/toolchain/oslibc.pc DESTINATION lib/pkgconfig)

# oslibc-iso.pc: the same with C's and POSIX's rules (--oslibc-iso), whose
# compilations keep the compiler's knowledge of the printf family.
list(JOIN c_flags " " OSLIBC_ISO_PC_FLAGS)
string(APPEND OSLIBC_ISO_PC_FLAGS " -D__OSLIBC_ISO__=1")
configure_file(${OSLIBC_SOURCE_DIR}/toolchain/oslibc-iso.pc.in
  ${CMAKE_CURRENT_BINARY_DIR}/toolchain/oslibc-iso.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/toolchain/oslibc-iso.pc DESTINATION lib/pkgconfig)

# oslibc-c++.pc and oslibc-iso-c++.pc: the same for C++, with the compiler's
# C++ headers in the order oslibc-c++ gives them.
set(PC_CXX_INCLUDE_FLAGS "")
foreach(dir IN LISTS OS_CXX_INCLUDE_DIRS)
  string(APPEND PC_CXX_INCLUDE_FLAGS " -isystem ${dir}")
endforeach()
string(STRIP "${PC_CXX_INCLUDE_FLAGS}" PC_CXX_INCLUDE_FLAGS)
function(oslibc_cxx_pc c_module rules heap_size malloc layers flags)
  set(PC_C_MODULE ${c_module})
  set(PC_DESCRIPTION_RULES "${rules}")
  set(PC_HEAP_SIZE ${heap_size})
  set(PC_MALLOC ${malloc})
  set(PC_LAYERS "${layers}")
  set(PC_CXX_FLAGS "${flags}")
  configure_file(${OSLIBC_SOURCE_DIR}/toolchain/oslibc-c++.pc.in
    ${CMAKE_CURRENT_BINARY_DIR}/toolchain/${c_module}-c++.pc @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/toolchain/${c_module}-c++.pc DESTINATION lib/pkgconfig)
endfunction()
list(JOIN cxx_flags " " pc_cxx_flags)
oslibc_cxx_pc(oslibc "" 262144 bump ""
  "${pc_cxx_flags} ${printf_flags} -fno-printf-return-value")
oslibc_cxx_pc(oslibc-iso " with C's and POSIX's rules" 67108864 general "\${libdir}/libc-iso.a "
  "${pc_cxx_flags} -D__OSLIBC_ISO__=1")
