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
set(CPACK_PACKAGE_DESCRIPTION
    "Shows the game operator's login page in a window painted from the game's artwork, and the game in a "
    "resizable window of its own once the player picks a server.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-wqy-microhei")
include(CPack)
