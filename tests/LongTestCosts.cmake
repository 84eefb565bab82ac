# Read by ctest once the tests are listed: the tests that run the program for many frames,
# with their rough length in seconds on two cores, so that `ctest -j` starts them first even
# before it has timed a run of its own (a fresh build folder has no Testing/Temporary/
# CTestCostData.txt; once it has, ctest's own timings take over). A name that is not a test
# of this tree is passed over.
set(_orrery_long_tests
  render.GoldenFrames.AlongTheTourMatchTheReferences 60
  e2e.Look.WhatGlowsWhereAndTheSunAtRestIsRound 110
  e2e.BrokenAssetsTest.EveryFileMissingEmptyTruncatedOrCorrupted 20
  e2e.StartFrame.ShowsWhatARunFromTheStartShows 18
  assets.GeneratedAssets.TwoRunsWriteTheSameBytes 15
  e2e.KeysTest.PausedTourHoldsStepsSeeksAndSavesNewFiles 11
  e2e.RecordTest.VideoReadsBackInStepAndEachFrameIsTheProgramsFrame 12
  e2e.RecordTest.PictureAtASizeIsWhatAScreenOfThatSizeShows 11)
while(_orrery_long_tests)
  list(POP_FRONT _orrery_long_tests _name _cost)
  set_tests_properties("${_name}" PROPERTIES COST ${_cost})
endwhile()
