# Read by ctest (see CMakeLists.txt): one ctest entry per test suite of a test program,
# "folder.Suite", running the suite's tests in one process. Set before the include:
#   ORRERY_SUITES_PROGRAM  the test program
#   ORRERY_SUITES_PREFIX   the folder's name, the entries' prefix
# A process per suite rather than per test: each GL test program's start (the libraries, a
# GL context, its shaders compiled by the rasteriser) costs more than most of its tests.
# The list of suites is asked of the program once after each build of it and kept beside it.
set(_program "${ORRERY_SUITES_PROGRAM}")
set(_list "${_program}.suites")
if(NOT EXISTS "${_program}")
  # An entry that fails and says why: the program was not built.
  add_test("${ORRERY_SUITES_PREFIX}.NOT_BUILT" "${_program}")
  return()
endif()
if(NOT EXISTS "${_list}" OR "${_program}" IS_NEWER_THAN "${_list}")
  execute_process(COMMAND "${_program}" --gtest_list_tests
                  OUTPUT_VARIABLE _output RESULT_VARIABLE _status TIMEOUT 60)
  if(NOT _status EQUAL 0)
    add_test("${ORRERY_SUITES_PREFIX}.CANNOT_LIST_TESTS" "${_program}" --gtest_list_tests)
    return()
  endif()
  # Suite lines stand at the start of a line and end with a dot, perhaps followed by a
  # comment ("Sizes/FrameGoalTable.  # TypeParam = ..."); the tests' lines are indented.
  string(REPLACE "\n" ";" _lines "${_output}")
  set(_suites "")
  foreach(_line IN LISTS _lines)
    if(_line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
      list(APPEND _suites "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  string(REPLACE ";" "\n" _text "${_suites}")
  file(WRITE "${_list}" "${_text}\n")
endif()
file(STRINGS "${_list}" _suites)
foreach(_suite IN LISTS _suites)
  set(_name "${ORRERY_SUITES_PREFIX}.${_suite}")
  add_test("${_name}" "${_program}" "--gtest_filter=${_suite}.*")
  # An entry whose tests were all skipped (no test data, no Xvfb) shows as skipped.
  set_tests_properties("${_name}" PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 900
                       SKIP_REGULAR_EXPRESSION "\\[  PASSED  \\] 0 tests")
endforeach()
