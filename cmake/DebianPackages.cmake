# Required libraries name the Debian package that provides them when they are missing
# (tools/debian-packages.txt lists them all; `make` installs the missing ones).

# Stops the configure step when ${found} is false: library `what` is missing, and Debian
# package `package` provides it.
function(tithi_require found what package)
  if(NOT ${found})
    message(FATAL_ERROR "${what} not found: install the Debian package ${package} "
                        "(or run make, which installs it)")
  endif()
endfunction()
