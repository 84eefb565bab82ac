// The viewer's keys beyond the camera's, carried out by the window (app/Unit1.h).
#include <cstdio>
#include <exception>

#include "app/Unit1.h"
#include "platform/NewPictureFile.h"
#include "platform/Screenshot.h"
#include "scene/SceneMotion.h"

// Pausing and stepping act on Tour_ directly, while the four jumps share one path that asks
// TargetFrame for the destination, counted from the tour's heading.
void TForm1::RunViewerCommand(TViewerCommand Command, bool KeysWereShown) {
  switch (Command) {
    case TViewerCommand::None:
      break;
    case TViewerCommand::TogglePause:
      Tour_.SetPaused(!Tour_.Paused());
      break;
    case TViewerCommand::StepForward:
      Tour_.StepOnce();
      break;
    case TViewerCommand::StepBack:
    case TViewerCommand::SeekForward:
    case TViewerCommand::SeekBack:
    case TViewerCommand::Restart:
      Tour_.JumpTo(TargetFrame(Command, Tour_.Heading(SceneMotion.FrameCount)));
      break;
    case TViewerCommand::ToggleFullScreen:
      Window.SetFullScreen(!Window.FullScreen());
      OnResize();
      break;
    case TViewerCommand::SavePicture:
      // Only raises a request; SaveShownPicture lowers it again when it reads the back buffer and
      // writes the file.
      SavePicture_ = true;
      break;
    case TViewerCommand::Close:
      Close();
      break;
    case TViewerCommand::ToggleMute:
      MediaPlayer1.SetMuted(!MediaPlayer1.Muted());
      break;
    case TViewerCommand::ShowKeys:
      // The key that would show the overlay again is the key that takes it away.
      ShowKeys_ = !KeysWereShown;
      break;
  }
}

void TForm1::SaveShownPicture() {
  // Lowered before the attempt, so a write that throws is reported once and leaves no request
  // standing.
  SavePicture_ = false;
  try {
    const std::string File =
        WriteNewPicture(Options_.PictureFolder, SceneMotion.FrameCount, ReadBackBuffer(ClientWidth_, ClientHeight_));
    std::fprintf(stderr, "orrery: frame %d saved as \"%s\"\n", SceneMotion.FrameCount, File.c_str());
  } catch (const std::exception& Error) {
    // The failure ends here as a message: a picture that can't be written doesn't stop the viewer.
    std::fprintf(stderr, "orrery: %s\n", Error.what());
  }
  std::fflush(stderr);
}
