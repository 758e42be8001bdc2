# The WebView2 SDK: the NuGet package scripts/bootstrap --windows restores at
# the version tools/webview2-sdk pins, outside the tree. Its headers are a
# system include (with our shim for the one header mingw names in lower
# case); its x64 loader DLL ships beside the program, with its licence.
file(READ ${PROJECT_SOURCE_DIR}/tools/webview2-sdk/webview2-sdk.csproj _webview2_project)
string(REGEX MATCH "Include=\"Microsoft.Web.WebView2\" Version=\"([^\"]+)\"" _ "${_webview2_project}")
set(WEBVIEW2_SDK_VERSION ${CMAKE_MATCH_1})
if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(_webview2_cache $ENV{XDG_CACHE_HOME})
else()
  set(_webview2_cache $ENV{HOME}/.cache)
endif()
set(WEBVIEW2_SDK_DIR ${_webview2_cache}/velnariquorleth/nuget/packages/microsoft.web.webview2/${WEBVIEW2_SDK_VERSION}
    CACHE PATH "The restored WebView2 SDK package")
if(NOT EXISTS ${WEBVIEW2_SDK_DIR}/build/native/include/WebView2.h)
  message(FATAL_ERROR "The WebView2 SDK ${WEBVIEW2_SDK_VERSION} is not in ${WEBVIEW2_SDK_DIR}: run scripts/bootstrap --windows")
endif()
set(WEBVIEW2_LOADER_DLL ${WEBVIEW2_SDK_DIR}/build/native/x64/WebView2Loader.dll)
set(WEBVIEW2_LICENSE ${WEBVIEW2_SDK_DIR}/LICENSE.txt)
add_library(webview2_sdk INTERFACE)
target_include_directories(webview2_sdk SYSTEM INTERFACE ${WEBVIEW2_SDK_DIR}/build/native/include
                           ${PROJECT_SOURCE_DIR}/src/browser/engine/webview2/sdk_shim)
