// The command line as a table: arguments in, the parsed options or a usage error out.
// The table leaves trailing fields at their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

// Feeds argument lists to ParseCommandLine and compares the TCommandLine it returns with the
// expected one. The parser answers through its result: Action says what the program is to do, and
// Error holds the text when the arguments are refused. The large table covers most options and
// their combinations, and a smaller one at the end covers --start-frame. Rows are filled by
// position, so a new field belongs at the end of its struct, or the existing rows would shift.
struct TCase {
  // Becomes part of the test's name, so it must be unique in the table and hold only letters,
  // digits and underscores.
  const char* Name;
  std::vector<std::string> Args;
  TCommandLine::TAction Action;
  // 0 when no end is asked for. Given values are plain whole numbers from 1 that fit an int: "+5",
  // "2.5", "5x" and 99999999999 are refused. With --screenshot-frames alone it becomes the last
  // listed frame, 1714 for "1714,1,300,1000".
  int Frames = 0;
  // The name as typed, before any frame number is filled in. It needs --frames or
  // --screenshot-frames to say when the picture is taken.
  std::string Screenshot;
  // Kept apart from Frames, which stays 0 in a benchmark run; giving both options is an error.
  // --benchmark-json is refused without it.
  int Benchmark = 0;
  std::string Json;
  // Takes all the names that follow --inspect, in the order given. At least one is required, and
  // other options beside it are refused.
  std::vector<std::string> Inspect;
  // The file to write for each frame. A map keeps the frames in order and drops repeats, so
  // "3,2,3" leaves 2 and 3. With a frame list the name is a pattern: "100%%-%02d.png" gives
  // "100%-03.png" for frame 3. More than one frame needs exactly one number field, or the pictures
  // would share a name.
  std::map<int, std::string> Shots;
  // The ending chooses among the accepted types without regard to case, so "t.MKV" passes.
  // Recording needs an even width and height; the error for 321x180 proposes 322x180.
  std::string Record;
  // Both 0 when --size is not given. Each side may be 1 to 16384, written with a small "x". Odd
  // sizes are accepted when nothing is recorded, as 321x181 with a screenshot shows.
  int Width = 0, Height = 0;
  // 17 is what the parser must return when --crf is absent; 0 to 51 are accepted, and only
  // together with --record. In the usage-error rows this number merely fills the place before Said
  // and is not compared, which is why it varies there.
  int Crf = 17;
  std::string Said;  // for a usage error: part of its text
  // The folder as typed: a trailing slash stays, and no check is made here that it exists.
  std::string Data;
  // Must match one of the preset names exactly, so "Medium" is refused, and it needs --record.
  std::string Preset;
  bool Verbose = false;
};

// GoogleTest finds this by the argument's namespace, so it must stay in the same one as TCase.
// Without it a failing row would be printed as the raw bytes of the struct.
void PrintTo(const TCase& C, std::ostream* Out) { *Out << C.Name; }

class CommandLineTable : public ::testing::TestWithParam<TCase> {};

TEST_P(CommandLineTable, Parses) {
  const TCase& C = GetParam();
  const TCommandLine R = ParseCommandLine(C.Args);
  // The fields mean nothing under a different action, so a mismatch stops the row here and shows
  // the parser's own text.
  ASSERT_EQ(R.Action, C.Action) << R.Error;
  if (R.Action == TCommandLine::UsageError) {
    EXPECT_FALSE(R.Error.empty());
    // A row that leaves Said out accepts whatever message there is, as long as there is one.
    EXPECT_NE(R.Error.find(C.Said), std::string::npos) << R.Error;
  }
  // Nothing else is compared for these three actions. HelpWins can therefore give "--frames 3" and
  // still leave Frames at its default in the row.
  if (R.Action == TCommandLine::UsageError || R.Action == TCommandLine::Help ||
      R.Action == TCommandLine::Version)
    return;
  // For Run and Inspect the remaining fields are compared even when the row does not mention them,
  // so each row also shows that options not given keep their defaults. StartFrame is left to the
  // table at the end.
  EXPECT_EQ(R.Frames, C.Frames);
  EXPECT_EQ(R.Screenshot, C.Screenshot);
  EXPECT_EQ(R.Benchmark, C.Benchmark);
  EXPECT_EQ(R.BenchmarkJson, C.Json);
  EXPECT_EQ(R.InspectFiles, C.Inspect);
  EXPECT_EQ(R.Screenshots, C.Shots);
  EXPECT_EQ(R.Record, C.Record);
  EXPECT_EQ(R.Width, C.Width);
  EXPECT_EQ(R.Height, C.Height);
  EXPECT_EQ(R.Crf, C.Crf);
  EXPECT_EQ(R.DataFolder, C.Data);
  EXPECT_EQ(R.Preset, C.Preset);
  EXPECT_EQ(R.Verbose, C.Verbose);
}

using A = TCommandLine;
// Several rules run through the rows. A value may follow its option as the next argument or after
// "=". An option given twice is refused rather than the last one winning. A bare file name is
// accepted only after --inspect. A benchmark cannot be joined with --frames, --record or a list of
// screenshot frames.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTable,
    ::testing::Values(
        TCase{"NoArguments", {}, A::Run},
        TCase{"Frames", {"--frames", "5"}, A::Run, 5},
        TCase{"FramesWithEquals", {"--frames=12"}, A::Run, 12},
        TCase{"FramesAndScreenshot", {"--frames", "5", "--screenshot", "out.png"}, A::Run, 5, "out.png",
              0, "", {}, {{5, "out.png"}}},
        TCase{"ScreenshotFirst", {"--screenshot", "a.png", "--frames", "1"}, A::Run, 1, "a.png",
              0, "", {}, {{1, "a.png"}}},
        // Without a list the file name is taken as it stands, "%" and all.
        TCase{"FramesScreenshotPercent", {"--frames", "2", "--screenshot", "a%d.png"}, A::Run, 2, "a%d.png",
              0, "", {}, {{2, "a%d.png"}}},
        // Several frames from one run: it ends with the last of them.
        TCase{"ScreenshotFrames", {"--screenshot", "f-%04d.png", "--screenshot-frames", "1714,1,300,1000"},
              A::Run, 1714, "f-%04d.png", 0, "", {},
              {{1, "f-0001.png"}, {300, "f-0300.png"}, {1000, "f-1000.png"}, {1714, "f-1714.png"}}},
        TCase{"ScreenshotFramesRepeated", {"--screenshot=%d.png", "--screenshot-frames=3,2,3"}, A::Run, 3,
              "%d.png", 0, "", {}, {{2, "2.png"}, {3, "3.png"}}},
        TCase{"ScreenshotFramesWithFrames", {"--frames", "20", "--screenshot", "s%d.png", "--screenshot-frames", "20,5"},
              A::Run, 20, "s%d.png", 0, "", {}, {{5, "s5.png"}, {20, "s20.png"}}},
        // The picture's type follows the name's ending; a name that ends in no type written
        // is refused, as --record refuses one.
        TCase{"ScreenshotJpeg", {"--frames", "3", "--screenshot", "a.JPG"}, A::Run, 3, "a.JPG", 0, "", {},
              {{3, "a.JPG"}}},
        TCase{"ScreenshotJpegLongName", {"--frames", "3", "--screenshot", "dir.png/a.jpeg"}, A::Run, 3,
              "dir.png/a.jpeg", 0, "", {}, {{3, "dir.png/a.jpeg"}}},
        TCase{"ScreenshotOtherType", {"--frames", "1", "--screenshot", "a.gif"}, A::UsageError, 0, "", 0, "", {},
              {}, "", 0, 0, 14, "\"a.gif\" must end in one of .png, .jpg or .jpeg"},
        TCase{"ScreenshotNoType", {"--frames", "1", "--screenshot", "shot"}, A::UsageError, 0, "", 0, "", {}, {},
              "", 0, 0, 14, ".png, .jpg or .jpeg"},
        TCase{"ScreenshotTypeOnlyInTheFolder", {"--frames", "1", "--screenshot", "a.png/shot"}, A::UsageError},
        // "--" ends the options: what follows is a file name, which only --inspect takes.
        TCase{"DashDashThenInspectFiles", {"--inspect", "a.3ds", "--", "--b.3ds", "-c.bmp"}, A::Inspect, 0, "", 0,
              "", {"a.3ds", "--b.3ds", "-c.bmp"}},
        TCase{"InspectOnlyAfterDashDash", {"--inspect", "--", "--help"}, A::Inspect, 0, "", 0, "", {"--help"}},
        TCase{"DashDashAtTheEnd", {"--frames", "2", "--"}, A::Run, 2},
        TCase{"DashDashThenArgument", {"--frames", "2", "--", "--help"}, A::UsageError, 0, "", 0, "", {}, {}, "", 0,
              0, 14, "unexpected argument \"--help\""},
        TCase{"DashDashThenInspect", {"--", "--inspect", "a.3ds"}, A::UsageError},
        TCase{"ScreenshotOneFrameNoField", {"--screenshot", "a.png", "--screenshot-frames", "7"}, A::Run, 7,
              "a.png", 0, "", {}, {{7, "a.png"}}},
        TCase{"ScreenshotPercentEscaped", {"--screenshot", "100%%-%02d.png", "--screenshot-frames", "3,12"},
              A::Run, 12, "100%%-%02d.png", 0, "", {}, {{3, "100%-03.png"}, {12, "100%-12.png"}}},
        TCase{"Benchmark", {"--benchmark", "100"}, A::Run, 0, "", 100},
        TCase{"BenchmarkJson", {"--benchmark", "3", "--benchmark-json", "b.json"}, A::Run, 0, "", 3, "b.json"},
        TCase{"Inspect", {"--inspect", "a.3ds", "b.bmp"}, A::Inspect, 0, "", 0, "", {"a.3ds", "b.bmp"}},
        TCase{"InspectEquals", {"--inspect=a.3ds", "b.tga"}, A::Inspect, 0, "", 0, "", {"a.3ds", "b.tga"}},
        TCase{"Help", {"--help"}, A::Help},
        TCase{"HelpWins", {"--frames", "3", "--help"}, A::Help},
        TCase{"Version", {"--version"}, A::Version},
        // Bad options and values.
        TCase{"Unknown", {"--fast"}, A::UsageError},
        TCase{"SingleDash", {"-x"}, A::UsageError},
        TCase{"Positional", {"scene.3ds"}, A::UsageError},
        TCase{"FramesMissingValue", {"--frames"}, A::UsageError},
        TCase{"FramesZero", {"--frames", "0"}, A::UsageError},
        TCase{"FramesNegative", {"--frames", "-3"}, A::UsageError},
        TCase{"FramesNotANumber", {"--frames", "five"}, A::UsageError},
        TCase{"FramesTrailingJunk", {"--frames", "5x"}, A::UsageError},
        TCase{"FramesFraction", {"--frames", "2.5"}, A::UsageError},
        TCase{"FramesTooLarge", {"--frames", "99999999999"}, A::UsageError},
        TCase{"FramesPlusSign", {"--frames", "+5"}, A::UsageError},
        TCase{"FramesTwice", {"--frames", "1", "--frames", "2"}, A::UsageError},
        TCase{"ScreenshotWithoutFrames", {"--screenshot", "out.png"}, A::UsageError},
        TCase{"ScreenshotMissingFile", {"--frames", "1", "--screenshot"}, A::UsageError},
        TCase{"ScreenshotEmptyFile", {"--frames", "1", "--screenshot="}, A::UsageError},
        TCase{"JsonWithoutBenchmark", {"--benchmark-json", "b.json"}, A::UsageError},
        TCase{"BenchmarkZero", {"--benchmark", "0"}, A::UsageError},
        TCase{"FramesWithBenchmark", {"--frames", "1", "--benchmark", "2"}, A::UsageError},
        TCase{"InspectWithoutFiles", {"--inspect"}, A::UsageError},
        TCase{"InspectThenOption", {"--inspect", "--frames", "2"}, A::UsageError},
        TCase{"InspectWithFrames", {"--inspect", "a.3ds", "--frames", "2"}, A::UsageError},
        TCase{"HelpWithValue", {"--help=yes"}, A::UsageError},
        TCase{"ScreenshotFramesAlone", {"--screenshot-frames", "1,2"}, A::UsageError},
        TCase{"ScreenshotFramesNoField", {"--screenshot", "a.png", "--screenshot-frames", "1,2"}, A::UsageError},
        TCase{"ScreenshotFramesTwoFields", {"--screenshot", "%d-%d.png", "--screenshot-frames", "1,2"}, A::UsageError},
        TCase{"ScreenshotFramesBadField", {"--screenshot", "%s.png", "--screenshot-frames", "1,2"}, A::UsageError},
        TCase{"ScreenshotFramesLonePercent", {"--screenshot", "a%", "--screenshot-frames", "1"}, A::UsageError},
        // Zero-padding to no digits at all is no width.
        TCase{"ScreenshotFramesZeroWidth", {"--screenshot", "%00d.png", "--screenshot-frames", "1,2"}, A::UsageError},
        TCase{"ScreenshotFramesZero", {"--screenshot", "%d.png", "--screenshot-frames", "0,2"}, A::UsageError},
        TCase{"ScreenshotFramesEmptyItem", {"--screenshot", "%d.png", "--screenshot-frames", "1,,2"}, A::UsageError},
        TCase{"ScreenshotFramesTrailingComma", {"--screenshot", "%d.png", "--screenshot-frames", "1,"}, A::UsageError},
        TCase{"ScreenshotFramesNotNumbers", {"--screenshot", "%d.png", "--screenshot-frames", "a,b"}, A::UsageError},
        TCase{"ScreenshotFramesAfterTheLast", {"--frames", "10", "--screenshot", "%d.png", "--screenshot-frames", "5,11"},
              A::UsageError},
        TCase{"ScreenshotFramesWithBenchmark", {"--benchmark", "10", "--screenshot", "%d.png", "--screenshot-frames", "5"},
              A::UsageError},
        TCase{"ScreenshotFramesWithInspect", {"--inspect", "a.3ds", "--screenshot-frames", "5"}, A::UsageError},
        // Recording, its quality and the size of the pictures.
        TCase{"Record", {"--record", "tour.mp4"}, A::Run, 0, "", 0, "", {}, {}, "tour.mp4"},
        TCase{"RecordMkvFramesSizeCrf", {"--record=t.MKV", "--frames", "90", "--size", "640x360", "--crf", "0"},
              A::Run, 90, "", 0, "", {}, {}, "t.MKV", 640, 360, 0},
        TCase{"SizeWithScreenshot", {"--size=321x181", "--frames", "2", "--screenshot", "a.png"}, A::Run, 2,
              "a.png", 0, "", {}, {{2, "a.png"}}, "", 321, 181},
        TCase{"SizeWithBenchmark", {"--benchmark", "5", "--size", "1280x720"}, A::Run, 0, "", 5, "", {}, {}, "",
              1280, 720},
        TCase{"SizeAlone", {"--size", "800x600"}, A::Run, 0, "", 0, "", {}, {}, "", 800, 600},
        TCase{"Crf51", {"--record", "a.mp4", "--crf", "51"}, A::Run, 0, "", 0, "", {}, {}, "a.mp4", 0, 0, 51},
        TCase{"RecordUnknownExtension", {"--record", "tour.avi"}, A::UsageError, 0, "", 0, "", {}, {}, "", 0, 0,
              20, ".mp4, .mkv"},
        TCase{"RecordNoExtension", {"--record", "tour"}, A::UsageError, 0, "", 0, "", {}, {}, "", 0, 0, 17, ".mp4"},
        TCase{"RecordMissingFile", {"--record"}, A::UsageError},
        TCase{"RecordTwice", {"--record", "a.mp4", "--record", "b.mp4"}, A::UsageError},
        TCase{"RecordWithBenchmark", {"--record", "a.mp4", "--benchmark", "10"}, A::UsageError, 0, "", 0, "", {},
              {}, "", 0, 0, 17, "--record and --benchmark"},
        TCase{"RecordWithInspect", {"--inspect", "a.3ds", "--record", "a.mp4"}, A::UsageError},
        TCase{"RecordOddSize", {"--record", "a.mp4", "--size", "321x180"}, A::UsageError, 0, "", 0, "", {}, {}, "",
              0, 0, 17, "try 322x180"},
        TCase{"RecordOddHeight", {"--size", "320x181", "--record", "a.mkv"}, A::UsageError, 0, "", 0, "", {}, {},
              "", 0, 0, 17, "try 320x182"},
        TCase{"CrfWithoutRecord", {"--crf", "20"}, A::UsageError, 0, "", 0, "", {}, {}, "", 0, 0, 17, "--crf needs --record"},
        TCase{"CrfTooHigh", {"--record", "a.mp4", "--crf", "52"}, A::UsageError},
        // x264's presets, in its own words.
        TCase{"Preset", {"--record", "a.mp4", "--preset", "veryslow"}, A::Run, 0, "", 0, "", {}, {}, "a.mp4", 0,
              0, 17, "", "", "veryslow"},
        TCase{"PresetUnknown", {"--record", "a.mp4", "--preset", "quick"}, A::UsageError, 0, "", 0, "", {}, {}, "",
              0, 0, 17, "ultrafast, superfast"},
        TCase{"PresetCapitalised", {"--record", "a.mp4", "--preset", "Medium"}, A::UsageError},
        TCase{"PresetWithoutRecord", {"--preset", "fast"}, A::UsageError, 0, "", 0, "", {}, {}, "", 0, 0, 17,
              "--preset needs --record"},
        TCase{"CrfNegative", {"--record", "a.mp4", "--crf", "-1"}, A::UsageError},
        TCase{"CrfLeadingZero", {"--record", "a.mp4", "--crf", "00"}, A::UsageError},
        TCase{"SizeZero", {"--size", "0x0"}, A::UsageError, 0, "", 0, "", {}, {}, "", 0, 0, 17, "from 1 to"},
        TCase{"SizeZeroHeight", {"--size", "640x0"}, A::UsageError},
        TCase{"SizeNoX", {"--size", "640"}, A::UsageError},
        TCase{"SizeTrailingJunk", {"--size", "640x360x2"}, A::UsageError},
        TCase{"SizeUpperX", {"--size", "640X360"}, A::UsageError},
        TCase{"SizeTooLarge", {"--size", "16385x100"}, A::UsageError, 0, "", 0, "", {}, {}, "", 0, 0, 17, "16384"},
        TCase{"SizeLargest", {"--size", "16384x2"}, A::Run, 0, "", 0, "", {}, {}, "", 16384, 2},
        TCase{"SizeTwice", {"--size", "64x64", "--size", "32x32"}, A::UsageError},
        TCase{"SizeMissing", {"--size"}, A::UsageError},
        // Where the scene's files are read from.
        TCase{"Data", {"--data", "../scene", "--frames", "3"}, A::Run, 3, "", 0, "", {}, {}, "", 0, 0, 17, "",
              "../scene"},
        TCase{"DataWithEquals", {"--data=/opt/scene/"}, A::Run, 0, "", 0, "", {}, {}, "", 0, 0, 17, "",
              "/opt/scene/"},
        TCase{"DataMissing", {"--data"}, A::UsageError, 0, "", 0, "", {}, {}, "", 0, 0, 17, "--data needs a folder"},
        TCase{"DataEmpty", {"--data="}, A::UsageError, 0, "", 0, "", {}, {}, "", 0, 0, 17, "--data needs a folder"},
        TCase{"DataTwice", {"--data", "a", "--data", "b"}, A::UsageError},
        TCase{"DataWithInspect", {"--inspect", "a.3ds", "--data", "d"}, A::UsageError},
        // FFmpeg's and x264's own messages while recording.
        TCase{"Verbose", {"--record", "a.mp4", "--verbose"}, A::Run, 0, "", 0, "", {}, {}, "a.mp4", 0, 0, 17, "",
              "", "", true},
        TCase{"VerboseWithAValue", {"--verbose=1"}, A::UsageError, 0, "", 0, "", {}, {}, "", 0, 0, 17,
              "--verbose takes no value"},
        TCase{"VerboseTwice", {"--verbose", "--verbose"}, A::UsageError},
        TCase{"VerboseWithInspect", {"--inspect", "a.3ds", "--verbose"}, A::UsageError}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// "--benchmark " ends in a space on purpose: without it the mention of --benchmark-json would
// satisfy the search even if --benchmark itself were absent.
TEST(CommandLineText, UsageNamesEveryOption) {
  const std::string Usage = UsageText();
  for (const char* Option : {"--frames", "--screenshot", "--screenshot-frames", "--benchmark ", "--benchmark-json",
                             "--inspect", "--record", "--crf", "--preset", "--size", "--data", "--verbose", "--help",
                             "--version"})
    EXPECT_NE(Usage.find(Option), std::string::npos) << Option;
  // Searching backwards from position 0 can match only at the very start, so this asks whether the
  // text begins with the name and a space.
  EXPECT_EQ(VersionText().rfind("orrery ", 0), 0u);
}

}  // namespace

namespace {

struct TStartCase {
  const char* Name;
  std::vector<std::string> Args;
  TCommandLine::TAction Action;
  // Frames count from 1, so 1 is also the value when the option is not given.
  int StartFrame = 1;
  // The number of the last frame, not a count from the start: start 1714 with frames 1714 shows a
  // single frame, and start 20 with frames 19 is refused.
  int Frames = 0;
  std::string Said;  // for a usage error: part of its text
};

TEST(CommandLineStartFrame, StartsTheTourWhereAskedAndOnlyWhereThatMeansSomething) {
  using A = TCommandLine;
  // The 1 and 0 in the usage-error rows only fill the places before Said; the loop skips them.
  const TStartCase Cases[] = {
      {"NotGiven", {}, A::Run, 1},
      {"Alone", {"--start-frame", "1714"}, A::Run, 1714},
      {"WithEquals", {"--start-frame=300"}, A::Run, 300},
      {"WithFramesAndScreenshot", {"--start-frame", "1714", "--frames", "1714", "--screenshot", "a.png"}, A::Run, 1714, 1714},
      {"FramesBeforeTheStart", {"--start-frame", "20", "--frames", "19"}, A::UsageError, 1, 0, "ends before the first frame"},
      {"ScreenshotFrameBeforeTheStart",
       {"--start-frame", "20", "--screenshot", "f%d.png", "--screenshot-frames", "10,30"}, A::UsageError, 1, 0,
       "comes before the first frame"},
      {"Zero", {"--start-frame", "0"}, A::UsageError, 1, 0, "from 1 to"},
      {"NotANumber", {"--start-frame", "x"}, A::UsageError, 1, 0, "from 1 to"},
      {"Missing", {"--start-frame"}, A::UsageError, 1, 0, "needs a frame number"},
      {"Twice", {"--start-frame", "2", "--start-frame", "3"}, A::UsageError, 1, 0, "twice"},
      {"WithRecord", {"--start-frame", "2", "--record", "a.mp4"}, A::UsageError, 1, 0, "--record"},
      {"WithBenchmark", {"--start-frame", "2", "--benchmark", "5"}, A::UsageError, 1, 0, "--benchmark"},
  };
  for (const TStartCase& Case : Cases) {
    // The cases share one test, so this adds the row's name to a failure message.
    SCOPED_TRACE(Case.Name);
    const TCommandLine R = ParseCommandLine(Case.Args);
    // A wrong action ends the whole test, and the rows after it are not tried.
    ASSERT_EQ(R.Action, Case.Action) << R.Error;
    if (R.Action == A::UsageError) {
      EXPECT_NE(R.Error.find(Case.Said), std::string::npos) << R.Error;
      continue;
    }
    EXPECT_EQ(R.StartFrame, Case.StartFrame);
    EXPECT_EQ(R.Frames, Case.Frames);
  }
}

}  // namespace
