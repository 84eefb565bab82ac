// The desktop backend's side of the models: their material pictures as GL textures, and
// their meshes drawn in immediate mode.
//
// A model (models/Unit3DS.h) holds plain data: meshes, materials and decoded pictures. The
// textures made from the pictures are kept here, in a table keyed by the picture, so that
// the objects that share a material's picture share one texture. The table holds each
// picture it has a texture for, so that no other picture can come to live at its address
// while its texture is remembered.
//
// The scene's models are read with LoadPictureAsTexture: each picture becomes a texture as
// soon as it is decoded and its pixels are freed, so the model keeps only the picture's size
// and the memory of one picture serves the next.
#pragma once

#include <memory>
#include <string>

#include "platform/GLEntryPoints.h"
#include "image/DecodedImage.h"

class T3DModel;

// A picture loader for T3DModel::LoadFromFile: decodes FileName as LoadMaterialPicture does
// (image/Textures.h, with its messages and errors), makes its texture at once and returns a
// picture of the same size and channels without pixels, which the texture is remembered
// for; nullptr when the picture could not be read. Needs a current context; leaves the
// texture bound to GL_TEXTURE_2D.
std::shared_ptr<const TDecodedImage> LoadPictureAsTexture(const std::string& FileName);

// Deletes the textures of the pictures that only this table still holds: those whose
// materials took a later map in their place while their model was read.
void ReleaseUnheldPictureTextures();

// Makes one texture for each distinct picture of Model's materials that has none yet, in
// the order of the objects, and remembers it (a picture LoadPictureAsTexture returned has no
// pixels to give again, and is skipped). Needs a current context; leaves the last
// texture made bound to GL_TEXTURE_2D, as each upload does.
void UploadModelPictures(const T3DModel& Model);

// Deletes the textures of Model's pictures and forgets them. Needs the context they were
// made on, current.
void ReleaseModelPictures(const T3DModel& Model);

// Forgets every texture without a GL call: for a context that is gone with its textures.
void ForgetAllPictureTextures();

// The texture made for Picture; 0 when it has none.
GLuint PictureTexture(const TDecodedImage& Picture);

// Draws every object of Model: its material (ambient, diffuse, specular, emission,
// shininess on the front faces; texture generation off; 2D texturing on with the picture's
// texture bound, or off) and its triangles, with a normal and a texture coordinate (or the
// diffuse colour, untextured) for each corner. A textured material whose picture has no
// texture binds 0.
void DrawModel(const T3DModel& Model);

// The GL state DrawModel leaves behind (its last material, the colour its vertices send when
// it has no texture, the last texture coordinate and normal), set without drawing: for a
// model that is known to give no fragment, so that later draws see what they would have seen.
void LeaveStateOfModelDraw(const T3DModel& Model);
