/*
 * Turns one model load into text: a failed load gives a single line and false, a successful one a
 * totals line and then a line per object. Nothing is written until loading has ended.
 */
#include "models/ModelInspect.h"

#include <cstdio>

#include "models/Unit3DS.h"
#include "platform/Errors.h"

namespace {

// Pattern must take exactly three doubles; text beyond 127 characters is cut off.
std::string Format(const char* Pattern, double R, double G, double B) {
  char Text[128];
  std::snprintf(Text, sizeof Text, Pattern, R, G, B);
  return Text;
}

// A kept file name without a picture is what tells "missing" from "none".
const char* TextureState(const TMaterial& Material) {
  if (Material.HasTexture) return "loaded";
  return Material.TextureFileName.empty() ? "none" : "missing";
}

}  // namespace

bool Describe3DSFile(const std::string& FileName, std::ostream& Out) {
  T3DModel Model;
  bool Loaded;
  try {
    Loaded = Model.LoadFromFile(FileName);
  } catch (const EOrreryError& Error) {
    // Objects kept from before a texture's error are not listed.
    Out << FileName << ": error: " << Error.what() << '\n';
    return false;
  }
  // A load that stopped early still returns true, so it is listed like a whole one.
  if (!Loaded) {
    Out << FileName
        << (Model.LoadOutcome() == TLoadOutcome::CannotOpen ? ": error: cannot open"
                                                            : ": not a 3DS file")
        << '\n';
    return false;
  }
  long Vertices = 0, Faces = 0;
  for (const auto& Object : Model.Objects) {
    Vertices += Object->VertexCount;
    // Counted after invalid faces were dropped, so this can be less than the file's own count.
    Faces += Object->FaceCount;
  }
  Out << FileName << ": objects=" << Model.ObjectCount() << " vertices=" << Vertices
      << " faces=" << Faces << '\n';
  for (const auto& Object : Model.Objects) {
    const TMaterial& Material = Object->Material;
    const TColorRGBA& D = Material.Diffuse.Color;
    Out << "  object " << Object->ObjectId << " \"" << Object->Name << "\" vertices="
        << Object->VertexCount << " texcoords=" << Object->TexCoordCount
        << " faces=" << Object->FaceCount << " material=\"" << Material.Name << "\" diffuse="
        << Format("(%.3f,%.3f,%.3f)", D.R, D.G, D.B) << " texture=\""
        << Material.TextureFileName << "\" " << TextureState(Material) << '\n';
  }
  return true;
}
