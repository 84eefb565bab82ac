/*
 * Turns the program's arguments into one TCommandLine, or into a usage error that says what was
 * wrong, and supplies the usage and version texts. ParseCommandLine first walks the arguments
 * once, storing values and noting which options were given, and checks how the options go together
 * only after that walk, so they may come in any order. The small parsers above it handle counts,
 * frame lists, sizes and screenshot name patterns, and report failure through their return value.
 * The first error ends the parse. The screenshot map is built last, because it needs the file
 * pattern, the frame list and the run's length together.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/Screenshot.h"
#include "video/VideoFileNames.h"
#include "video/VideoPresets.h"

#ifndef ORRERY_VERSION
// Used when the build defines no version, so that VersionText gives "orrery 0". A build that does
// define it must pass a quoted string, since VersionText appends it to a std::string.
#define ORRERY_VERSION "0"
#endif

namespace {

// A whole decimal number from 1 to INT_MAX, nothing before or after it.
bool ParseCount(const std::string& Text, int& Value) {
  // strtoll would skip leading blanks and accept a sign, so the first character must be a digit: "
  // 5" and "+5" are refused here, while "007" passes and gives 7.
  if (Text.empty() || Text[0] < '0' || Text[0] > '9') return false;
  // strtoll sets errno on overflow but does not clear it on success; a value left by an earlier
  // call would make a good number look bad.
  errno = 0;
  char* End = nullptr;
  const long long N = std::strtoll(Text.c_str(), &End, 10);
  // Trailing text such as "12a" leaves End before the terminator, and a number too long for long
  // long sets errno. The range is tested on the wide value, before the cast to int could change
  // it. Value is written only on success.
  if (errno != 0 || *End != '\0' || N < 1 || N > INT_MAX) return false;
  Value = static_cast<int>(N);
  return true;
}

// A screenshot file pattern: the text before and after its one frame field ("%d", or "%0Nd"
// with N from 1 to 9 for zero-padding to N digits), with "%%" standing for "%". The pattern
// is never handed to printf.
struct TFramePattern {
  // The literal text on either side of the field, with each "%%" already reduced to "%". Without a
  // field all the text is in Before.
  std::string Before, After;
  // The least number of digits; 0 means no padding.
  int Width = 0;
  bool HasField = false;
};

// Copies Text character by character through Out, which points at Before until the field is met
// and at After from then on. "s%04d.png" gives Before "s", Width 4 and After ".png". On failure
// Error is set and Pattern may be half filled.
bool ParseFramePattern(const std::string& Text, TFramePattern& Pattern, std::string& Error) {
  Pattern = TFramePattern();
  std::string* Out = &Pattern.Before;
  for (size_t I = 0; I < Text.size(); ++I) {
    if (Text[I] != '%') {
      *Out += Text[I];
      continue;
    }
    // Tested before the field, so "%%d" yields the literal text "%d" and no field.
    if (I + 1 < Text.size() && Text[I + 1] == '%') {
      *Out += '%';
      // Steps over the second "%", which would otherwise be read as the start of a new field.
      ++I;
      continue;
    }
    size_t J = I + 1;
    int Width = 0;
    // Looks for a zero and one digit from 1 to 9. For "%04d" J moves from the "0" to the "d" and
    // Width becomes 4. In "%4d" or "%00d" nothing matches, J stays on the first digit and the next
    // test refuses the pattern; "%010d" is refused too, as J then stops at the second "0".
    if (J + 1 < Text.size() && Text[J] == '0' && Text[J + 1] >= '1' && Text[J + 1] <= '9') {
      Width = Text[J + 1] - '0';
      J += 2;
    }
    // The length test comes first because a "%" at the very end of the text leaves J past the last
    // character.
    if (J >= Text.size() || Text[J] != 'd') {
      Error = "\"" + Text + "\": a \"%\" starts neither \"%d\", \"%0Nd\" nor \"%%\"";
      return false;
    }
    // There is one Before and one After, so a second number has no place to go.
    if (Pattern.HasField) {
      Error = "\"" + Text + "\" holds more than one frame number field";
      return false;
    }
    Pattern.HasField = true;
    Pattern.Width = Width;
    Out = &Pattern.After;
    I = J;
  }
  return true;
}

// Width is a minimum and never cuts digits off: with Width 4, frame 7 becomes "0007" and frame
// 12345 stays "12345".
std::string FrameFile(const TFramePattern& Pattern, int Frame) {
  std::string Number = std::to_string(Frame);
  // The test also guards the subtraction below it, which is done in unsigned arithmetic and would
  // wrap to a huge count if the number were longer than Width.
  if (static_cast<int>(Number.size()) < Pattern.Width)
    Number.insert(0, Pattern.Width - Number.size(), '0');
  return Pattern.Before + Number + Pattern.After;
}

// A list of frame numbers, "1,300,1000": each from 1 to INT_MAX; sorted, repeats merged.
bool ParseFrameList(const std::string& Text, std::vector<int>& Frames) {
  Frames.clear();
  size_t Start = 0;
  while (true) {
    const size_t Comma = Text.find(',', Start);
    int Frame = 0;
    // For the last item Comma is npos, and substr cuts the oversized length down to the end of the
    // text. An empty item fails in ParseCount, so "", "1,,3" and "1," are all refused. A
    // successful parse therefore leaves at least one frame, which the callers of front and back
    // rely on.
    if (!ParseCount(Text.substr(Start, Comma - Start), Frame)) return false;
    Frames.push_back(Frame);
    if (Comma == std::string::npos) break;
    // After a trailing comma Start equals the text's length, which substr still accepts, giving an
    // empty string.
    Start = Comma + 1;
  }
  std::sort(Frames.begin(), Frames.end());
  // unique drops only neighbouring repeats, so the sort must come first: "300,1,300" becomes 1,
  // 300.
  Frames.erase(std::unique(Frames.begin(), Frames.end()), Frames.end());
  return true;
}

// "WxH": two whole numbers from 1 to MaxSide joined by "x". SDL makes no window with a side
// above 16384, and no GL draws more on a side than that either; smaller GL limits are
// checked once the context exists.
constexpr int MaxSide = 16384;
// Splits at the first small "x"; in "10x20x30" the height part is "20x30" and fails as a number.
// Width and Height may already be changed when this returns false, so a caller must not use them
// then.
bool ParseSize(const std::string& Text, int& Width, int& Height) {
  const size_t X = Text.find('x');
  if (X == std::string::npos) return false;
  return ParseCount(Text.substr(0, X), Width) && ParseCount(Text.substr(X + 1), Height) &&
         Width <= MaxSide && Height <= MaxSide;
}

// Builds a fresh result, so nothing parsed before the error reaches the caller along with it.
TCommandLine Fail(const std::string& Error) {
  TCommandLine Result;
  Result.Action = TCommandLine::UsageError;
  Result.Error = Error;
  return Result;
}

}  // namespace

TCommandLine ParseCommandLine(const std::vector<std::string>& Args) {
  TCommandLine Result;
  // Kept apart from the values because a default can also be given explicitly: "--crf 17" or
  // "--start-frame 1" leaves the value as it was, yet must still count for the checks on repeats
  // and combinations.
  bool HaveFrames = false, HaveScreenshot = false, HaveBenchmark = false, HaveJson = false;
  bool HaveInspect = false, HaveScreenshotFrames = false;
  bool HaveStart = false;
  bool HaveRecord = false, HaveCrf = false, HavePreset = false, HaveSize = false, HaveData = false;
  bool HaveVerbose = false;
  // Held here until the walk is over, since --screenshot and --frames, which decide what the list
  // means, may follow it.
  std::vector<int> ScreenshotFrames;
  bool OptionsEnded = false;  // after "--" every argument is a file name

  for (size_t I = 0; I < Args.size(); ++I) {
    if (OptionsEnded) {
      // Only --inspect takes file names of its own.
      if (!HaveInspect) return Fail("unexpected argument \"" + Args[I] + "\"");
      // After "--" even a name starting with dashes is a file. --inspect must have come before the
      // "--", because it is not recognised as an option any more.
      Result.InspectFiles.push_back(Args[I]);
      continue;
    }
    if (Args[I] == "--") {
      OptionsEnded = true;
      continue;
    }
    std::string Name = Args[I];
    std::string Value;
    bool HasValue = false;
    const size_t Equals = Name.find('=');
    // Only names with two dashes are split, at the first "=", so "--data=a=b" has the value "a=b".
    // A plain argument holding "=" stays whole.
    if (Name.rfind("--", 0) == 0 && Equals != std::string::npos) {
      Value = Name.substr(Equals + 1);
      Name = Name.substr(0, Equals);
      HasValue = true;
    }
    // Takes the option's value from "=VALUE" or from the next argument.
    auto TakeValue = [&](std::string& Out) {
      // HasValue, not the text, decides: "--record=" carries an empty value and does not reach for
      // the next argument. The callers that need a name test for empty themselves.
      if (HasValue) {
        Out = Value;
        return true;
      }
      if (I + 1 >= Args.size()) return false;
      Out = Args[++I];
      return true;
    };
    // True the first time an option is seen, false on a repeat. Callers ask before taking the
    // value, so a repeat is reported as such even when its value is missing.
    auto Once = [&](bool& Seen) {
      if (Seen) return false;
      Seen = true;
      return true;
    };

    // Returns at once: later arguments are not read and the combination checks do not run. An
    // error in an earlier argument has already been returned, so it wins over the help.
    if (Name == "--help" || Name == "-h") {
      if (HasValue) return Fail(Name + " takes no value");
      Result.Action = TCommandLine::Help;
      return Result;
    } else if (Name == "--version") {
      if (HasValue) return Fail(Name + " takes no value");
      Result.Action = TCommandLine::Version;
      return Result;
    } else if (Name == "--frames" || Name == "--benchmark") {
      // References let both options share one branch while each keeps its own flag and its own
      // count.
      bool& Seen = Name == "--frames" ? HaveFrames : HaveBenchmark;
      int& Count = Name == "--frames" ? Result.Frames : Result.Benchmark;
      if (!Once(Seen)) return Fail(Name + " is given twice");
      std::string Text;
      if (!TakeValue(Text)) return Fail(Name + " needs a number of frames");
      if (!ParseCount(Text, Count))
        return Fail(Name + ": \"" + Text + "\" is not a whole number from 1 to " +
                    std::to_string(INT_MAX));
    } else if (Name == "--start-frame") {
      if (!Once(HaveStart)) return Fail(Name + " is given twice");
      std::string Text;
      if (!TakeValue(Text)) return Fail(Name + " needs a frame number");
      if (!ParseCount(Text, Result.StartFrame))
        return Fail(Name + ": \"" + Text + "\" is not a whole number from 1 to " + std::to_string(INT_MAX));
    } else if (Name == "--screenshot" || Name == "--benchmark-json") {
      bool& Seen = Name == "--screenshot" ? HaveScreenshot : HaveJson;
      std::string& File = Name == "--screenshot" ? Result.Screenshot : Result.BenchmarkJson;
      if (!Once(Seen)) return Fail(Name + " is given twice");
      if (!TakeValue(File) || File.empty()) return Fail(Name + " needs a file name");
      // Only the screenshot's ending is tested; the JSON file may have any name. A "%" pattern is
      // not looked at yet, as it matters only with --screenshot-frames.
      if (Name == "--screenshot" && !IsPictureFileName(File))
        return Fail(Name + ": \"" + File + "\" must end in one of " + PictureFileTypes());
    } else if (Name == "--screenshot-frames") {
      if (!Once(HaveScreenshotFrames)) return Fail(Name + " is given twice");
      std::string Text;
      if (!TakeValue(Text)) return Fail(Name + " needs a list of frame numbers");
      if (!ParseFrameList(Text, ScreenshotFrames))
        return Fail(Name + ": \"" + Text +
                    "\" is not a comma-separated list of whole numbers from 1 to " +
                    std::to_string(INT_MAX));
    } else if (Name == "--record") {
      if (!Once(HaveRecord)) return Fail(Name + " is given twice");
      if (!TakeValue(Result.Record) || Result.Record.empty()) return Fail(Name + " needs a file name");
      if (!IsVideoFileName(Result.Record))
        return Fail(Name + ": \"" + Result.Record + "\" must end in one of " + VideoFileTypes());
    } else if (Name == "--crf") {
      if (!Once(HaveCrf)) return Fail(Name + " is given twice");
      std::string Text;
      if (!TakeValue(Text)) return Fail(Name + " needs a number from 0 to 51");
      int Crf = 0;
      // ParseCount starts at 1, so the lossless 0 needs its own case. It matches the exact text
      // "0"; "00" is refused.
      if (Text == "0") Result.Crf = 0;
      else if (ParseCount(Text, Crf) && Crf <= 51) Result.Crf = Crf;
      else return Fail(Name + ": \"" + Text + "\" is not a whole number from 0 to 51");
    } else if (Name == "--preset") {
      if (!Once(HavePreset)) return Fail(Name + " is given twice");
      if (!TakeValue(Result.Preset) || !IsVideoPreset(Result.Preset))
        return Fail(Name + " needs one of " + VideoPresets());
    } else if (Name == "--size") {
      if (!Once(HaveSize)) return Fail(Name + " is given twice");
      std::string Text;
      if (!TakeValue(Text)) return Fail(Name + " needs a size, WIDTHxHEIGHT");
      // A failed parse may leave one side written in Result, which does no harm because Fail
      // returns a new one.
      if (!ParseSize(Text, Result.Width, Result.Height))
        return Fail(Name + ": \"" + Text + "\" is not WIDTHxHEIGHT with whole numbers from 1 to " +
                    std::to_string(MaxSide));
    } else if (Name == "--data") {
      if (!Once(HaveData)) return Fail(Name + " is given twice");
      // Only an empty name is refused here; whether the folder exists is found out in
      // EnterDataFolder.
      if (!TakeValue(Result.DataFolder) || Result.DataFolder.empty()) return Fail(Name + " needs a folder");
    } else if (Name == "--verbose") {
      if (HasValue) return Fail(Name + " takes no value");
      if (!Once(HaveVerbose)) return Fail(Name + " is given twice");
      Result.Verbose = true;
    } else if (Name == "--inspect") {
      if (!Once(HaveInspect)) return Fail(Name + " is given twice");
      // The value after "=" is the first file, and the loop below still adds those that follow:
      // "--inspect=a b c" gives a, b and c.
      if (HasValue) Result.InspectFiles.push_back(Value);
      // Every argument after it up to the next option is a file to inspect; after "--",
      // every argument is.
      while (I + 1 < Args.size() && Args[I + 1].rfind("--", 0) != 0)
        Result.InspectFiles.push_back(Args[++I]);
    } else if (Name.rfind("-", 0) == 0) {
      // Shows the argument as typed, with any "=VALUE", where Name holds only the part before it.
      return Fail("unknown option " + Args[I]);
    } else {
      return Fail("unexpected argument \"" + Args[I] + "\"");
    }
  }

  if (HaveInspect && Result.InspectFiles.empty()) return Fail("--inspect needs at least one file");
  // Without either option nothing says which frame's picture to write.
  if (HaveScreenshot && !HaveFrames && !HaveScreenshotFrames)
    return Fail("--screenshot needs --frames or --screenshot-frames");
  if (HaveScreenshotFrames && !HaveScreenshot) return Fail("--screenshot-frames needs --screenshot");
  if (HaveJson && !HaveBenchmark) return Fail("--benchmark-json needs --benchmark");
  if (HaveFrames && HaveBenchmark) return Fail("--frames and --benchmark cannot be combined");
  // --benchmark-json, --crf and --preset are not listed because each needs --benchmark or
  // --record, which --inspect refuses; they still end in an error, though one that names the
  // option they lack.
  if (HaveInspect && (HaveFrames || HaveBenchmark || HaveScreenshot || HaveScreenshotFrames))
    return Fail("--inspect cannot be combined with other options");
  // Reached only with --screenshot-frames: a screenshot with neither that nor --frames, and
  // --frames with --benchmark, have been refused above.
  if (HaveScreenshot && HaveBenchmark) return Fail("--screenshot and --benchmark cannot be combined");
  if (HaveRecord && HaveBenchmark) return Fail("--record and --benchmark cannot be combined");
  if (HaveInspect && (HaveRecord || HaveSize || HaveData || HaveVerbose))
    return Fail("--inspect cannot be combined with other options");
  // A recording follows the music from its start, and the benchmark's figures are those of
  // a run from frame 1.
  if (HaveStart && HaveRecord) return Fail("--start-frame and --record cannot be combined");
  if (HaveStart && HaveBenchmark) return Fail("--start-frame and --benchmark cannot be combined");
  if (HaveStart && HaveInspect) return Fail("--inspect cannot be combined with other options");
  // Both numbers count from frame 1, so equal ones are allowed and leave a run of one frame:
  // --start-frame 300 --frames 300 shows frame 300 alone.
  if (HaveStart && HaveFrames && Result.Frames < Result.StartFrame)
    return Fail("--frames " + std::to_string(Result.Frames) + " ends before the first frame (--start-frame " +
                std::to_string(Result.StartFrame) + ")");
  if (HaveCrf && !HaveRecord) return Fail("--crf needs --record");
  if (HavePreset && !HaveRecord) return Fail("--preset needs --record");
  // The video's pictures are stored with half-size colour planes (yuv420p).
  if (HaveRecord && HaveSize && (Result.Width % 2 || Result.Height % 2))
    return Fail("--size " + std::to_string(Result.Width) + "x" + std::to_string(Result.Height) +
                ": a video needs even sides (yuv420p stores its colour at half size); try " +
                std::to_string(Result.Width + Result.Width % 2) + "x" +
                std::to_string(Result.Height + Result.Height % 2));
  if (HaveScreenshotFrames) {
    TFramePattern Pattern;
    std::string Error;
    // The pattern is parsed only in this branch; with --frames alone a "%" in the file name is
    // ordinary text.
    if (!ParseFramePattern(Result.Screenshot, Pattern, Error)) return Fail("--screenshot: " + Error);
    // Without a field every frame would be written to the same name. A single frame needs none,
    // and "5,5" counts as single because repeats are merged.
    if (ScreenshotFrames.size() > 1 && !Pattern.HasField)
      return Fail("--screenshot: \"" + Result.Screenshot +
                  "\" needs a frame number field (\"%d\" or \"%04d\") to save several frames");
    // The list is sorted and not empty, so back is the last frame and front the first.
    const int Last = ScreenshotFrames.back();
    // Compared only when --frames was given; otherwise Result.Frames is still 0 and gets its value
    // below.
    if (HaveFrames && Last > Result.Frames)
      return Fail("--screenshot-frames: frame " + std::to_string(Last) + " comes after the last frame (--frames " +
                  std::to_string(Result.Frames) + ")");
    // StartFrame is 1 unless given, and listed frames are at least 1, so this fails only with
    // --start-frame.
    if (ScreenshotFrames.front() < Result.StartFrame)
      return Fail("--screenshot-frames: frame " + std::to_string(ScreenshotFrames.front()) +
                  " comes before the first frame (--start-frame " + std::to_string(Result.StartFrame) + ")");
    // The run then ends with the last picture: the list "1,300" sets Frames to 300. As the list
    // starts no earlier than StartFrame, the run cannot end before it begins.
    if (!HaveFrames) Result.Frames = Last;
    for (int Frame : ScreenshotFrames)
      Result.Screenshots[Frame] = Pattern.HasField ? FrameFile(Pattern, Frame) : Result.Screenshot;
  } else if (HaveScreenshot) {
    // --frames is certain to be given here, by the check on --screenshot above, so Frames is at
    // least 1 and the one picture is that of the last frame.
    Result.Screenshots[Result.Frames] = Result.Screenshot;
  }
  // Set only once the checks have passed; without --inspect the action keeps its default, Run.
  if (HaveInspect) Result.Action = TCommandLine::Inspect;
  return Result;
}

// One literal written by hand, not derived from the parser: a new option, a changed range such as
// 0 to 51 or a changed default such as 17 has to be edited here as well.
std::string UsageText() {
  return "usage: orrery [OPTION]...\n"
         "Shows the scene. Its files are read from the working directory when it holds them\n"
         "all, from the data folder installed with the program otherwise.\n"
         "\n"
         "  --frames N              close after N frames, as Esc would\n"
         "  --start-frame N         start the tour at frame N, exactly as a run from frame 1\n"
         "                          shows it there (--frames still counts from frame 1)\n"
         "  --screenshot FILE       with --frames: write the last final view to FILE, a PNG\n"
         "                          or a JPEG as its name ends (.png, .jpg or .jpeg)\n"
         "  --screenshot-frames LIST\n"
         "                          with --screenshot: write the final view of each frame\n"
         "                          in LIST (\"1,300,1714\"), FILE's \"%d\" or \"%04d\"\n"
         "                          giving the frame number; the run ends after the last of\n"
         "                          them unless --frames says otherwise\n"
         "                          Runs that save pictures draw their frames back to back,\n"
         "                          without waiting for the 30 ms clock; on a terminal a bar\n"
         "                          shows their progress.\n"
         "  --benchmark N           render N frames back to back, with no timer wait, and\n"
         "                          print the median, 95th percentile and maximum frame time\n"
         "  --benchmark-json FILE   with --benchmark: the same figures as JSON in FILE\n"
         "  --record FILE           render the tour frame by frame into a video with the\n"
         "                          music (FILE ending in .mp4: H.264 and AAC, or .mkv);\n"
         "                          as long as the music unless --frames says otherwise\n"
         "  --crf N                 with --record: the video's quality, 0 (lossless) to 51,\n"
         "                          lower is better and larger (default 17)\n"
         "  --preset NAME           with --record: x264's speed, ultrafast, superfast,\n"
         "                          veryfast, faster, fast, medium, slow, slower, veryslow,\n"
         "                          placebo: slower presets make smaller files (default:\n"
         "                          ultrafast with three B-frames)\n"
         "  --size WxH              the size of every picture: the video, the screenshots and\n"
         "                          the benchmark's frames are drawn off screen at WxH; an\n"
         "                          interactive run gets a window whose drawing area is WxH\n"
         "                          instead of the full screen\n"
         "  --data DIR              read the scene's files from DIR; output files named on\n"
         "                          the command line are still written where you are\n"
         "  --verbose               FFmpeg's and x264's own messages too while recording\n"
         "  --inspect FILE...       what the 3DS and image loaders read from each file;\n"
         "                          nothing is shown on screen\n"
         "  --help                  this text\n"
         "  --version               the program's name and version\n"
         "  --                      ends the options (--inspect's files may follow)\n"
         "\n"
         "Where they work: --record and --screenshot need no display (without one they draw\n"
         "off screen, through SDL's offscreen driver); the interactive run and --benchmark\n"
         "need an X display (or SDL_VIDEODRIVER naming another driver).\n"
         "\n"
         "Keys: Esc, Q or Ctrl+Q closes, P pauses the planets, Up and Down move the camera\n"
         "nearer and farther. Space pauses and resumes the tour; while paused, Right and Left\n"
         "(or . and ,) step one frame. Page Up and Page Down go ten seconds on and back, Home\n"
         "to frame 1. F11 or F: full screen. F12 or S saves the picture as orrery-NNNN.png in\n"
         "the folder the program was started in (never over a file). M mutes the music. F1 or\n"
         "H lists the keys. Mouse: the left button sets the camera's angles, the right its\n"
         "distance.\n"
         "\n"
         "Exit status:\n"
         "  0         the run ended normally and wrote everything it was asked for\n"
         "  1         no display, no GL library, a start-up that left nothing to draw with\n"
         "            (such as a missing \"orvel.mp3\"), an output file that could not be\n"
         "            written, an address-space limit (ulimit -v) too low to draw under,\n"
         "            or a file --inspect could not load\n"
         "  2         a bad command line, or a --data folder that cannot be used\n"
         "  3         --screenshot, --record or --benchmark wrote its output, but some of the\n"
         "            scene's files failed to load: the last line on standard error names them\n"
         "  129, 130, 143  stopped by SIGHUP, Ctrl-C (SIGINT) or SIGTERM before the\n"
         "            run's end; a recording keeps the frames it finished, beside a video\n"
         "            already under its name (which stays), as the last message says\n";
}

std::string VersionText() { return std::string("orrery ") + ORRERY_VERSION; }
