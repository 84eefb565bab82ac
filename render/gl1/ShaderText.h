// The text loader behind the shader sources: a file becomes one string of CR LF lines.
#pragma once

#include <string>

// Reads FileName from the working directory. A line ends at CR, at LF or at CR LF; the text
// ends at the first zero byte. Returns every line followed by CR LF, then one more line
// holding CR LF, so the result always ends with two extra CR LF pairs (an empty file gives
// exactly those two). Throws EOrreryError naming the file and the reason when it cannot be
// read: missing, a folder, not a regular file (a FIFO is never waited on), or larger than
// MaxShaderFileBytes (platform/FileBytes.h).
std::string LoadTextFile(const std::string& FileName);

// The same line rules applied to bytes already in memory.
std::string JoinTextLines(const std::string& Bytes);
