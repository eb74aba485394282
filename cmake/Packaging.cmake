# What an installation holds beside the programs and their data files, and the Debian
# package of it: `cpack -G DEB` in the build folder (or `make package` from the top) writes
# tithi_<version>_<arch>.deb with the same files under the same prefix.
install(FILES man/tithi.1 man/tithi-ru.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES LICENSE README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tithi)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the tithi developers")
set(CPACK_PACKAGE_CONTACT "the tithi developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "Vaishnava lunar calendar of tithis, naksatras and signs")
set(CPACK_PACKAGE_DESCRIPTION
  "tithi computes, for every lunar month, the local date, weekday and time at which each tithi, naksatra and Moon sign begins and the Sun enters a new sign, and writes them as a report of boxed tables. tithi-ru is the edition with Russian weekdays.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
# The package installs where the programs look for their data: the configured prefix.
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Zone names are read from the system's time-zone database, which no linked library brings.
set(CPACK_DEBIAN_PACKAGE_DEPENDS tzdata)
set(CPACK_STRIP_FILES ON)
include(CPack)
