/*
 * Turns the page's query string into a TPageParameters, or into one whose Error says why it is
 * refused. The text is cut at "&" and then at the first "=", and only afterwards decoded, so an
 * encoded separator stays inside its name or value. The first fault ends the parsing; the check of
 * frames against start waits until everything is read, so the parameters may come in any order.
 */
#include "platform/web/PageParameters.h"

#include <cstdint>

const char* const PageUsage = "usage: ?size=WxH&frames=N&start=N&unpaced (each optional)";

namespace {

// The largest number of nine digits, matching the length ReadCount accepts.
constexpr int MaxFrameNumber = 1000000000 - 1;

// A whole positive decimal number up to Max, nothing else (no sign, no spaces).
bool ReadCount(const std::string& Text, int Max, int& Value) {
  // Nine digits at most keep the sum far from overflow. Leading zeros count towards the nine, and
  // Value is untouched on failure.
  if (Text.empty() || Text.size() > 9) return false;
  int64_t N = 0;
  for (char C : Text) {
    if (C < '0' || C > '9') return false;
    N = N * 10 + (C - '0');
  }
  if (N < 1 || N > Max) return false;
  Value = static_cast<int>(N);
  return true;
}

// Percent-encoded text as the browser may send it back; a broken escape stays as it is.
std::string Decode(const std::string& Text) {
  std::string Out;
  for (size_t I = 0; I < Text.size(); ++I) {
    const auto Hex = [](char C) {
      return C >= '0' && C <= '9' ? C - '0' : C >= 'a' && C <= 'f' ? C - 'a' + 10 : C >= 'A' && C <= 'F' ? C - 'A' + 10 : -1;
    };
    // Both digits must be present, so a trailing "%4" is copied as it is. "%2B" gives 2 * 16 + 11
    // = 43, a plus sign, which is not then turned into a space.
    if (Text[I] == '%' && I + 2 < Text.size() && Hex(Text[I + 1]) >= 0 && Hex(Text[I + 2]) >= 0) {
      Out += static_cast<char>(Hex(Text[I + 1]) * 16 + Hex(Text[I + 2]));
      I += 2;
    } else {
      Out += Text[I] == '+' ? ' ' : Text[I];
    }
  }
  return Out;
}

}  // namespace

TPageParameters ParsePageParameters(const std::string& Query) {
  TPageParameters P;
  // Starts from fresh defaults, so values read before the fault do not reach the caller.
  const auto Fail = [](const std::string& Why) {
    TPageParameters Failed;
    Failed.Error = Why + "; " + PageUsage;
    return Failed;
  };
  std::string Rest = !Query.empty() && Query[0] == '?' ? Query.substr(1) : Query;
  bool HaveSize = false, HaveFrames = false, HaveStart = false, HaveUnpaced = false;
  while (!Rest.empty()) {
    const size_t Amp = Rest.find('&');
    const std::string Item = Rest.substr(0, Amp);
    Rest = Amp == std::string::npos ? "" : Rest.substr(Amp + 1);
    if (Item.empty()) continue;  // "?&size=..." or a trailing "&"
    const size_t Equals = Item.find('=');
    const std::string Name = Decode(Item.substr(0, Equals));
    const bool HasValue = Equals != std::string::npos;
    const std::string Value = HasValue ? Decode(Item.substr(Equals + 1)) : "";
    if (Name == "size") {
      if (HaveSize) return Fail("size is given twice");
      HaveSize = true;
      // Cuts at the first "x": "640x480x2" leaves "480x2" as the height, which ReadCount refuses.
      const size_t X = Value.find('x');
      if (!HasValue || X == std::string::npos || !ReadCount(Value.substr(0, X), MaxPageSide, P.Width) ||
          !ReadCount(Value.substr(X + 1), MaxPageSide, P.Height))
        return Fail("size=\"" + Value + "\" is not WxH with sides from 1 to " + std::to_string(MaxPageSide));
    } else if (Name == "frames") {
      if (HaveFrames) return Fail("frames is given twice");
      HaveFrames = true;
      if (!HasValue || !ReadCount(Value, MaxFrameNumber, P.Frames))
        return Fail("frames=\"" + Value + "\" is not a frame number of 1 or more");
    } else if (Name == "start") {
      if (HaveStart) return Fail("start is given twice");
      HaveStart = true;
      if (!HasValue || !ReadCount(Value, MaxFrameNumber, P.Start))
        return Fail("start=\"" + Value + "\" is not a frame number of 1 or more");
    } else if (Name == "unpaced") {
      if (HaveUnpaced) return Fail("unpaced is given twice");
      HaveUnpaced = true;
      // "unpaced=" is refused too, since the equals sign alone counts as a value.
      if (HasValue) return Fail("unpaced takes no value");
      P.Unpaced = true;
    } else {
      return Fail("unknown parameter \"" + Name + "\"");
    }
  }
  // Equal numbers pass and draw one frame; start=50 with frames=20 is refused.
  if (P.Frames > 0 && P.Frames < P.Start)
    return Fail("frames=" + std::to_string(P.Frames) + " ends before the first frame (start=" +
                std::to_string(P.Start) + ")");
  return P;
}
