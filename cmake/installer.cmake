# The Windows installer, VelnariQuorleth-<version>-setup.exe (cpack -G NSIS in
# the Windows build; scripts/build-windows makes it): a player installs without
# administrator rights into %LOCALAPPDATA%\Programs\VelnariQuorleth. The script
# is cmake/NSIS.template.in: CPack's own assumes an administrator (the machine's
# registry and Program Files, a choice of dozens of languages).

# The installed tree: the executable alone, and the operator's launcher.ini
# beside it when the installer is made with one.
#
# What an operator sets when cpack runs (scripts/build-windows passes them):
#   CPACK_OPERATOR_LAUNCHER_INI=FILE   (--launcher-ini) cmake/operator_settings.cmake
#   CPACK_OPERATOR_PUBLISHER=NAME      (--publisher)    cmake/operator_identity.cmake
#   CPACK_OPERATOR_SUPPORT_URL=URL     (--support-url)  cmake/operator_identity.cmake
#   CPACK_OPERATOR_SIGNING_CERTIFICATE=FILE.p12 (--sign) cmake/operator_identity.cmake,
#     with its password in VELNARIQUORLETH_SIGNING_PASSWORD; cmake/sign_program.cmake
#     signs the installed tree, the template the uninstaller and the installer.
install(TARGETS velnariquorleth RUNTIME DESTINATION .)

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
# Never Uninstall.exe: a folder the player shares with another program may hold
# that one's.
set(CPACK_NSIS_UNINSTALL_NAME velnariquorleth-uninstall)
# What the template needs beyond CPack's own variables.
set(CPACK_NSIS_PROGRAM_FILE velnariquorleth${CMAKE_EXECUTABLE_SUFFIX})
# Windows 10 1903, the first that takes the executable's UTF-8 code page.
set(CPACK_NSIS_MINIMUM_WINDOWS_BUILD 18362)
set(CPACK_INSTALL_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/operator_settings.cmake)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/operator_identity.cmake)
# After CPack's strip, which would undo a signature made before.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/sign_program.cmake)
# CPack finds NSIS.template.in here before its own.
set(CPACK_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})
include(CPack)
