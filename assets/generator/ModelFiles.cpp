/*
 * Copies a model's materials and meshes into the 3DS writer's structures, turning each vertex into
 * file axes and narrowing numbers to the format's sizes. The file is written last, once the whole
 * model has been converted.
 */
#include "assets/generator/ModelFiles.h"

#include <stdexcept>

#include "assets/writers/ThreeDSWriter.h"

void WriteModelFile(const std::string& Dir, const TModelSpec& Model) {
  T3DSFileData File;
  for (const TMaterialSpec& Material : Model.Materials) {
    T3DSMaterialData Data;
    Data.Name = Material.Name;
    Data.Ambient = Material.Ambient;
    Data.Diffuse = Material.Diffuse;
    Data.Specular = Material.Specular;
    Data.ShininessPercent = static_cast<uint16_t>(Material.ShininessPercent);
    Data.TextureFile = Material.TextureFile;
    File.Materials.push_back(Data);
  }
  for (const TMeshObject& Object : Model.Objects) {
    // Stays false when no material bears the object's name; the mesh then goes out without texture
    // coordinates, as it does for a plain-coloured material.
    bool Textured = false;
    for (const TMaterialSpec& Material : Model.Materials)
      if (Material.Name == Object.MaterialName) Textured = !Material.TextureFile.empty();
    T3DSMeshData Mesh;
    Mesh.Name = Object.Name;
    Mesh.Material = Object.MaterialName;
    for (const TVec3& Point : Object.Vertices) {
      const TVec3 P = ToFileAxes(Point, Model.Frame);
      Mesh.Vertices.push_back({static_cast<float>(P.X), static_cast<float>(P.Y), static_cast<float>(P.Z)});
    }
    if (Textured)
      for (const TTexCoordPair& Pair : Object.TexCoords) Mesh.TexCoords.push_back({Pair.U, Pair.V});
    for (const auto& Face : Object.Faces) {
      // Checked before the casts below, which would wrap 65536 to 0 and join the face to the wrong
      // vertex. The exception leaves before Write3DSFile is called.
      for (int Index : Face)
        if (Index < 0 || Index > 65535) throw std::runtime_error(Model.FileName + ": vertex index beyond 16 bits");
      Mesh.Faces.push_back({static_cast<uint16_t>(Face[0]), static_cast<uint16_t>(Face[1]),
                            static_cast<uint16_t>(Face[2])});
    }
    File.Meshes.push_back(Mesh);
  }
  Write3DSFile(Dir + "/" + Model.FileName, File);
}
