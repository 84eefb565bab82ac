# Read by ctest once the tests are listed: the suites that run the program for many frames,
# with their rough length in seconds on two cores, so that `ctest -j` starts them first even
# before it has timed a run of its own (a fresh build folder has no Testing/Temporary/
# CTestCostData.txt; once it has, ctest's own timings take over). A name that is not a test
# of this tree is passed over.
set(_orrery_long_tests
  e2e.Look 70
  render.GoldenFrames 60
  e2e.RecordTest 30
  e2e.BrokenAssetsTest 20
  assets.GeneratedAssets 20
  app.FormTest 20
  e2e.ProgramTest 15
  render.WholeFrame 10)
while(_orrery_long_tests)
  list(POP_FRONT _orrery_long_tests _name _cost)
  set_tests_properties("${_name}" PROPERTIES COST ${_cost})
endwhile()
