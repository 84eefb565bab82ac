// The benchmark's figures from a list of frame times.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/BenchmarkReport.h"
#include "tests/support/TestSupport.h"

namespace {

// Checks the statistics that ComputeFrameStats draws from a list of frame times, and the text and
// JSON written from them. The table compares count, median, 95th percentile and maximum; the last
// test sends one short list through both writers and compares their output character by character.
struct TStatsCase {
  const char* Name;
  std::vector<double> Times;
  double Median, P95, Max;
};

class FrameStatsTable : public ::testing::TestWithParam<TStatsCase> {};

TEST_P(FrameStatsTable, Computes) {
  const TStatsCase& C = GetParam();
  const TFrameStats S = ComputeFrameStats(C.Times);
  EXPECT_EQ(S.Frames, C.Times.size());
  EXPECT_DOUBLE_EQ(S.MedianMs, C.Median);
  EXPECT_DOUBLE_EQ(S.Percentile95Ms, C.P95);
  EXPECT_DOUBLE_EQ(S.MaxMs, C.Max);
}

std::vector<double> OneToHundred() {
  std::vector<double> V;
  for (int I = 100; I >= 1; --I) V.push_back(I);  // unsorted on purpose
  return V;
}

// The percentile is the nearest rank, not a mean of two times: of 20 times it is the 19th in
// order, so the single 90 ms frame shows only in the maximum. An even count takes the mean of the
// middle two for the median, so 1 to 100 gives 50.5. An empty list gives zeros.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrameStatsTable,
    ::testing::Values(TStatsCase{"Empty", {}, 0, 0, 0},
                      TStatsCase{"One", {7}, 7, 7, 7},
                      TStatsCase{"OddCount", {3, 1, 2}, 2, 3, 3},
                      TStatsCase{"EvenCount", {4, 1, 3, 2}, 2.5, 4, 4},
                      TStatsCase{"Hundred", OneToHundred(), 50.5, 95, 100},
                      TStatsCase{"OneSlowFrame", {10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10,
                                                  10, 10, 10, 10, 10, 10, 10, 90},
                                  10, 10, 90}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(FrameStatsOutput, PrintsAndWritesJson) {
  const std::vector<double> Times = {1.5, 2.5, 3.5};
  const TFrameStats S = ComputeFrameStats(Times);
  std::ostringstream Out;
  PrintFrameStats(Out, S);
  EXPECT_EQ(Out.str(), "frames 3  median 2.500 ms  p95 3.500 ms  max 3.500 ms\n");
  TTempDir Dir;
  WriteFrameStatsJson(Dir.File("b.json"), S, Times);
  std::ifstream In(Dir.File("b.json"));
  std::string Json((std::istreambuf_iterator<char>(In)), {});
  EXPECT_EQ(Json,
            "{\"frames\": 3, \"median_ms\": 2.500, \"p95_ms\": 3.500, \"max_ms\": 3.500, "
            "\"frame_times_ms\": [1.500, 2.500, 3.500]}\n");
}

}  // namespace
