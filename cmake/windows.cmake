# The Windows build (cross-built with cmake/mingw-w64.cmake): the system's code
# and the framework on the platform's own API, one executable with the C++
# runtime linked in, so it runs on a Windows with nothing installed; its
# installer (cmake/installer.cmake); and the Windows test programs, which run
# under Wine (scripts/test-windows).
enable_language(RC)
# COM interfaces have no virtual destructor: their objects delete themselves.
list(APPEND WARNINGS -Wno-non-virtual-dtor)

add_compile_definitions(NOMINMAX _WIN32_WINNT=0x0A00)
add_link_options(-static -static-libgcc -static-libstdc++)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

include(cmake/webview2_sdk.cmake)
add_subdirectory(src)
include(cmake/installer.cmake)

if(BUILD_TESTING)
  # GoogleTest from Debian's sources, cross-built with the program.
  set(GOOGLETEST_SOURCES /usr/src/googletest CACHE PATH "GoogleTest's sources")
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${GOOGLETEST_SOURCES} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  include(cmake/resources.cmake)
  read_resource_table()
  enable_testing()
  add_subdirectory(tests/support)
  add_subdirectory(tests/windows)
endif()
