# The Debian package: `cpack -G DEB` in the build folder makes quillet_<version>_<arch>.deb from the
# install rules (desktop/CMakeLists.txt) with the prefix /usr. Its dependencies are read from the
# programs by dpkg-shlibdeps. It holds no data: the user's data folder is made by the programs on
# their first start and is neither touched by an upgrade nor removed with the package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillet)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Quillet developers")
set(CPACK_PACKAGE_CONTACT "${QUILLET_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# dpkg's own naming, quillet_1.0_amd64.deb, rather than CPack's.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUILLET_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${QUILLET_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The live link reads texts from the phone through KDE Connect; everything else works without it.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS kdeconnect)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "card spending book from Korean card issuers' approval texts")
# The synopsis above is the first line; this is the long description after it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Quillet keeps a record of card spending from the approval text messages
Korean card issuers send. QuilletWatch stores every card payment that reaches
the phone's message store, from a phone backup or live from a phone paired
with KDE Connect; QuilletBook lists a date range's spending per payment or
per card and month, with manual entry, correction and a spending chart;
quillet is the command-line companion.
.
The expenses live in ~/.local/share/quillet, which an upgrade or the removal
of the package leaves as it is.")
# Debian ships programs without their debugging information.
set(CPACK_STRIP_FILES ON)
# A build folder's umask must not reach the package: folders 0755, as Debian wants them.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
