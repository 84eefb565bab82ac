// The room: a papered box with a parquet floor around the whole scene. Its two images are
// defined once at start-up and its faces recorded into a display list that binds them,
// replayed by one list call per draw.
#pragma once

#include <GL/gl.h>

#include <string>

#include "scene/Matrix4.h"

// The room's names are SceneResources.RoomList, RoomTexture (the wallpaper) and
// ParquetTexture.

// Defines both images on their textures, then records the room's list: the wallpaper on
// three faces, the parquet on the floor, the wallpaper again on the last two faces. Needs a
// current context with unit 0 active; leaves the 2D binding as it found it. When an image
// cannot be read no list is recorded (RoomList stays 0, the room is simply absent), and the
// decoder's error is passed on.
void BuildRoom();

// Defines the image of FileName, with its mipmaps and alpha 0 in every texel, on Texture.
// Throws EOrreryError naming the file when it cannot be read.
void LoadRoomTexture(const std::string& FileName, GLuint Texture);

// Draws the room with ModelView (the view times the room's placement, scene/Placements.h),
// nothing when there is no list. Leaves RoomTexture bound with the wallpaper, 2D texturing
// off, the modelview matrix as it found it.
void DrawRoom(const TMatrix4& ModelView);

// The GL state DrawRoom leaves, set without drawing (for a draw in which the room cannot be
// seen): RoomTexture bound, 2D texturing off, the current texture coordinate of its last
// vertex. Nothing when there is no room.
void LeaveStateOfRoom();
