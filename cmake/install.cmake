# What `cmake --install` puts under the prefix: the program, its browser
# engine module, the desktop entry, icons, AppStream metadata, the man page,
# and the copyright and changelog Debian asks of every package.
install(TARGETS velnariquorleth RUNTIME DESTINATION ${PROGRAM_INSTALL_DIR})
install(TARGETS velnariquorleth-webkit LIBRARY DESTINATION ${MODULE_INSTALL_DIR})

install(FILES data/velnariquorleth.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/net.velnariquorleth.launcher.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The sizes tools/artwork/generate draws (those below 48 drawn for their size).
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES data/icons/velnariquorleth-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME velnariquorleth.png)
endforeach()

# gzip_file(SOURCE OUTPUT): OUTPUT, made at build time, is SOURCE compressed
# as Debian compresses documents (best, no name or time inside).
function(gzip_file source output)
  add_custom_command(OUTPUT ${output} COMMAND sh -c "gzip -9n <\"$1\" >\"$2\"" sh ${source} ${output}
                     DEPENDS ${source} VERBATIM)
endfunction()

# The man page of a game (section 6), with the version and the built-in login
# page.
set(GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(data/velnariquorleth.6.in ${GENERATED_DIR}/velnariquorleth.6 @ONLY)
gzip_file(${GENERATED_DIR}/velnariquorleth.6 ${GENERATED_DIR}/velnariquorleth.6.gz)
gzip_file(${CMAKE_SOURCE_DIR}/data/changelog ${GENERATED_DIR}/changelog.gz)
add_custom_target(documents ALL DEPENDS ${GENERATED_DIR}/velnariquorleth.6.gz ${GENERATED_DIR}/changelog.gz)
install(FILES ${GENERATED_DIR}/velnariquorleth.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES data/copyright ${GENERATED_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/velnariquorleth)
