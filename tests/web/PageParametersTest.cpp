// The page's address parameters: what is taken, and every kind of malformed address refused
// with a reason and the usage, never half-applied.
#include "platform/web/PageParameters.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One accepted address with the values it must parse to; a 0 in `Width`, `Height` or `Frames` is
// what parsing must give when the address leaves that parameter out.
struct TGood {
  const char* Query;
  int Width, Height, Frames;
  bool Unpaced;
  // Rows without a start parameter leave this out, and so check that parsing gives 1 for them.
  int Start = 1;
};

TEST(PageParameters, TakesWellFormedAddresses) {
  // These rows fix the accepted edges: the leading question mark is optional, empty pieces around
  // an ampersand are skipped, order is free, a side may reach 8192, and start may equal frames
  // (1150 and 1150).
  const TGood Cases[] = {
      {"", 0, 0, 0, false},
      {"?", 0, 0, 0, false},
      {"?size=1280x720", 1280, 720, 0, false},
      {"size=1x1", 1, 1, 0, false},
      {"?frames=1714", 0, 0, 1714, false},
      {"?size=1280x720&frames=1&unpaced", 1280, 720, 1, true},
      {"?unpaced&frames=5", 0, 0, 5, true},
      {"?&size=8192x8192&", 8192, 8192, 0, false},
      {"?size=640%78480", 640, 480, 0, false},  // the x escaped
      {"?start=1150&frames=1150", 0, 0, 1150, false, 1150},
      {"?start=40&unpaced", 0, 0, 0, true, 40},
      {"?frames=9&start=1", 0, 0, 9, false, 1},
  };
  for (const TGood& Case : Cases) {
    // All rows share the checks below, so the trace tells which address failed.
    SCOPED_TRACE(Case.Query);
    const TPageParameters P = ParsePageParameters(Case.Query);
    EXPECT_EQ(P.Error, "");
    EXPECT_EQ(P.Width, Case.Width);
    EXPECT_EQ(P.Height, Case.Height);
    EXPECT_EQ(P.Frames, Case.Frames);
    EXPECT_EQ(P.Unpaced, Case.Unpaced);
    EXPECT_EQ(P.Start, Case.Start);
  }
}

struct TBad {
  const char* Query;
  // Only a fragment of the message, so a row can leave out the wording that it does not test.
  const char* Reason;
};

TEST(PageParameters, RefusesMalformedAddressesWithTheUsage) {
  // 8193 is refused just past the largest accepted side, and a repeated parameter is refused even
  // when both values agree.
  const TBad Cases[] = {
      {"?size=640", "size=\"640\" is not WxH"},
      {"?size=", "size=\"\" is not WxH"},
      {"?size", "size=\"\" is not WxH"},
      {"?size=0x480", "is not WxH"},
      {"?size=8193x10", "is not WxH"},
      {"?size=640x480x2", "is not WxH"},
      {"?size=-640x480", "is not WxH"},
      {"?size=640X480", "is not WxH"},
      {"?size=99999999999x1", "is not WxH"},
      {"?size=640x480&size=640x480", "size is given twice"},
      {"?frames=0", "frames=\"0\" is not a frame number"},
      {"?frames=+3", "is not a frame number"},
      {"?frames=3.5", "is not a frame number"},
      {"?frames=1000000000", "is not a frame number"},
      {"?frames=2&frames=3", "frames is given twice"},
      {"?start=0", "start=\"0\" is not a frame number"},
      {"?start=", "start=\"\" is not a frame number"},
      {"?start=2&start=3", "start is given twice"},
      {"?frames=3&start=4", "frames=3 ends before the first frame (start=4)"},
      {"?unpaced=1", "unpaced takes no value"},
      {"?unpaced&unpaced", "unpaced is given twice"},
      {"?speed=2", "unknown parameter \"speed\""},
      {"?Size=640x480", "unknown parameter \"Size\""},
      {"?size=640x480&bogus", "unknown parameter \"bogus\""},
  };
  for (const TBad& Case : Cases) {
    SCOPED_TRACE(Case.Query);
    const TPageParameters P = ParsePageParameters(Case.Query);
    EXPECT_NE(P.Error.find(Case.Reason), std::string::npos) << P.Error;
    EXPECT_NE(P.Error.find(PageUsage), std::string::npos) << P.Error;
    // Nothing of a refused address is applied.
    EXPECT_EQ(P.Width, 0);
    // In "?size=640x480&bogus" the size is well formed and comes first, yet 640 and 480 must not
    // show up in the result.
    EXPECT_EQ(P.Height, 0);
    EXPECT_EQ(P.Frames, 0);
    EXPECT_FALSE(P.Unpaced);
    // The unset start is 1, not 0; "?start=2&start=3" must not leave the 2 behind.
    EXPECT_EQ(P.Start, 1);
  }
}

}  // namespace
