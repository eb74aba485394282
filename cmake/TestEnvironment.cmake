# The environment of every test: empty folders of the build in place of the user's and the
# system's (home, XDG data and configuration folders) and of the installed data folder,
# whatever prefix the build was configured with, so that no test sees the user's files or
# those of an installed tithi. The GoogleTest programs set their own again
# (tests/support/support.h) for a run by hand.
set(TITHI_TEST_HOME ${CMAKE_BINARY_DIR}/tests/clean-environment)
set(TITHI_TEST_ENVIRONMENT "")
foreach(variable IN ITEMS HOME XDG_DATA_HOME XDG_DATA_DIRS XDG_CONFIG_HOME XDG_CONFIG_DIRS
                          TITHI_INSTALLED_DATA_DIR)
  file(MAKE_DIRECTORY ${TITHI_TEST_HOME}/${variable})
  list(APPEND TITHI_TEST_ENVIRONMENT "${variable}=${TITHI_TEST_HOME}/${variable}")
endforeach()
# Gives the tests added so far in the calling folder the clean environment; call it at the
# end of each CMakeLists.txt that adds tests with add_test.
function(tithi_clean_environment)
  get_property(tests DIRECTORY PROPERTY TESTS)
  if(tests)
    set_tests_properties(${tests} PROPERTIES ENVIRONMENT "${TITHI_TEST_ENVIRONMENT}")
  endif()
endfunction()

# Gives the tests gtest_discover_tests finds in program `target` the clean environment. Its
# PROPERTIES option would split the list into separate values, so a file that CTest reads
# after the one listing the tests (${target}_TESTS) sets it on each of them; call this right
# after gtest_discover_tests.
function(tithi_clean_discovered_tests target)
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${target}_environment.cmake)
  file(WRITE ${file}
    "foreach(test IN LISTS ${target}_TESTS)\n"
    "  set_tests_properties(\"\${test}\" PROPERTIES ENVIRONMENT \"${TITHI_TEST_ENVIRONMENT}\")\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()
