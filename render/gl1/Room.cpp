#include "render/gl1/Room.h"

#include <cstdint>
#include <vector>

#include "platform/GLEntryPoints.h"
#include "platform/LoadFailures.h"
#include "render/gl1/DrawState.h"
#include "render/gl1/SceneState.h"
#include "render/gl1/TexelPassThrough.h"
#include "render/gl1/PictureUpload.h"
#include "image/RoomBitmap.h"

namespace {

struct TRoomVertex {
  float X, Y, Z;
  GLshort S, T;
};

// The unit cube's faces; z is up, the floor is z = 0. Wallpaper repeats 10 x 10, parquet 7 x 7.
const TRoomVertex WallX1[4] = {{1, 1, 1, 0, 0}, {1, 1, 0, 10, 0}, {1, 0, 0, 10, 10}, {1, 0, 1, 0, 10}};
const TRoomVertex Ceiling[4] = {{0, 1, 1, 0, 0}, {1, 1, 1, 10, 0}, {1, 0, 1, 10, 10}, {0, 0, 1, 0, 10}};
const TRoomVertex WallX0[4] = {{0, 1, 1, 0, 0}, {0, 1, 0, 10, 0}, {0, 0, 0, 10, 10}, {0, 0, 1, 0, 10}};
const TRoomVertex Floor[4] = {{0, 1, 0, 0, 0}, {1, 1, 0, 7, 0}, {1, 0, 0, 7, 7}, {0, 0, 0, 0, 7}};
const TRoomVertex WallY1[4] = {{0, 1, 0, 0, 0}, {1, 1, 0, 10, 0}, {1, 1, 1, 10, 10}, {0, 1, 1, 0, 10}};
const TRoomVertex WallY0[4] = {{0, 0, 1, 0, 0}, {1, 0, 1, 10, 0}, {1, 0, 0, 10, 10}, {0, 0, 0, 0, 10}};

// No normal and no colour: the faces take whatever is current when the list is called.
void RecordFace(const TRoomVertex (&Face)[4]) {
  GL.glBegin(GL_POLYGON);
  for (const TRoomVertex& V : Face) {
    GL.glTexCoord2s(V.S, V.T);
    GL.glVertex3f(V.X, V.Y, V.Z);
  }
  GL.glEnd();
}

// The texture environment is not recorded: it stays GL_MODULATE (set when the images are
// defined) except while the room is drawn with its texels passed through.
void BindRoomImage(GLuint Texture) { GL.glBindTexture(GL_TEXTURE_2D, Texture); }

void CallRoomList() { GL.glCallList(SceneResources.RoomList); }

}  // namespace

void LoadRoomTexture(const std::string& FileName, GLuint Texture) {
  const TLoadingFile Loading(FileName);  // a decoder's error is about it
  // The decoder hands out red, green and blue rows whatever depth the file has, bottom row
  // first.
  const TDecodedImage Bitmap = DecodeRoomBitmap(FileName);
  TDecodedImage Texels;
  Texels.Width = Bitmap.Width;
  Texels.Height = Bitmap.Height;
  Texels.Channels = 4;
  const size_t Pixels = size_t(Bitmap.Width) * Bitmap.Height;
  Texels.Pixels.resize(Pixels * 4);
  for (size_t I = 0; I < Pixels; ++I) {
    const uint8_t* Source = &Bitmap.Pixels[I * size_t(Bitmap.Channels)];
    uint8_t* Target = &Texels.Pixels[I * 4];
    Target[0] = Source[0];
    Target[1] = Source[1];
    Target[2] = Source[2];
    // Alpha 0 marks room texels: the shaders light the room steadily by it, since the room
    // sends no normals of its own.
    Target[3] = 0;
  }
  DefinePicture(Texture, Texels, 4);
}

void BuildRoom() {
  // Each image is defined once, on a texture of its own, and the list only binds them:
  // redefining one shared texture inside the list would upload three full mipmap chains on
  // every scene draw. The list leaves the state that redefinition would: RoomTexture, holding
  // the wallpaper, bound on unit 0, and 2D texturing off.
  const GLuint PreviousBinding = PassNotes.State.Bound2D;
  GLuint Wallpaper = 0, Parquet = 0;
  GL.glGenTextures(1, &Wallpaper);
  GL.glGenTextures(1, &Parquet);
  try {
    LoadRoomTexture("wallpaper.bmp", Wallpaper);
    LoadRoomTexture("parkety.bmp", Parquet);
  } catch (...) {
    // No list is recorded: the room is absent rather than broken.
    GL.glDeleteTextures(1, &Wallpaper);
    GL.glDeleteTextures(1, &Parquet);
    BindTexture2D(PreviousBinding);
    throw;
  }
  BindTexture2D(PreviousBinding);
  SceneResources.RoomTexture = Wallpaper;
  SceneResources.ParquetTexture = Parquet;

  const GLuint List = GL.glGenLists(1);
  SceneResources.RoomList = List;
  GL.glNewList(List, GL_COMPILE);
  GL.glEnable(GL_TEXTURE_2D);
  BindRoomImage(Wallpaper);
  RecordFace(WallX1);
  RecordFace(Ceiling);
  RecordFace(WallX0);
  BindRoomImage(Parquet);
  RecordFace(Floor);
  BindRoomImage(Wallpaper);
  RecordFace(WallY1);
  RecordFace(WallY0);
  GL.glDisable(GL_TEXTURE_2D);
  GL.glEndList();
}

void LeaveStateOfRoom() {
  if (SceneResources.RoomList == 0) return;
  // Kept beside the list: what it binds last, switches last and sends last.
  BindTexture2D(SceneResources.RoomTexture);
  SetTexture2D(false);
  const TRoomVertex& Last = WallY0[3];
  GL.glTexCoord2s(Last.S, Last.T);
}

void DrawRoom(const TMatrix4& ModelView) {
  if (SceneResources.RoomList == 0) return;
  GL.glPushMatrix();
  GL.glLoadMatrixd(ModelView.Data());
  // Under the scene program the room's texels are shown unlit: the same colours without
  // the cost of the program's lighting for every pixel of the view.
  if (SceneProgramCurrent())
    DrawTexelsPassedThrough(CallRoomList);
  else
    CallRoomList();
  GL.glPopMatrix();
  // What the list leaves: the wallpaper bound, 2D texturing off.
  NoteBound2D(SceneResources.RoomTexture);
  NoteTexture2D(false);
}
