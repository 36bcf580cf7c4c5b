# cpack -G DEB and cpack -G TGZ from a configured and built tree. The .deb's dependencies
# are computed by dpkg-shlibdeps from the binaries; it is checked with lintian by the
# Package test (tests/dist).
set(KEYHAVEN_MAINTAINER "The Keyhaven developers <developers@keyhaven.org>")
set(KEYHAVEN_HOMEPAGE "https://keyhaven.org")
set(KEYHAVEN_PACKAGE_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/keyhaven)

# Debian's form of the licence, which lintian looks for as share/doc/<package>/copyright:
# the text of LICENSE under a machine-readable header, so that the text lives in one file.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE KEYHAVEN_LICENCE)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" KEYHAVEN_COPYRIGHT_LINE "${KEYHAVEN_LICENCE}")
set(KEYHAVEN_LICENCE_HOLDER "${CMAKE_MATCH_1}")
string(FIND "${KEYHAVEN_LICENCE}" "Permission is hereby granted" KEYHAVEN_GRANT_START)
string(SUBSTRING "${KEYHAVEN_LICENCE}" ${KEYHAVEN_GRANT_START} -1 KEYHAVEN_GRANT)
string(STRIP "${KEYHAVEN_GRANT}" KEYHAVEN_GRANT)
string(REPLACE "\n\n" "\n.\n" KEYHAVEN_GRANT "${KEYHAVEN_GRANT}")
string(REPLACE "\n" "\n " KEYHAVEN_GRANT "${KEYHAVEN_GRANT}")
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/copyright CONTENT
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Keyhaven
Source: ${KEYHAVEN_HOMEPAGE}

Files: *
Copyright: ${KEYHAVEN_LICENCE_HOLDER}
License: Expat
 ${KEYHAVEN_GRANT}
" @ONLY)

# The changelog of a native package, gzipped as Debian wants.
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/changelog.gz
  COMMAND ${KEYHAVEN_GZIP} -9 -n -c ${PROJECT_SOURCE_DIR}/packaging/changelog > ${PROJECT_BINARY_DIR}/changelog.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(keyhaven_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/copyright ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${KEYHAVEN_PACKAGE_DOC_DIR})

set(CPACK_GENERATOR "DEB;TGZ")
set(CPACK_PACKAGE_NAME keyhaven)
set(CPACK_PACKAGE_VENDOR "The Keyhaven developers")
set(CPACK_PACKAGE_CONTACT "${KEYHAVEN_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${KEYHAVEN_HOMEPAGE}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "password vault for the desktop")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads its platform plugins at run time, where dpkg-shlibdeps cannot see them;
# without the X11 one the window cannot open.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
# The theme's typefaces; without them the texts fall back to other fonts.
# bash-completion loads the completion installed for keyhaven-vault.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-core, fonts-noto-cjk, bash-completion")
# Below the synopsis, which CPack takes from CPACK_PACKAGE_DESCRIPTION_SUMMARY.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Keyhaven keeps a list of entries (site, login, password and the time of
the last change) in one encrypted file, opened with a master passphrase,
and shows them in a table edited in place. Keys come from
PBKDF2-HMAC-SHA256 with 120000 iterations; the entries are encrypted with
AES-256 and the whole file is authenticated before anything is decrypted.
Every save keeps the vault before it, so that one save can be undone.
.
The package also holds keyhaven-vault, which verifies, exports, imports
and edits a vault from the command line, for scripts and backups.")

include(CPack)
