# The Debian package: `cpack -G DEB` in the build folder. Its dependencies are
# the libraries the program and its module link (dpkg-shlibdeps) and the fonts
# its texts are drawn in.
set(PACKAGE_MAINTAINER "VelnariQuorleth maintainers <maintainers@velnariquorleth.invalid>"
    CACHE STRING "The Debian package's maintainer")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velnariquorleth)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "launcher of a browser-based online game")
# One text, its lines as they are shown (Debian's limit is 80 columns).
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Shows the game operator's login page in a window painted from the game's\n"
       "artwork. Once the player picks a server, the game opens in a resizable\n"
       "window with a title bar of its own, a tools menu that reloads the page or\n"
       "clears the browser cache, and an icon in the notification area.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Its program is in /usr/games, where that section expects it.
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-wqy-microhei")
include(CPack)
