# cmake --install: the programs, the catalog and the installed marker together in
# lib/keyhaven (the program finds its files beside its own executable), linked from bin,
# plus what desktops look for: the desktop entry, the icon and the AppStream metadata,
# all named by the program's id, and the shell completions. The manual pages install
# from doc/, the licence and the changelog from KeyhavenPackage.cmake.

# Not CMAKE_INSTALL_LIBDIR: that is multiarch on Debian, and this folder holds
# programs, not libraries.
set(KEYHAVEN_INSTALL_PROGRAM_DIR lib/keyhaven)

install(TARGETS keyhaven keyhaven-vault RUNTIME DESTINATION ${KEYHAVEN_INSTALL_PROGRAM_DIR})
install(FILES resources/languages.json DESTINATION ${KEYHAVEN_INSTALL_PROGRAM_DIR})
# The marker that tells the program it is installed, so that no vault starts beside it
# (InstalledMarkerFileName in src/core/DataFolder.h); the build tree has none.
install(FILES resources/keyhaven-installed DESTINATION ${KEYHAVEN_INSTALL_PROGRAM_DIR})
install(FILES resources/${KEYHAVEN_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES resources/${KEYHAVEN_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES resources/${KEYHAVEN_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Relative links, so that the installed tree can be moved or packaged (DESTDIR) whole.
file(RELATIVE_PATH KEYHAVEN_LINK_TARGET_DIR /${CMAKE_INSTALL_BINDIR} /${KEYHAVEN_INSTALL_PROGRAM_DIR})
install(CODE "
  set(binDir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(MAKE_DIRECTORY \"\${binDir}\")
  foreach(program keyhaven keyhaven-vault)
    message(STATUS \"Installing: \${binDir}/\${program}\")
    file(CREATE_LINK \"${KEYHAVEN_LINK_TARGET_DIR}/\${program}\" \"\${binDir}/\${program}\" SYMBOLIC)
    # Named in install_manifest.txt, as installed files are, for an uninstall by its list.
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${binDir}/\${program}\")
  endforeach()
")

# Completion of keyhaven-vault's commands and options, where each shell looks for it.
install(FILES completions/keyhaven-vault.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
  RENAME keyhaven-vault)
install(FILES completions/_keyhaven-vault DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
install(FILES completions/keyhaven-vault.fish DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)
