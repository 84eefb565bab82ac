// The room: a papered box with a parquet floor around the whole scene, recorded once into a
// display list together with its texture images and replayed by one list call per draw.
#pragma once

#include <GL/gl.h>

#include <string>

extern GLuint RoomList;     // the room's display list; 0 while there is none
extern GLuint RoomTexture;  // one texture shared by both images: the list redefines it

// Records the room's list: the wallpaper on three faces, the parquet on the floor, the
// wallpaper again on the last two faces. Needs a current context with unit 0 active.
// When an image cannot be read the recording is closed and thrown away (RoomList stays 0,
// the room is simply absent), and the decoder's error is passed on.
void BuildRoom();

// Defines the image of FileName, with its mipmaps and alpha 0 in every texel, on Texture.
// Throws EOrreryError naming the file when it cannot be read.
void LoadRoomTexture(const std::string& FileName, GLuint Texture);

// Draws the room, spanning x and y from -805 to 805 and z from -305 (floor) to 1305, with the
// current modelview matrix. Leaves RoomTexture bound with the wallpaper, 2D texturing off.
void DrawRoom();
