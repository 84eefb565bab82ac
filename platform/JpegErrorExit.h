// libjpeg's default error exit ends the process. JpegErrorExit keeps libjpeg's message and
// jumps back to the caller's setjmp on Jump, so that the failure can become an exception
// outside libjpeg's C frames. Shared by the JPEG reader and the JPEG writer.
#pragma once

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>  // after <cstdio>: it uses FILE and size_t without including them

struct TJpegError {
  jpeg_error_mgr Manager;  // first: libjpeg's err pointer is a pointer to this struct
  std::jmp_buf Jump;
  char Message[JMSG_LENGTH_MAX];
};

inline void JpegErrorExit(j_common_ptr Info) {
  TJpegError* Error = reinterpret_cast<TJpegError*>(Info->err);
  Info->err->format_message(Info, Error->Message);
  std::longjmp(Error->Jump, 1);
}
