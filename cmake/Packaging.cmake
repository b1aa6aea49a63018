# The Debian package, built with `cpack -G DEB` (scripts/package).
# Included before GNUInstallDirs, so that the documentation directory can
# take the package's name as Debian has it.

# FORCE only over an empty value: a build directory configured when Qt's
# package files came first holds one, and it would name share/doc/Zodizede.
if(NOT CMAKE_INSTALL_DOCDIR)
  set(CMAKE_INSTALL_DOCDIR "share/doc/zodizede" CACHE PATH "Documentation (manual) directory" FORCE)
endif()
include(GNUInstallDirs)

set(ZODIZEDE_PACKAGE_MAINTAINER "Zodizede developers" CACHE STRING
    "Maintainer field of the Debian package: name <address>")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zodizede)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "check CDs, DVDs, USB sticks and memory cards for readability")
set(CPACK_PACKAGE_DESCRIPTION
    "Zodizede reads every file of a volume from its first byte to its last and
reports the files that cannot be read, so that a failing disc, stick or
memory card is found before its files are needed. Nothing is written to the
medium. The window shows the progress live; the command-line tool
zodizede-check runs the same check in scripts, with exit statuses and a JSON
report. Each check writes a plain-text log of the files that failed.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZODIZEDE_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Dependencies from the libraries the programs really link (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own texts (standard buttons) in the user's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # zodizede_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
# The programs carry the manual's full path (the home-page address), so the
# package installs where the build was configured for: scripts/package
# configures /usr.
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})

include(CPack)
