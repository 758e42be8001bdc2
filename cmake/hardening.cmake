# The hardening Debian builds its packages with (dpkg-buildflags with
# hardening=+all): a stack protector, checked format strings, fortified libc
# calls, position-independent programs, and relocations resolved at load time
# into a read-only table (full RELRO, bind-now). Sanitizer and fuzz builds
# leave the fortified calls out: their own checks see more without them. The
# flags are for ELF and glibc: a Windows build chooses its own.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  return()
endif()

include(CheckPIESupported)
check_pie_supported(LANGUAGES C CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:-fstack-protector-strong;-Wformat;-Werror=format-security>")
if(NOT SANITIZE AND NOT FUZZ)
  # Fortified calls need an optimised build.
  add_compile_definitions("$<$<AND:$<COMPILE_LANGUAGE:C,CXX>,$<NOT:$<CONFIG:Debug>>>:_FORTIFY_SOURCE=2>")
endif()
add_link_options(LINKER:-z,relro LINKER:-z,now)
