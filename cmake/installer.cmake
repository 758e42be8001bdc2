# The Windows installer, VelnariQuorleth-<version>-setup.exe (cpack -G NSIS in
# the Windows build; scripts/build-windows makes it): a player installs without
# administrator rights into %LOCALAPPDATA%\Programs\VelnariQuorleth. The script
# is cmake/NSIS.template.in: CPack's own assumes an administrator (the machine's
# registry and Program Files, a choice of dozens of languages).

# The installed tree: the executable, WebView2's loader and its licence, and the operator's launcher.ini
# beside it when the installer is made with one: cpack -D
# CPACK_OPERATOR_LAUNCHER_INI=FILE (scripts/build-windows --launcher-ini FILE),
# which cmake/operator_settings.cmake checks and installs.
install(TARGETS velnariquorleth RUNTIME DESTINATION .)
# WebView2's loader beside the program, as the program looks for it, with its
# licence (neither is stripped); the runtime is the player's.
install(FILES ${WEBVIEW2_LOADER_DLL} DESTINATION .)
install(FILES ${WEBVIEW2_LICENSE} DESTINATION . RENAME WebView2-LICENSE.txt)

set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGE_NAME VelnariQuorleth)
set(CPACK_PACKAGE_VENDOR VelnariQuorleth)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_FILE_NAME "VelnariQuorleth-${PROJECT_VERSION}-setup")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
# Where cpack puts it (the tests install it).
set(WINDOWS_INSTALLER ${CPACK_PACKAGE_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.exe)
set(CPACK_PACKAGE_INSTALL_DIRECTORY VelnariQuorleth)
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/res/128.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/res/128.ico)
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
# As the Debian package: the symbols are two fifths of the executable.
set(CPACK_STRIP_FILES ON)
set(CPACK_NSIS_UNINSTALL_NAME Uninstall)
# What the template needs beyond CPack's own variables.
set(CPACK_NSIS_PROGRAM_FILE velnariquorleth${CMAKE_EXECUTABLE_SUFFIX})
# Windows 10 1903, the first that takes the executable's UTF-8 code page.
set(CPACK_NSIS_MINIMUM_WINDOWS_BUILD 18362)
set(CPACK_INSTALL_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/operator_settings.cmake)
# CPack finds NSIS.template.in here before its own.
set(CPACK_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})
include(CPack)
