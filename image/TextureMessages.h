// What the user is told when a texture does not load, in the readers' own words: the texts
// and captions of their message boxes, and the errors two of them pass on to the caller
// instead (a TGA that cannot be opened or is shorter than its header, a JPEG that fails to
// decode).
#pragma once

#include <string>

#include "image/TextureDecode.h"

struct TTextureMessage {
  std::string Text;
  std::string Caption;  // of the message box; "" when Raised
  bool Raised = false;  // passed on as an error (EOrreryError) with Text, not shown
};

// For Decode, a load of the texture named Name (as the material or the caller gave it) that
// failed.
TTextureMessage TextureFailureMessage(const std::string& Name, const TTextureDecode& Decode);

// For Decode, a texture that decoded from a damaged file (Decode.Damage): shown, and the
// picture is used all the same.
TTextureMessage TextureDamageMessage(const std::string& Name, const TTextureDecode& Decode);

// The embedded-resource source is not built: every name is missing from it.
TTextureMessage MissingResourceMessage(const std::string& Name, TImageKind Kind);
