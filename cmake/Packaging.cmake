# What an installation holds beside the programs and their data files, and the Debian
# package of it: `cpack -G DEB` in the build folder (or `make package` from the top) writes
# tithi_<version>_<arch>.deb with the same files under the same prefix.
# The maintainer of the package, and the contact of its copyright file.
set(TITHI_MAINTAINER "tithi developers <tithi-developers@users.noreply.invalid>")

# The man pages as installed: standing alone, naming this installation's folders, and
# compressed with gzip -9n (cmake/ManPage.cmake).
set(TITHI_MAN_PAGES)
foreach(page IN ITEMS tithi tithi-ru)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/man/${page}.1.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR}/man/${page}.1
      -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DDATADIR=${CMAKE_INSTALL_FULL_DATADIR}
      -DDOCDIR=${CMAKE_INSTALL_FULL_DOCDIR} -DOUTPUT=${CMAKE_BINARY_DIR}/man/${page}.1
      -P ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake
    DEPENDS ${CMAKE_SOURCE_DIR}/man/${page}.1 ${CMAKE_SOURCE_DIR}/man/tithi.1
      ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake
    COMMENT "Man page ${page}(1)")
  list(APPEND TITHI_MAN_PAGES ${CMAKE_BINARY_DIR}/man/${page}.1.gz)
endforeach()
add_custom_target(man_pages ALL DEPENDS ${TITHI_MAN_PAGES})
install(FILES ${TITHI_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The Debian changelog of this native package (cmake/changelog), gzip -9n compressed, and
# the copyright file in the machine-readable format, made from LICENSE.
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/doc/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
  COMMAND sh -c "gzip -9n -c '${CMAKE_SOURCE_DIR}/cmake/changelog' >'${CMAKE_BINARY_DIR}/doc/changelog.gz'"
  DEPENDS ${CMAKE_SOURCE_DIR}/cmake/changelog
  COMMENT "Debian changelog")
add_custom_target(changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/doc/changelog.gz)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE)
file(STRINGS ${CMAKE_SOURCE_DIR}/LICENSE license_lines)
set(copyright_holder)
set(license_text)
foreach(line IN LISTS license_lines)
  if(line MATCHES "^Copyright \\(C\\) (.*)$")
    set(copyright_holder ${CMAKE_MATCH_1})
  elseif(NOT line MATCHES "^MIT License$")
    if(line STREQUAL "")
      string(APPEND license_text " .\n")
    else()
      string(APPEND license_text " ${line}\n")
    endif()
  endif()
endforeach()
string(REGEX REPLACE "^ \\.\n" "" license_text "${license_text}")
string(REGEX REPLACE "^ \\.\n" "" license_text "${license_text}")
string(REGEX REPLACE "( \\.\n)+$" "" license_text "${license_text}")
file(WRITE ${CMAKE_BINARY_DIR}/doc/copyright
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
  "Upstream-Name: tithi\n"
  "Upstream-Contact: ${TITHI_MAINTAINER}\n"
  "Comment: The source is under the Expat licence below. The programs link libgeonames\n"
  " (GPL-3): the binaries of this package are therefore distributed under the GNU General\n"
  " Public License version 3, found in /usr/share/common-licenses/GPL-3. The gazetteer\n"
  " data of libgeonames is the work of GeoNames (https://www.geonames.org/), under the\n"
  " Creative Commons Attribution 4.0 International licence (CC-BY 4.0).\n"
  "\n"
  "Files: *\n"
  "Copyright: ${copyright_holder}\n"
  "License: Expat\n"
  "${license_text}")
install(FILES LICENSE README.md ${CMAKE_BINARY_DIR}/doc/copyright
  ${CMAKE_BINARY_DIR}/doc/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tithi)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the tithi developers")
set(CPACK_PACKAGE_CONTACT "${TITHI_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TITHI_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "Vaishnava lunar calendar of tithis, naksatras and signs")
# The long description in lines of at most 79 characters (with the leading blank).
set(CPACK_PACKAGE_DESCRIPTION
  "tithi gives the Ekadasi fast days and the times to break each fast (the\n"
  "parana) at the user's place: the next fast in one line, a printable month\n"
  "grid or a calendar file. It computes, for every lunar month, the local date,\n"
  "weekday and time at which each tithi, naksatra and Moon sign begins and the\n"
  "Sun enters a new sign, and writes them as a report of boxed tables. tithi-ru\n"
  "is the edition with Russian weekdays.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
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
