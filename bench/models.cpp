// How long a 3DS file takes to become drawable data: our loader (file read, parse, normals)
// against Debian's lib3ds (load plus its vertex normals), in the same run, on the largest
// real test files and on a generated model of 60,000 faces.
//
// Texture images are left out of our time, as lib3ds loads none: ours is the reader's bytes
// entry on the whole-file read, which keeps the map names and loads no image. lib3ds is a
// yardstick only; it is reached through dlopen so that nothing else in the project links it.
//
//   bench_models [ROUNDS]      ROUNDS timed loads per file and loader (default 200)
#include <dlfcn.h>
#include <lib3ds/file.h>
#include <lib3ds/mesh.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/writers/ThreeDSWriter.h"
#include "bench/BenchUsage.h"
#include "models/ThreeDSReader.h"
#include "platform/FileBytes.h"
#include "platform/MonotonicClock.h"

namespace {

struct TLib3ds {
  decltype(&lib3ds_file_load) FileLoad = nullptr;
  decltype(&lib3ds_file_free) FileFree = nullptr;
  decltype(&lib3ds_mesh_calculate_normals) CalculateNormals = nullptr;

  bool Open() {
    void* Library = dlopen("lib3ds-1.so.3", RTLD_NOW);
    if (!Library) Library = dlopen("lib3ds.so", RTLD_NOW);
    if (!Library) return false;
    FileLoad = reinterpret_cast<decltype(FileLoad)>(dlsym(Library, "lib3ds_file_load"));
    FileFree = reinterpret_cast<decltype(FileFree)>(dlsym(Library, "lib3ds_file_free"));
    CalculateNormals =
        reinterpret_cast<decltype(CalculateNormals)>(dlsym(Library, "lib3ds_mesh_calculate_normals"));
    return FileLoad && FileFree && CalculateNormals;
  }
};

struct TCounts {
  long Vertices = 0, Faces = 0;
};

// The median of Rounds timings of Run, in microseconds.
template <typename TRun>
double MedianMicroseconds(int Rounds, TRun Run) {
  std::vector<double> Times;
  Times.reserve(size_t(Rounds));
  for (int I = 0; I < Rounds; ++I) Times.push_back(Run());
  std::sort(Times.begin(), Times.end());
  return Times[Times.size() / 2];
}

double Elapsed(TInstant Start) {
  return MsSince(Start) * 1000;
}

TCounts TimeOurs(const std::string& Path, int Rounds, double& Micro) {
  TCounts Counts;
  Micro = MedianMicroseconds(Rounds, [&] {
    const TInstant Start = MonotonicNow();
    std::vector<uint8_t> Bytes;
    const bool Read = ReadWholeFile(Path, Bytes, MaxModelFileBytes).Status == TReadStatus::Done;
    const T3DSContents Model = Read3DS(Bytes.data(), Bytes.size());
    const double Time = Elapsed(Start);
    if (!Read || Model.Outcome == TLoadOutcome::NotA3DSFile) {
      std::fprintf(stderr, "our loader refused %s\n", Path.c_str());
      std::exit(1);
    }
    Counts = {};
    for (const auto& Object : Model.Objects) {
      Counts.Vertices += Object->VertexCount;
      Counts.Faces += Object->FaceCount;
    }
    return Time;  // freeing the model is not timed
  });
  return Counts;
}

TCounts TimeLib3ds(const TLib3ds& Lib, const std::string& Path, int Rounds, double& Micro) {
  TCounts Counts;
  std::vector<std::vector<float>> Normals;
  Micro = MedianMicroseconds(Rounds, [&] {
    const TInstant Start = MonotonicNow();
    Lib3dsFile* File = Lib.FileLoad(Path.c_str());
    if (!File) {
      std::fprintf(stderr, "lib3ds refused %s\n", Path.c_str());
      std::exit(1);
    }
    Normals.clear();
    for (Lib3dsMesh* Mesh = File->meshes; Mesh; Mesh = Mesh->next) {
      Normals.emplace_back(size_t(Mesh->faces) * 9);  // three corners a face
      Lib.CalculateNormals(Mesh, reinterpret_cast<Lib3dsVector*>(Normals.back().data()));
    }
    const double Time = Elapsed(Start);
    Counts = {};
    for (Lib3dsMesh* Mesh = File->meshes; Mesh; Mesh = Mesh->next) {
      Counts.Vertices += long(Mesh->points);
      Counts.Faces += long(Mesh->faces);
    }
    Lib.FileFree(File);
    return Time;
  });
  return Counts;
}

// One textured, smoothly curved sheet of Columns x Rows quads, two triangles each.
void WriteGeneratedModel(const std::string& Path, int Columns, int Rows) {
  T3DSMeshData Mesh;
  Mesh.Name = "Sheet";
  Mesh.Material = "Sheet";
  for (int Y = 0; Y <= Rows; ++Y) {
    for (int X = 0; X <= Columns; ++X) {
      const float U = float(X) / Columns, V = float(Y) / Rows;
      Mesh.Vertices.push_back({U * 100, V * 100, 10 * std::sin(U * 12.0f) * std::cos(V * 9.0f)});
      Mesh.TexCoords.push_back({U, V});
    }
  }
  for (int Y = 0; Y < Rows; ++Y) {
    for (int X = 0; X < Columns; ++X) {
      const uint16_t A = uint16_t(Y * (Columns + 1) + X), B = uint16_t(A + 1);
      const uint16_t C = uint16_t(A + Columns + 1), D = uint16_t(C + 1);
      Mesh.Faces.push_back({A, B, D});
      Mesh.Faces.push_back({A, D, C});
    }
  }
  T3DSFileData File;
  File.Materials.push_back({"Sheet", {50, 50, 50}, {200, 180, 160}, {255, 255, 255}, 30, "sheet.bmp"});
  File.Meshes.push_back(std::move(Mesh));
  Write3DSFile(Path, File);
}

}  // namespace

int main(int Count, char** Arguments) {
  HandleBenchHelp(Count, Arguments,
                  "usage: bench_models [ROUNDS]\n"
                  "Times our 3DS loader against Debian's lib3ds on the largest real test files and\n"
                  "a generated model of 60,000 faces, ROUNDS loads per file and loader (default 200).\n");
  const int Rounds = Count > 1 ? std::max(1, std::atoi(Arguments[1])) : 200;
  TLib3ds Lib;
  if (!Lib.Open()) {
    std::fprintf(stderr, "lib3ds is not installed (Debian package lib3ds-dev)\n");
    return 1;
  }
  std::vector<std::string> Files;
  const std::string Folder = std::string(ORRERY_TESTDATA_DIR) + "/3ds";
  for (const char* Name : {"jeep1.3ds", "cart_wheel.3DS", "mar_rifle.3ds", "fels.3ds", "mp5_sil.3ds"}) {
    if (std::filesystem::exists(Folder + "/" + Name)) Files.push_back(Folder + "/" + Name);
  }
  const std::string Generated =
      (std::filesystem::temp_directory_path() / "orrery-bench-60000-faces.3ds").string();
  WriteGeneratedModel(Generated, 200, 150);
  Files.push_back(Generated);

  std::printf("%-32s %8s %8s %12s %12s %7s\n", "file", "vertices", "faces", "ours (us)", "lib3ds (us)",
              "ratio");
  bool GoalMet = true;
  for (const std::string& Path : Files) {
    double Ours = 0, Theirs = 0;
    // Warm the page cache and both allocators before timing.
    TimeOurs(Path, 3, Ours);
    TimeLib3ds(Lib, Path, 3, Theirs);
    const TCounts A = TimeOurs(Path, Rounds, Ours);
    const TCounts B = TimeLib3ds(Lib, Path, Rounds, Theirs);
    const double Ratio = Ours / Theirs;
    GoalMet = GoalMet && Ratio <= 0.5;
    std::printf("%-32s %8ld %8ld %12.1f %12.1f %7.3f%s\n",
                std::filesystem::path(Path).filename().string().c_str(), A.Vertices, A.Faces, Ours,
                Theirs, Ratio, A.Vertices == B.Vertices && A.Faces == B.Faces ? "" : "  (lib3ds counts differ)");
  }
  std::filesystem::remove(Generated);
  std::printf("median of %d loads each; goal (ours at most half of lib3ds's time on every file): %s\n", Rounds,
              GoalMet ? "met" : "NOT met");
  return 0;
}
