# Writes the installed copy of a man page, gzip -9n compressed: a `.so` include is replaced
# by the page it names (so that the installed page stands alone), and the installation's
# own paths (its data and documentation folders) replace the default /usr/local ones in
# the places that name the installation. The search defaults of $XDG_DATA_DIRS stay.
#
# Run as: cmake -DSOURCE=man/PAGE.1 -DSOURCE_DIR=TOP -DDATADIR=FULL_DATADIR
#         -DDOCDIR=FULL_DOCDIR -DOUTPUT=BUILD/man/PAGE.1 -P ManPage.cmake
# Writes OUTPUT.gz.
file(READ ${SOURCE} text)
# `.so man1/PAGE` or `.so man/PAGE`: the page of the source tree's man/ folder.
string(REGEX MATCHALL "(^|\n)\\.so [^\n]+" includes "${text}")
foreach(include IN LISTS includes)
  string(REGEX REPLACE "^\n?\\.so (man1?/)?" "" page "${include}")
  file(READ ${SOURCE_DIR}/man/${page} included)
  string(REGEX REPLACE "\n$" "" included "${included}")
  string(REGEX REPLACE "^\n" "" line "${include}")
  string(REPLACE "${line}" "${included}" text "${text}")
endforeach()
string(REPLACE "\n.I /usr/local/share/tithi/" "\n.I ${DATADIR}/tithi/" text "${text}")
string(REPLACE "\n.I /usr/local/share/doc/tithi/" "\n.I ${DOCDIR}/" text "${text}")
string(REPLACE "\n.IR /usr/local/share/tithi\nfor the default prefix\n"
               "\n.I ${DATADIR}/tithi\nin this installation\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")
execute_process(COMMAND gzip -9nf ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip -9n ${OUTPUT} failed: ${status}")
endif()
