// What recording costs next to drawing alone: the real program's --benchmark and --record
// runs over the same frames at the same size, one after the other in turns (the machine is
// shared, so a slow spell hits both kinds alike rather than one), and how close the video's
// frames are to the program's own screenshots.
//
//   bench_record [FRAMES [ROUNDS [WxH ...]]]   in the folder that holds the assets, under an
//                                              X server (--benchmark needs one); the program
//                                              is the orrery beside bench_record. Default 300
//                                              frames, 3 rounds, 1280x720 and 1920x1080.
//   bench_record --tour [WxH]                  the whole music's length, recorded once
//                                              (default 1920x1080), against the 5 minute goal
//                                              and the 300 MB goal
//   ... --crf N --preset NAME                  either form: the recordings made with these
//                                              of the program's options (the defaults without)
//   bench_record --contact-sheet VIDEO COLUMNS ROWS OUT.jpg
//                                              COLUMNS x ROWS frames of a recording, evenly
//                                              spaced from the first to the last, decoded and
//                                              laid out as one JPEG (the README's picture),
//                                              or PNG when OUT ends in .png
//
// For each size: the benchmark's mean frame time (the frames back to back), the recording's
// wall time per frame from its first frame to the finished file, the ratio of the two in
// each round (their median against the 1.25 goal), the CPU time a frame of both (all
// threads: on a busy machine it stays near the work while the wall-clock time follows the
// wait for a core), the file's size, and the PSNR of three decoded frames against
// --frames k --screenshot at that size (goal: 37 dB and more).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/Recorder.h"
#include "assets/writers/JpegWriter.h"
#include "bench/BenchUsage.h"
#include "platform/MonotonicClock.h"
#include "platform/ProgramFolders.h"
#include "platform/Screenshot.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ImageCompare.h"
#include "video/ffmpeg/VideoProbe.h"

namespace fs = std::filesystem;

namespace {

constexpr double RatioGoal = 1.25;
constexpr double PsnrGoalDb = 37;
constexpr double TourGoalSeconds = 300;
constexpr double TourGoalMb = 300;

constexpr int RunBoundMs = 60 * 60 * 1000;

// The runs' files (videos, pictures, output) go to a folder of their own, never beside the
// assets, which tests copy.
std::string Scratch;
std::string ScratchFile(const std::string& Name) { return Scratch + "/" + Name; }

struct TRun {
  int Status = -1;
  double Seconds = 0;  // from the start of the process to its end
  std::string Stdout, Stderr;
};

std::string ReadText(const std::string& File) {
  std::ifstream In(File);
  std::stringstream Text;
  Text << In.rdbuf();
  return Text.str();
}

// Runs the program with Args, its output into files, and waits for it.
TRun RunOrrery(const std::vector<std::string>& Args) {
  TChild::TOptions Options;
  Options.StdoutFile = ScratchFile("stdout.txt");
  Options.StderrFile = ScratchFile("stderr.txt");
  // The program beside this tool, wherever it is started from.
  std::vector<std::string> Argv = {ProgramFolder() + "orrery"};
  Argv.insert(Argv.end(), Args.begin(), Args.end());
  TRun Run;
  const TInstant Started = MonotonicNow();
  {
    TChild Program(Argv, Options);
    // Bounded only so that a hung program cannot hold the benchmark forever.
    if (!Program.WaitExit(RunBoundMs, Run.Status)) Run.Status = -1;
  }
  Run.Seconds = MsSince(Started) / 1000;
  Run.Stdout = ReadText(Options.StdoutFile);
  Run.Stderr = ReadText(Options.StderrFile);
  fs::remove(Options.StdoutFile);
  fs::remove(Options.StderrFile);
  return Run;
}

// --crf and --preset as given to bench_record, passed on to every recording.
std::vector<std::string> RecordOptions;

TRun Record(std::vector<std::string> Args) {
  Args.insert(Args.end(), RecordOptions.begin(), RecordOptions.end());
  return RunOrrery(Args);
}

double Median(std::vector<double> Values) {
  if (Values.empty()) return 0;
  std::sort(Values.begin(), Values.end());
  const size_t N = Values.size();
  return N % 2 ? Values[N / 2] : (Values[N / 2 - 1] + Values[N / 2]) / 2;
}

// The mean of the benchmark's per-frame times, read from its JSON.
double BenchmarkMeanMs(const std::string& JsonFile) {
  const std::string Json = ReadText(JsonFile);
  const size_t At = Json.find("\"frame_times_ms\"");
  if (At == std::string::npos) return -1;
  const size_t Open = Json.find('[', At), Close = Json.find(']', At);
  std::stringstream List(Json.substr(Open + 1, Close - Open - 1));
  double Sum = 0, Value = 0;
  int Count = 0;
  char Comma;
  while (List >> Value) {
    Sum += Value;
    ++Count;
    List >> Comma;
  }
  return Count ? Sum / Count : -1;
}

// The benchmark's median CPU time a frame (all threads), read from its JSON.
double BenchmarkCpuMs(const std::string& JsonFile) {
  const std::string Json = ReadText(JsonFile);
  std::smatch Match;
  if (!std::regex_search(Json, Match, std::regex("\"frame_cpu\": \\{\"median_ms\": ([0-9.]+)"))) return -1;
  return std::stod(Match[1]);
}

// The recording's CPU time a frame, all threads, from its figures.
double RecordingCpuMs(const std::string& Stdout) {
  std::smatch Match;
  if (!std::regex_search(Stdout, Match, std::regex("CPU time a frame, all threads: ([0-9.]+) ms"))) return -1;
  return std::stod(Match[1]);
}

// "... in 12.34 s, ..., 41.1 ms a frame" from the recording's figures.
double RecordingMsPerFrame(const std::string& Stdout) {
  std::smatch Match;
  if (!std::regex_search(Stdout, Match, std::regex("([0-9.]+) ms a frame"))) return -1;
  return std::stod(Match[1]);
}

bool Check(const TRun& Run, const char* What) {
  if (Run.Status == 0) return true;
  std::fprintf(stderr, "bench_record: %s failed (status %d):\n%s\n", What, Run.Status, Run.Stderr.c_str());
  return false;
}

// The PSNR of frames 1, Frames / 2 and Frames - 1 of Video against the program's screenshots.
double WorstPsnr(const std::string& Video, int Frames, const std::string& Size) {
  const std::vector<int> Picked = {1, std::max(1, Frames / 2), std::max(1, Frames - 1)};
  const std::string List = std::to_string(Picked[0]) + "," + std::to_string(Picked[1]) + "," +
                           std::to_string(Picked[2]);
  const TRun Shots = RunOrrery({"--size", Size, "--screenshot", ScratchFile("shot-%d.png"), "--screenshot-frames", List});
  if (!Check(Shots, "--screenshot")) return -1;
  const auto Decoded = DecodeVideoFrames(Video, {Picked.begin(), Picked.end()});
  double Worst = 1e9;
  for (int K : Picked) {
    const std::string Shot = ScratchFile("shot-" + std::to_string(K) + ".png");
    Worst = std::min(Worst, Psnr(Decoded.at(K), ReadPng(Shot)));
    fs::remove(Shot);
  }
  return Worst;
}

int MeasureSize(const std::string& Size, int Frames, int Rounds) {
  std::vector<double> BenchMs, RecordMs, Ratios, BenchCpu, RecordCpu;
  const std::string Video = ScratchFile("clip.mp4"), Json = ScratchFile("benchmark.json");
  for (int R = 0; R < Rounds; ++R) {
    // The order alternates too, so neither kind always runs first after a pause.
    for (int Step = 0; Step < 2; ++Step) {
      if ((Step == 0) == (R % 2 == 0)) {
        const TRun Bench = RunOrrery({"--benchmark", std::to_string(Frames), "--size", Size, "--benchmark-json", Json});
        if (!Check(Bench, "--benchmark")) return 1;
        BenchMs.push_back(BenchmarkMeanMs(Json));
        BenchCpu.push_back(BenchmarkCpuMs(Json));
      } else {
        const TRun Record = ::Record({"--record", Video, "--frames", std::to_string(Frames), "--size", Size});
        if (!Check(Record, "--record")) return 1;
        RecordMs.push_back(RecordingMsPerFrame(Record.Stdout));
        RecordCpu.push_back(RecordingCpuMs(Record.Stdout));
      }
    }
    Ratios.push_back(RecordMs.back() / BenchMs.back());
    std::printf("  %s round %d: benchmark %.1f ms a frame, recording %.1f ms a frame, ratio %.2f\n",
                Size.c_str(), R + 1, BenchMs.back(), RecordMs.back(), Ratios.back());
    std::fflush(stdout);
  }
  const double Ratio = Median(Ratios);
  const double Bytes = double(fs::file_size(Video));
  const double Psnr = WorstPsnr(Video, Frames, Size);
  std::printf("%s, frames 1-%d, %d rounds (medians):\n", Size.c_str(), Frames, Rounds);
  std::printf("  benchmark  %7.1f ms a frame   CPU %6.1f ms a frame (median, all threads)\n", Median(BenchMs),
              Median(BenchCpu));
  std::printf("  recording  %7.1f ms a frame   CPU %6.1f ms a frame (mean, all threads)   %.0f kB a frame\n",
              Median(RecordMs), Median(RecordCpu), Bytes / Frames / 1024);
  std::printf("  ratio      %7.2f (wall)   %.2f (CPU)   goal: wall <= %.2f  %s\n", Ratio,
              Median(RecordCpu) / Median(BenchCpu), RatioGoal, Ratio <= RatioGoal ? "met" : "NOT MET");
  std::printf("  psnr       %7.1f dB (worst of frames 1, %d, %d)   goal: >= %.0f dB  %s\n", Psnr,
              std::max(1, Frames / 2), std::max(1, Frames - 1), PsnrGoalDb, Psnr >= PsnrGoalDb ? "met" : "NOT MET");
  std::fflush(stdout);
  fs::remove(Video);
  fs::remove(Json);
  return 0;
}

int MeasureTour(const std::string& Size) {
  const int Frames = FramesForMusic("orvel.mp3");
  const std::string Video = ScratchFile("tour.mp4");
  const TRun Record = ::Record({"--record", Video, "--size", Size});
  if (!Check(Record, "--record")) return 1;
  // The whole run, start-up and the finished file included.
  const double Seconds = Record.Seconds;
  const double Mb = double(fs::file_size(Video)) / 1e6;
  std::printf("the whole tour, %d frames at %s: %.0f s (%d min %02d s) from the program's start to "
              "its end   goal: <= %.0f s  %s\n",
              Frames, Size.c_str(), Seconds, int(Seconds) / 60, int(Seconds) % 60, TourGoalSeconds,
              Seconds <= TourGoalSeconds ? "met" : "NOT MET");
  std::printf("  file %.1f MB   goal: <= %.0f MB  %s\n", Mb, TourGoalMb, Mb <= TourGoalMb ? "met" : "NOT MET");
  std::printf("%s", Record.Stdout.c_str());
  fs::remove(Video);
  return 0;
}

// The frames are tiled at their own size, left to right and top to bottom.
int ContactSheet(const std::string& Video, int Columns, int Rows, const std::string& Out) {
  const int Count = int(ProbeVideoFile(Video).FramePts.size());
  const int Tiles = Columns * Rows;
  std::set<int> Picked;
  for (int I = 0; I < Tiles; ++I) Picked.insert(1 + int(int64_t(Count - 1) * I / std::max(1, Tiles - 1)));
  const auto Frames = DecodeVideoFrames(Video, Picked);
  const int W = Frames.begin()->second.Width, H = Frames.begin()->second.Height;
  std::vector<uint8_t> Sheet(size_t(W) * Columns * H * Rows * 3, 0);
  int Tile = 0;
  std::printf("contact sheet of \"%s\" (%d frames): frames", Video.c_str(), Count);
  for (const auto& [K, Image] : Frames) {
    const int X0 = Tile % Columns * W, Y0 = Tile / Columns * H;
    for (int Y = 0; Y < H; ++Y)
      std::copy_n(&Image.Pixels[size_t(Y) * W * 3], size_t(W) * 3,
                  &Sheet[(size_t(Y0 + Y) * W * Columns + X0) * 3]);
    std::printf(" %d", K);
    ++Tile;
  }
  if (Out.size() > 4 && Out.compare(Out.size() - 4, 4, ".png") == 0) {
    WritePng(Out, TRgbImage{W * Columns, H * Rows, Sheet});
  } else {
    TJpegOptions Options;
    Options.Quality = 85;
    WriteJpegFile(Out, W * Columns, H * Rows, 3, Sheet.data(), Options);
  }
  std::printf(" -> %s, %.0f kB\n", Out.c_str(), double(fs::file_size(Out)) / 1024);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  HandleBenchHelp(argc, argv,
                  "usage: bench_record [FRAMES [ROUNDS [WxH ...]]]\n"
                  "       bench_record --tour [WxH]\n"
                  "       bench_record --contact-sheet VIDEO COLUMNS ROWS OUT.jpg\n"
                  "       --crf N and --preset NAME, before or after the rest, are given to the\n"
                  "       recordings (the program's defaults without them)\n"
                  "Runs the orrery beside it: --benchmark and --record over the same FRAMES at each\n"
                  "size in turns (default 300 frames, 3 rounds, 1280x720 and 1920x1080), with the\n"
                  "ratio, CPU time a frame, file size and PSNR against its screenshots; --tour\n"
                  "records the music's whole length (default 1920x1080) against the 5 minute goal;\n"
                  "--contact-sheet lays COLUMNS x ROWS frames of VIDEO out as one JPEG (PNG when\n"
                  "OUT ends in .png). Run it in the folder that holds the scene's files\n"
                  "(build/assets), under an X server (--benchmark needs one).\n",
                  {"--tour", "--contact-sheet", "--crf", "--preset"});
  std::vector<std::string> Args;
  for (int I = 1; I < argc; ++I) {
    const std::string Arg = argv[I];
    if ((Arg == "--crf" || Arg == "--preset") && I + 1 < argc) {
      RecordOptions.insert(RecordOptions.end(), {Arg, argv[++I]});
    } else {
      Args.push_back(Arg);
    }
  }
  char Folder[] = "/tmp/bench-record-XXXXXX";
  if (!mkdtemp(Folder)) {
    std::perror("bench_record: mkdtemp");
    return 1;
  }
  Scratch = Folder;
  struct TRemove {
    ~TRemove() { fs::remove_all(Scratch); }
  } RemoveScratch;
  if (Args.size() == 5 && Args[0] == "--contact-sheet")
    return ContactSheet(Args[1], std::atoi(Args[2].c_str()), std::atoi(Args[3].c_str()), Args[4]);
  if (!Args.empty() && Args[0] == "--tour") return MeasureTour(Args.size() > 1 ? Args[1] : "1920x1080");
  const int Frames = Args.size() > 0 ? std::max(2, std::atoi(Args[0].c_str())) : 300;
  const int Rounds = Args.size() > 1 ? std::max(1, std::atoi(Args[1].c_str())) : 3;
  std::vector<std::string> Sizes(Args.size() > 2 ? Args.begin() + 2 : Args.end(), Args.end());
  if (Sizes.empty()) Sizes = {"1280x720", "1920x1080"};
  int Status = 0;
  for (const std::string& Size : Sizes) Status |= MeasureSize(Size, Frames, Rounds);
  return Status;
}
