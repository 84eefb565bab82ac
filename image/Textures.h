// The texture front end: an image file named by a material becomes a decoded picture.
//
// `LoadPicture` dispatches on the name's last four characters to the BMP, JPEG and TGA
// readers. It reports the readers' failures in a message box and gives null. Two kinds of
// failure are passed on instead, as EOrreryError: a TGA that cannot be opened or is shorter
// than its header, and a JPEG that fails to decode.
//
// A load runs in three steps, each in a place of its own: find and read the file, decode it
// (image/TextureDecode.h), and the readers' message texts (image/TextureMessages.h).
// Making a texture of the picture is the drawing backend's (render/gl1/PictureUpload.h).
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "image/DecodedImage.h"
#include "image/ImageLimits.h"
#include "image/TextureFiles.h"

// The picture FileName names, from the working directory (FromResource: from the program's
// embedded resources, which are not built, so every name is reported missing); null, after
// the readers' report, when it does not load.
std::shared_ptr<const TDecodedImage> LoadPicture(const std::string& FileName, bool FromResource);

// LoadPicture(FileName, false): what a model loads its material pictures with.
std::shared_ptr<const TDecodedImage> LoadMaterialPicture(const std::string& FileName);

// The readers' path for one kind: finds FileName inside Folder ("" for the working
// directory), reads it and decodes it as Kind into Image. A failure is reported as the
// readers report it (their message box, or their error raised) and gives false; Kind None
// gives false in silence.
bool ReadTexturePicture(const std::string& Folder, const std::string& FileName, TImageKind Kind,
                        TDecodedImage& Image);

// The readers' limits under the current context: its largest texture side, as the context
// told it when it was made current (platform/GLInfo.h). With none current (no context yet, or
// already released) the fixed limits hold.
TImageLimits CurrentImageLimits();

// Turns Count packed blue-green-red triples into red-green-blue, in place.
void SwapRedBlue(void* Pixels, size_t Count);
