// FFmpeg's reading and writing of files through descriptors the program opened itself. A
// name is then never read as a URL: "pipe:1.mkv", "my:clip.mp4" or "tcp://host/x.mkv" is a
// file like any other, the descriptor shows what it is before FFmpeg reads a byte, and no
// demuxer or muxer can open anything else by a name of its own.
#pragma once

extern "C" {
#include <libavformat/avformat.h>
}

#include <string>

// An I/O context over Fd, which stays the caller's to close: reading and seeking, and writing
// too when Write. nullptr when memory runs out.
AVIOContext* OpenFileIo(int Fd, bool Write);
// Writes out what the context holds and frees it; nullptr afterwards. Returns the first
// error a write met (FFmpeg's negative code), or 0.
int CloseFileIo(AVIOContext*& Io);

// Gives Format the I/O context Io (over the descriptor Fd) and keeps it from opening
// anything by name: its only other file is Fd itself, read back (MP4's index moved to the
// front reads the finished file again).
void UseFileIo(AVFormatContext* Format, AVIOContext* Io, int* Fd);

// Opens FileName for reading: a regular file only, so that a FIFO cannot hang the program
// and a device cannot feed it forever. Throws EOrreryError ("Cannot read \"NAME\": REASON",
// "not a regular file" for anything else).
int OpenFileForReading(const std::string& FileName);
