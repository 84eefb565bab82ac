/*
 * Turns shader files, models and pictures into the GL objects that the frame's passes draw with;
 * BuildWebResources runs it all and fills one TWebResources. The programs come first, so a shader
 * that fails to build throws before a model or picture is loaded. Meshes, the room and the quad go
 * through DescribeVertices and share one vertex layout; pictures go through UploadPicture, the
 * room's by way of UploadRoomPicture. The render targets come last, and the default framebuffer is
 * bound again at the end. A GL context must be current throughout.
 */
#include "render/webgl/WebGLResources.h"

#include <cstddef>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace {

std::string ReadText(const std::string& Path) {
  std::ifstream In(Path, std::ios::binary);
  if (!In) throw std::runtime_error("\"" + Path + "\" could not be read");
  std::ostringstream Text;
  // An empty file gives an empty string: inserting no characters only sets a fail bit on Text, and
  // str() ignores it.
  Text << In.rdbuf();
  return Text.str();
}

GLuint CompileShader(GLenum Kind, const std::string& Path) {
  const std::string Source = ReadText(Path);
  const GLuint Shader = glCreateShader(Kind);
  const char* Text = Source.c_str();
  // The null length array makes GL read up to the terminating zero. GL copies the text, so Source
  // may go when the function returns.
  glShaderSource(Shader, 1, &Text, nullptr);
  glCompileShader(Shader);
  GLint Done = 0;
  glGetShaderiv(Shader, GL_COMPILE_STATUS, &Done);
  if (!Done) {
    // Zero-filled, so the message stays well formed if GL writes no log; a longer log is cut to
    // 4095 characters.
    char Log[4096] = {};
    glGetShaderInfoLog(Shader, sizeof Log, nullptr, Log);
    throw std::runtime_error("\"" + Path + "\" does not compile: " + Log);
  }
  return Shader;
}

TWebProgramInfo BuildProgram(const std::string& Folder, const char* Vertex, const char* Fragment) {
  TWebProgramInfo Info;
  const GLuint P = glCreateProgram();
  glAttachShader(P, CompileShader(GL_VERTEX_SHADER, Folder + "/" + Vertex));
  glAttachShader(P, CompileShader(GL_FRAGMENT_SHADER, Folder + "/" + Fragment));
  glLinkProgram(P);
  GLint Done = 0;
  glGetProgramiv(P, GL_LINK_STATUS, &Done);
  if (!Done) {
    char Log[4096] = {};
    glGetProgramInfoLog(P, sizeof Log, nullptr, Log);
    throw std::runtime_error(std::string("\"") + Vertex + "\" and \"" + Fragment + "\" do not link: " + Log);
  }
  Info.Program = P;
  // Locations exist only after linking. A name the program does not use gives -1, and GL ignores a
  // uniform set at -1, so one list of names serves all the programs.
  const auto At = [P](const char* Name) { return glGetUniformLocation(P, Name); };
  Info.Projection = At("Projection");
  Info.ModelView = At("ModelView");
  Info.NormalMatrix = At("NormalMatrix");
  Info.Textured = At("Textured");
  Info.SunMargin = At("SunMargin");
  Info.LodBias = At("LodBias");
  Info.LightPosition = At("LightPosition");
  Info.LightAmbient = At("LightAmbient");
  Info.LightDiffuse = At("LightDiffuse");
  Info.LightSpecular = At("LightSpecular");
  Info.MaterialColour = At("MaterialColour");
  Info.MaterialSpecular = At("MaterialSpecular");
  Info.Shininess = At("Shininess");
  Info.CameraPos = At("CameraPos");
  Info.GlowOnly = At("GlowOnly");
  Info.Step = At("Step");
  Info.Texture = At("Texture");
  Info.Environment = At("Environment");
  // glUniform acts on the program in use, and the values stay with that program. So the samplers
  // are tied once to their units: Texture reads unit 0, Environment unit 1.
  glUseProgram(P);
  if (Info.Texture >= 0) glUniform1i(Info.Texture, 0);
  if (Info.Environment >= 0) glUniform1i(Info.Environment, 1);
  if (Info.LodBias >= 0) glUniform1f(Info.LodBias, WebLodBias);
  glUseProgram(0);
  return Info;
}

// Position at 0, normal at 1, texture coordinate at 2, as every vertex shader names them.
void DescribeVertices(GLuint& Array, GLuint& Buffer, const void* Data, size_t Bytes) {
  glGenVertexArrays(1, &Array);
  // The array object records each attribute together with the buffer bound at that moment, so both
  // must be bound before the pointers are set. Binding Array alone then brings the layout back.
  glBindVertexArray(Array);
  glGenBuffers(1, &Buffer);
  glBindBuffer(GL_ARRAY_BUFFER, Buffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(Bytes), Data, GL_STATIC_DRAW);
  const GLsizei Stride = sizeof(TWebVertex);
  glEnableVertexAttribArray(0);
  // With a buffer bound, the last argument is a byte offset into it, not an address.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, Stride, reinterpret_cast<void*>(offsetof(TWebVertex, X)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, Stride, reinterpret_cast<void*>(offsetof(TWebVertex, NX)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, Stride, reinterpret_cast<void*>(offsetof(TWebVertex, S)));
  // Unbound so that later attribute calls cannot change this array. The GL_ARRAY_BUFFER binding is
  // not part of it and stays.
  glBindVertexArray(0);
}

// The desktop's filters: linear magnification, bilinear in one mipmap level when minified
// (the level-of-detail bias is the shaders'). The chain is WebGL's 2 x 2 box average.
GLuint UploadPicture(const TDecodedImage& Image) {
  GLuint Texture = 0;
  glGenTextures(1, &Texture);
  glBindTexture(GL_TEXTURE_2D, Texture);
  // The rows are read as tightly packed. Under GL's default alignment of 4, an RGB picture 5
  // texels wide, 15 bytes a row, would be read as 16 bytes a row and come out skewed.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Any channel count but 4 is uploaded as RGB, so Pixels must then hold three bytes a texel.
  const bool Rgba = Image.Channels == 4;
  glTexImage2D(GL_TEXTURE_2D, 0, Rgba ? GL_RGBA8 : GL_RGB8, Image.Width, Image.Height, 0,
               Rgba ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE, Image.Pixels.data());
  // The minifying filter below reads mipmaps; without the chain the texture would be incomplete
  // and sample as black.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  return Texture;
}

// Room pictures carry alpha 0 in every texel: the shaders show them unlit by it.
GLuint UploadRoomPicture(const TDecodedImage& Image) {
  TDecodedImage Room;
  Room.Width = Image.Width;
  Room.Height = Image.Height;
  Room.Channels = 4;
  const size_t Count = static_cast<size_t>(Image.Width) * Image.Height;
  Room.Pixels.resize(Count * 4);
  for (size_t I = 0; I < Count; ++I) {
    // The source advances by its own channel count, the copy by 4: with 3 channels, texel 2 goes
    // from bytes 6 to 8 into bytes 8 to 10. A source alpha is dropped.
    for (int C = 0; C < 3; ++C) Room.Pixels[I * 4 + C] = Image.Pixels[I * Image.Channels + C];
    Room.Pixels[I * 4 + 3] = 0;
  }
  return UploadPicture(Room);
}

// The unit cube's faces; z is up, the floor is z = 0. Wallpaper repeats 10 x 10, parquet 7 x 7.
// Each quad is two triangles (0, 1, 2) and (0, 2, 3), as GL fans out a polygon.
struct TRoomCorner {
  float X, Y, Z, S, T;
};
// Texture coordinates above 1 rely on GL's default repeat wrapping, which UploadPicture leaves in
// place.
const TRoomCorner RoomFaces[6][4] = {
    {{1, 1, 1, 0, 0}, {1, 1, 0, 10, 0}, {1, 0, 0, 10, 10}, {1, 0, 1, 0, 10}},  // x = 1
    {{0, 1, 1, 0, 0}, {1, 1, 1, 10, 0}, {1, 0, 1, 10, 10}, {0, 0, 1, 0, 10}},  // ceiling
    {{0, 1, 1, 0, 0}, {0, 1, 0, 10, 0}, {0, 0, 0, 10, 10}, {0, 0, 1, 0, 10}},  // x = 0
    {{0, 1, 0, 0, 0}, {1, 1, 0, 7, 0}, {1, 0, 0, 7, 7}, {0, 0, 0, 0, 7}},      // floor
    {{0, 1, 0, 0, 0}, {1, 1, 0, 10, 0}, {1, 1, 1, 10, 10}, {0, 1, 1, 0, 10}},  // y = 1
    {{0, 0, 1, 0, 0}, {1, 0, 1, 10, 0}, {1, 0, 0, 10, 10}, {0, 0, 0, 0, 10}},  // y = 0
};

// Writes 6 x 6 = 36 vertices in the order of RoomFaces, without an index buffer. The floor is the
// fourth face, so it takes vertices 18 to 23, and a draw that changes the picture must split the
// range there.
void BuildRoom(TWebResources& R) {
  std::vector<TWebVertex> Vertices;
  for (const auto& Face : RoomFaces)
    for (int K : {0, 1, 2, 0, 2, 3}) {
      const TRoomCorner& C = Face[K];
      // Every face gets the normal (0, 0, 1), walls included, so it does not tell which way a face
      // looks.
      Vertices.push_back({C.X, C.Y, C.Z, 0, 0, 1, C.S, C.T});
    }
  DescribeVertices(R.RoomArray, R.RoomBuffer, Vertices.data(), Vertices.size() * sizeof(TWebVertex));
}

void BuildQuad(TWebResources& R) {
  const TWebVertex Quad[6] = {
      {-1, -1, -1, 0, 0, 1, 0, 0}, {1, -1, -1, 0, 0, 1, 1, 0}, {1, 1, -1, 0, 0, 1, 1, 1},
      {-1, -1, -1, 0, 0, 1, 0, 0}, {1, 1, -1, 0, 0, 1, 1, 1},  {-1, 1, -1, 0, 0, 1, 0, 1}};
  DescribeVertices(R.QuadArray, R.QuadBuffer, Quad, sizeof Quad);
}

// 8 bits a channel as the desktop's copies; RGBA, since WebGL need not render into RGB.
// Linear filters, repeating, as the desktop's textures.
TWebRenderTarget BuildBloomTarget(GLuint Depth) {
  TWebRenderTarget Target;
  glGenTextures(1, &Target.Texture);
  glBindTexture(GL_TEXTURE_2D, Target.Texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, BloomTextureSize, BloomTextureSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // GL's default minifying filter needs mipmaps, and this texture has level 0 alone; it would be
  // incomplete without this line.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glGenFramebuffers(1, &Target.Framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, Target.Framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, Target.Texture, 0);
  // The three bloom targets share this depth buffer, so a pass that tests depth must clear it
  // first or it meets the depths of the pass before.
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, Depth);
  return Target;
}

GLuint BuildDepth(int Size) {
  GLuint Depth = 0;
  glGenRenderbuffers(1, &Depth);
  glBindRenderbuffer(GL_RENDERBUFFER, Depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, Size, Size);
  return Depth;
}

void BuildTargets(TWebResources& R) {
  R.BloomDepth = BuildDepth(BloomTextureSize);
  R.SceneTarget = BuildBloomTarget(R.BloomDepth);
  R.BlurTarget = BuildBloomTarget(R.BloomDepth);
  R.BloomTarget = BuildBloomTarget(R.BloomDepth);

  // The cube map starts black, with its whole chain, as the first frame's glow reads it
  // before any face is captured.
  R.CubeDepth = BuildDepth(CubeFaceSize);
  glGenTextures(1, &R.CubeMap);
  glBindTexture(GL_TEXTURE_CUBE_MAP, R.CubeMap);
  std::vector<uint8_t> Black(CubeFaceSize * CubeFaceSize * 4, 0);
  // The face constants are consecutive from +X: +X, -X, +Y, -Y, +Z, -Z. Face 3 is therefore -Y,
  // here and in CubeFramebuffers.
  for (int Face = 0; Face < CubeFaceCount; ++Face)
    glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + Face, 0, GL_RGBA8, CubeFaceSize, CubeFaceSize, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, Black.data());
  // Drawing into a face changes level 0 alone, so the chain has to be generated again after a
  // capture.
  glGenerateMipmap(GL_TEXTURE_CUBE_MAP);
  // GL's defaults, which the desktop keeps.
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  for (int Face = 0; Face < CubeFaceCount; ++Face) {
    glGenFramebuffers(1, &R.CubeFramebuffers[static_cast<size_t>(Face)]);
    glBindFramebuffer(GL_FRAMEBUFFER, R.CubeFramebuffers[static_cast<size_t>(Face)]);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_CUBE_MAP_POSITIVE_X + Face, R.CubeMap, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, R.CubeDepth);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace

void BuildWebResources(TWebResources& R, const std::string& Folder, std::vector<std::string>& Problems) {
  const auto Program = [&R](TWebProgram Id) -> TWebProgramInfo& { return R.Programs[static_cast<size_t>(Id)]; };
  Program(TWebProgram::Scene) = BuildProgram(Folder, "lit.vert", "scene.frag");
  Program(TWebProgram::Glaze) = BuildProgram(Folder, "lit.vert", "glaze.frag");
  Program(TWebProgram::Glow) = BuildProgram(Folder, "lit.vert", "glow.frag");
  Program(TWebProgram::Mirror) = BuildProgram(Folder, "mirror.vert", "mirror.frag");
  Program(TWebProgram::Blur) = BuildProgram(Folder, "quad.vert", "blur.frag");
  Program(TWebProgram::Overlay) = BuildProgram(Folder, "quad.vert", "overlay.frag");
  Program(TWebProgram::Room) = BuildProgram(Folder, "room.vert", "room.frag");
  glUseProgram(Program(TWebProgram::Scene).Program);
  // Only Scene gets 1 here; Glaze and Glow, linked from the same vertex shader, start with GL's
  // initial 0.
  glUniform1i(Program(TWebProgram::Scene).SunMargin, 1);
  glUseProgram(0);

  // A picture that several meshes share (one material's) is uploaded once.
  // Keyed by the picture itself, which the map keeps alive while the models come and go.
  std::map<std::shared_ptr<const TDecodedImage>, GLuint> Uploaded;
  for (int Slot = 0; Slot < ModelCount; ++Slot) {
    const TWebModel Model = LoadWebModel(Slot, Problems);
    R.Bounds.Slots[static_cast<size_t>(Slot)] = Model.Bounds;
    for (const TWebMesh& Mesh : Model.Meshes) {
      TWebMeshBuffer Buffer;
      DescribeVertices(Buffer.Array, Buffer.Buffer, Mesh.Triangles.data(), Mesh.Triangles.size() * sizeof(TWebVertex));
      // Counts vertices, not triangles: 12 triangles give 36.
      Buffer.Count = static_cast<GLsizei>(Mesh.Triangles.size());
      if (Mesh.Picture) {
        // A new key starts at 0, which glGenTextures never returns, so 0 means not uploaded yet.
        GLuint& Texture = Uploaded[Mesh.Picture];
        if (Texture == 0) Texture = UploadPicture(*Mesh.Picture);
        Buffer.Texture = Texture;
      }
      for (int C = 0; C < 3; ++C) {
        Buffer.Colour[C] = Mesh.Colour[C];
        Buffer.Specular[C] = Mesh.Specular[C];
      }
      Buffer.Shininess = Mesh.Shininess;
      // The copy holds GL names, not the data behind them, so no buffer or texture is duplicated.
      R.Models[static_cast<size_t>(Slot)].push_back(Buffer);
    }
  }
  // The room is drawn only with both pictures, as on the desktop.
  const auto Wallpaper = LoadWebPicture("wallpaper.bmp", Problems);
  const auto Parquet = LoadWebPicture("parkety.bmp", Problems);
  // With either picture absent, RoomArray, Wallpaper and Parquet keep their initial 0.
  if (Wallpaper && Parquet) {
    R.Wallpaper = UploadRoomPicture(*Wallpaper);
    R.Parquet = UploadRoomPicture(*Parquet);
    BuildRoom(R);
  }
  BuildQuad(R);
  BuildTargets(R);
}
