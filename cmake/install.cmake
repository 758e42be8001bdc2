# What `cmake --install` puts under the prefix: the program, its browser
# engine module, the desktop entry, icons, AppStream metadata and man page.
install(TARGETS velnariquorleth RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS velnariquorleth-webkit LIBRARY DESTINATION ${MODULE_INSTALL_DIR})

install(FILES data/velnariquorleth.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/net.velnariquorleth.launcher.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 48 128 256)
  install(FILES data/icons/velnariquorleth-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME velnariquorleth.png)
endforeach()

# The man page, with the version and the built-in login page, compressed.
configure_file(data/velnariquorleth.1.in ${CMAKE_BINARY_DIR}/generated/velnariquorleth.1 @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/generated/velnariquorleth.1.gz
                   COMMAND sh -c "gzip -9n <\"$1\" >\"$2\"" sh ${CMAKE_BINARY_DIR}/generated/velnariquorleth.1
                           ${CMAKE_BINARY_DIR}/generated/velnariquorleth.1.gz
                   DEPENDS ${CMAKE_BINARY_DIR}/generated/velnariquorleth.1 VERBATIM)
add_custom_target(man_page ALL DEPENDS ${CMAKE_BINARY_DIR}/generated/velnariquorleth.1.gz)
install(FILES ${CMAKE_BINARY_DIR}/generated/velnariquorleth.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
