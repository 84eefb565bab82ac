// The scene's files as the page needs them: each model slot's meshes, flattened into
// triangles, with its materials and their decoded pictures, and the room's two pictures. No
// GL: the WebGL backend uploads what this hands it.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "scene/Bodies.h"
#include "scene/ViewVolume.h"
#include "image/DecodedImage.h"

// Position, normal and texture coordinate of one vertex, as the vertex buffers hold them.
struct TWebVertex {
  float X, Y, Z;
  float NX, NY, NZ;
  float S, T;
};

struct TWebMesh {
  std::vector<TWebVertex> Triangles;  // three vertices a face, in face order
  float Colour[3] = {};               // the colour an untextured mesh is drawn in (its diffuse)
  float Specular[3] = {};
  float Shininess = 0;
  std::shared_ptr<const TDecodedImage> Picture;  // null: drawn untextured
};

struct TWebModel {
  std::vector<TWebMesh> Meshes;  // in file order
  TBoundingSphere Bounds;        // negative radius: nothing to draw
};

// Reads model slot Slot's file from the working directory with the desktop's 3DS reader and
// decodes the pictures its materials name. A file that is missing or broken leaves the slot
// empty (or with what was read before the break); the reason goes to Problems.
TWebModel LoadWebModel(int Slot, std::vector<std::string>& Problems);

// A room picture ("wallpaper.bmp", "parkety.bmp"); null, with the reason in Problems, when it
// does not decode.
std::shared_ptr<const TDecodedImage> LoadWebPicture(const std::string& File, std::vector<std::string>& Problems);
