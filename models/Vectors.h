// The shared geometry and colour types of the model unit, and the few vector operations the
// normal generator and the material reader need.
//
// Every result is written through an output argument that is never one of the inputs, and
// every stored component is a single-precision float computed in the order X, Y, Z.
#pragma once

#include <cstdint>

// A position, direction or normal; laid out as a 3DS point (three little-endian floats).
struct TVector3 {
  float X = 0, Y = 0, Z = 0;
};

// A colour as glMaterialfv takes it: four floats from 0 to 1.
struct TColorRGBA {
  float R = 0, G = 0, B = 0, A = 0;
};

// One texture coordinate pair as a 3DS file stores it.
struct TTexCoord {
  float U = 0, V = 0;
};

// One triangle: three indices into its object's vertex array, in the file's order.
struct TFace {
  int32_t A = 0, B = 0, C = 0;
};

void VectorZero(TVector3& V);
// The length, summed and rooted in double precision, rounded once to single.
float VectorLength(const TVector3& V);
// Divides V by its length in place unless the length is 0; returns the length.
float VectorNormalize(TVector3& V);
void VectorAdd(const TVector3& A, const TVector3& B, TVector3& C);
void VectorSubtract(const TVector3& A, const TVector3& B, TVector3& C);
void VectorDivide(const TVector3& A, TVector3& C, float S);
void VectorCross(const TVector3& A, const TVector3& B, TVector3& C);
// Red in the low byte, then green, then blue; the top byte is ignored; alpha is 1.
void ColorFromInt(TColorRGBA& C, uint32_t Packed);
