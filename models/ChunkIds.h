// The 3DS chunk ids the loader recognises, and the neighbours it meets and passes over.
#pragma once

#include <cstdint>

namespace ChunkId {
constexpr uint16_t Main = 0x4D4D;         // M3DMAGIC: the whole file
constexpr uint16_t Version = 0x0002;      // M3D_VERSION: uint32
constexpr uint16_t EditorData = 0x3D3D;   // MDATA: materials and objects
constexpr uint16_t MeshVersion = 0x3D3E;  // MESH_VERSION: uint32
constexpr uint16_t Keyframer = 0xB000;    // KFDATA: animation, not read

constexpr uint16_t MaterialEntry = 0xAFFF;  // MAT_ENTRY
constexpr uint16_t MaterialName = 0xA000;   // MAT_NAME: zero-terminated text
constexpr uint16_t Ambient = 0xA010;        // MAT_AMBIENT: a wrapped colour
constexpr uint16_t Diffuse = 0xA020;        // MAT_DIFFUSE
constexpr uint16_t Specular = 0xA030;       // MAT_SPECULAR
constexpr uint16_t Shininess = 0xA040;      // MAT_SHININESS: a wrapped percentage
constexpr uint16_t Transparency = 0xA050;   // MAT_TRANSPARENCY: not read
constexpr uint16_t TextureMap = 0xA200;     // MAT_TEXMAP
constexpr uint16_t MapName = 0xA300;        // MAT_MAPNAME: zero-terminated text
constexpr uint16_t MapTiling = 0xA351;      // MAT_MAP_TILING: not read
constexpr uint16_t MapUOffset = 0xA358;     // MAT_MAP_UOFFSET: not read

constexpr uint16_t ColorF = 0x0010;           // three floats
constexpr uint16_t Color24 = 0x0011;          // three bytes
constexpr uint16_t LinColor24 = 0x0012;       // three bytes, gamma-corrected twin
constexpr uint16_t LinColorF = 0x0013;        // three floats, gamma-corrected twin
constexpr uint16_t IntPercentage = 0x0030;    // uint16
constexpr uint16_t FloatPercentage = 0x0031;  // float

constexpr uint16_t NamedObject = 0x4000;    // NAMED_OBJECT: name, then the object
constexpr uint16_t TriangleMesh = 0x4100;   // N_TRI_OBJECT
constexpr uint16_t PointArray = 0x4110;     // POINT_ARRAY: uint16 n, n x 3 floats
constexpr uint16_t FaceArray = 0x4120;      // FACE_ARRAY: uint16 n, n x 4 uint16, children
constexpr uint16_t MaterialGroup = 0x4130;  // MSH_MAT_GROUP: name, uint16 n, n x uint16
constexpr uint16_t TexVerts = 0x4140;       // TEX_VERTS: uint16 n, n x 2 floats
constexpr uint16_t SmoothGroup = 0x4150;    // SMOOTH_GROUP: not read
constexpr uint16_t MeshMatrix = 0x4160;     // MESH_MATRIX: not read
constexpr uint16_t Light = 0x4600;          // N_DIRECT_LIGHT: not read
constexpr uint16_t Camera = 0x4700;         // N_CAMERA: not read
}  // namespace ChunkId
