// The scene's models get the textures of their pictures as each of them loads, and lose them
// with the scene; the pictures' pixels then live in GL alone.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "assets/writers/BmpWriter.h"
#include "platform/Errors.h"
#include "platform/GLEntryPoints.h"
#include "render/gl1/Scene.h"
#include "render/gl1/SceneState.h"
#include "render/gl1/ModelDraw.h"
#include "tests/models/ModelFixtures.h"
#include "tests/render/RenderFixtures.h"

namespace {

class SceneModelTextures : public ResetSceneGLTest {
 protected:
  void SetUp() override {
    ResetSceneGLTest::SetUp();
    WriteBmp24File(Dir.File("tex.bmp"), 2, 2, TexPixels.data());
  }
  // Every slot's file: a sphere, textured in every other slot.
  void WriteSlotFiles() {
    for (int Slot = 0; Slot < ModelCount; ++Slot)
      WriteSphereModel(Dir.File(ModelFile(Slot)), SphereMesh("Ball", {0, 0, 0}, 1, 6, 4, true), {200, 200, 200},
                       Slot % 2 ? "tex.bmp" : "");
  }
  // The textures of the loaded models' pictures; fails the test for a picture without one.
  std::set<GLuint> ModelTextures() {
    std::set<GLuint> Textures;
    for (const auto& Model : SceneResources.Models) {
      if (!Model) continue;
      for (const auto& Object : Model->Objects)
        if (Object->Material.Picture) {
          const GLuint Texture = PictureTexture(*Object->Material.Picture);
          EXPECT_NE(Texture, 0u) << Object->Name;
          EXPECT_TRUE(GL.glIsTexture(Texture));
          Textures.insert(Texture);
        }
    }
    return Textures;
  }

  const std::vector<uint8_t> TexPixels = std::vector<uint8_t>(2 * 2 * 3, 90);
  TTempDir Dir;
  TRecordingMessageBox Messages;
};

TEST_F(SceneModelTextures, AreMadeAsTheModelsLoadAndDeletedWhenTheyAreReleasedOrTheSceneReset) {
  WriteSlotFiles();
  for (void (*Release)() : {ReleaseModels, ResetScene}) {
    {
      TScopedWorkingDir Cwd(Dir.Path());
      LoadModels();
    }
    const std::set<GLuint> Textures = ModelTextures();
    EXPECT_EQ(Textures.size(), size_t(ModelCount / 2));
    Release();
    for (const GLuint Texture : Textures) EXPECT_FALSE(GL.glIsTexture(Texture)) << Texture;
  }
  EXPECT_TRUE(Messages.Messages.empty());
}

// A texture whose error ends a model's loading: the objects read before it keep their
// textures, drawn as before the error.
TEST_F(SceneModelTextures, AreMadeForWhatCameBeforeATexturesError) {
  WriteSlotFiles();
  Dir.Write("short.tga", std::vector<uint8_t>{1, 2, 3});  // shorter than a TGA header
  const auto Material = [](const std::string& Name, const std::string& Map) {
    return MaterialOf(Name, {1, 2, 3}, {std::move(T3DSChunk(ChunkId::TextureMap).Add(TextChunk(ChunkId::MapName, Map)))});
  };
  Dir.Write(ModelFile(TableSlot), FileOf({Material("Wood", "tex.bmp"), TriangleObject("Before", "Wood"),
                                   Material("Bad", "short.tga"), TriangleObject("After", "Wood")}));
  {
    TScopedWorkingDir Cwd(Dir.Path());
    EXPECT_THROW(LoadModels(), EOrreryError);
  }
  const auto& Model = SceneResources.Models[0];
  ASSERT_TRUE(Model);
  ASSERT_EQ(Model->ObjectCount(), 1);
  ASSERT_NE(Model->Objects[0]->Material.Picture, nullptr);
  EXPECT_NE(PictureTexture(*Model->Objects[0]->Material.Picture), 0u);
}

// The model keeps each picture's size and channels; the texture alone holds its pixels.
TEST_F(SceneModelTextures, HoldThePicturesPixelsInPlaceOfTheModel) {
  WriteSlotFiles();
  {
    TScopedWorkingDir Cwd(Dir.Path());
    LoadModels();
  }
  const auto& Picture = SceneResources.Models[1]->Objects.at(0)->Material.Picture;
  ASSERT_NE(Picture, nullptr);
  EXPECT_EQ(Picture->Width, 2);
  EXPECT_EQ(Picture->Height, 2);
  EXPECT_EQ(Picture->Channels, 3);
  EXPECT_TRUE(Picture->Pixels.empty());
  GL.glBindTexture(GL_TEXTURE_2D, PictureTexture(*Picture));
  GL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
  std::vector<uint8_t> Level0(TexPixels.size());
  GL.glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, Level0.data());
  GL.glPixelStorei(GL_PACK_ALIGNMENT, 4);
  EXPECT_EQ(Level0, TexPixels);
}

// Maps that no object keeps (a material's earlier map, a material no object uses) give their
// textures back once the model is read, or with the scene when an error cut the loading
// short; the ones kept stay.
TEST_F(SceneModelTextures, OfMapsNoObjectKeptAreDeletedAfterTheLoadingOrWithTheScene) {
  T3DSChunk Twice = MaterialOf("Twice", {1, 2, 3}, {});
  for (int Map = 0; Map < 2; ++Map)
    Twice.Add(std::move(T3DSChunk(ChunkId::TextureMap).Add(TextChunk(ChunkId::MapName, "tex.bmp"))));
  T3DSChunk Spare = MaterialOf("Spare", {1, 2, 3}, {});
  Spare.Add(std::move(T3DSChunk(ChunkId::TextureMap).Add(TextChunk(ChunkId::MapName, "tex.bmp"))));
  const std::vector<uint8_t> Bytes = FileOf({Twice, Spare, TriangleObject("A", "Twice")});
  for (void (*Release)() : {ReleaseUnheldPictureTextures, ResetScene}) {
    std::vector<std::shared_ptr<const TDecodedImage>> Given;
    std::vector<GLuint> Textures;
    const TTextureLoader Recording = [&](const std::string& Name) {
      Given.push_back(LoadPictureAsTexture(Name));
      Textures.push_back(PictureTexture(*Given.back()));
      return Given.back();
    };
    T3DModel Model;
    {
      TScopedWorkingDir Cwd(Dir.Path());
      ASSERT_TRUE(Model.LoadFrom(Read3DS(Bytes.data(), Bytes.size()), Recording));
    }
    ASSERT_EQ(Textures.size(), 3u);
    ASSERT_EQ(Model.Objects.at(0)->Material.Picture, Given[1]);
    Given.clear();
    Release();
    EXPECT_FALSE(GL.glIsTexture(Textures[0]));
    EXPECT_TRUE(GL.glIsTexture(Textures[1]));
    EXPECT_FALSE(GL.glIsTexture(Textures[2]));
    ReleaseModelPictures(Model);
    EXPECT_FALSE(GL.glIsTexture(Textures[1]));
  }
}

}  // namespace
