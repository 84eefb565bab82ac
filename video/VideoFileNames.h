// The names a recording is written under, for both sides of the video module: the program
// checks the --record name with them before anything starts, the module picks its muxer and
// its temporary file by them.
#pragma once

#include <cstddef>
#include <string>

// The file extensions a video can be written as, for messages: ".mp4, .mkv".
std::string VideoFileTypes();
// True when FileName ends in one of them (case-insensitive).
bool IsVideoFileName(const std::string& FileName);
// FFmpeg's muxer name for FileName's extension ("mp4", "matroska"), nullptr for others.
const char* VideoMuxerFor(const std::string& FileName);
// The temporary name a recording of FileName is written under until it is finished:
// FileName, a dot, Tag and ".part", FileName's last component cut short where the whole would
// be longer than its folder's file system allows (platform/NameBeside.h). Tag is random, so that the file is always made anew
// beside whatever stands there already.
std::string VideoPartName(const std::string& FileName, const std::string& Tag);
// True when Path is a name VideoPartName gives for FileName (the same folder, any tag).
bool IsVideoPartName(const std::string& Path, const std::string& FileName);
// The length of the tag.
constexpr size_t VideoPartTagLength = 6;
