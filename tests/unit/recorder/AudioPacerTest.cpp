#include <gtest/gtest.h>

#include "recorder/AudioPacer.h"

namespace vorlix::recorder {
namespace {

TEST(AudioPacer, FillsOnlyRealGapsAndDropsOnlyWhatRunsAheadBeyondAFewMilliseconds) {
  const CAudioPacer pacer(48000, 4800);  // 100 ms of ordinary delay
  struct Case {
    const char* what;
    int64_t elapsedUs, written, silence, excess;
  } cases[] = {
      {"nothing due yet", 0, 0, 0, 0},
      {"on time", 1000000, 48000, 0, 0},
      {"an ordinary late burst", 1090000, 48000, 0, 0},
      // Nothing played for a while: filled up to 20 ms short of now (1.5 s - 20 ms = 71040 frames).
      {"a gap", 1500000, 48000, 71040 - 48000, 0},
      {"no packets at all since the start", 3000000, 0, 143040, 0},
      {"just past the tolerance", 1100021, 48000, 3841, 0},
      {"ahead within 20 ms", 1000000, 48960, 0, 0},
      {"ahead by 21 ms", 1000000, 49008, 0, 1008},
      {"far ahead", 1000000, 60000, 0, 12000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(pacer.SilenceDue(c.elapsedUs, c.written), c.silence);
    EXPECT_EQ(pacer.ExcessDue(c.elapsedUs, c.written), c.excess);
  }
}

TEST(AudioPacer, ADeviceClockThatRunsFastOrSlowStaysOnTheWallClockForAnHour) {
  // 10 ms packets from a device whose clock is 100 ppm fast or slow (worse than usual hardware), for an
  // hour: without correction the sound would end 0.36 s off the picture.
  const int rate = 48000;
  const CAudioPacer pacer(rate, rate / 10);
  for (double ppm : {100.0, -100.0}) {
    SCOPED_TRACE(ppm);
    int64_t written = 0;
    double delivered = 0;
    for (int64_t us = 10000; us <= 3600LL * 1000000; us += 10000) {
      delivered += rate / 100.0 * (1 + ppm / 1e6);
      int64_t frames = static_cast<int64_t>(delivered);
      delivered -= static_cast<double>(frames);
      const int64_t excess = pacer.ExcessDue(us, written + frames);
      frames -= excess < frames ? excess : frames;
      written += frames;
      written += pacer.SilenceDue(us, written);
      const int64_t due = us * rate / 1000000;
      ASSERT_LE(written - due, rate / 50) << us;
      ASSERT_LE(due - written, rate / 10 + rate / 100) << us;
    }
  }
}

TEST(AudioPacer, TheFirstSoundGoesWhereItsCaptureStampPutsIt) {
  const CAudioPacer pacer(48000, 4800);
  struct Case {
    const char* what;
    int64_t capturedUs, elapsedUs, inHand, written, place;
  } cases[] = {
      {"stamped 0.4 s in, nothing written yet", 400000, 500000, 4800, 0, 19200},
      {"stamped at the very start", 0, 300000, 14400, 0, 0},
      {"silence already written past the stamp: the overlap goes", 400000, 500000, 4800, 21600, -2400},
      {"written far past all of it: all of it goes, never more", 400000, 500000, 4800, 40000, -4800},
      {"no stamp: the frames in hand end now", -1, 500000, 4800, 0, 19200},
      {"a stamp in the future counts as none", 900000, 500000, 4800, 0, 19200},
      {"a stamp from long before counts as none", 100000, 3000000, 4800, 0, 139200},
      {"more in hand than time elapsed: from the start", -1, 50000, 4800, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(pacer.PlaceFirst(c.capturedUs, c.elapsedUs, c.inHand, c.written), c.place);
  }
}

TEST(AudioPacer, SilenceAndPacketsTogetherStayOnTheClock) {
  // A source that delivers 10 ms packets only in the odd seconds of a minute (loopback while a game's
  // sound comes and goes): what is written keeps within the tolerance of the wall clock throughout.
  const int rate = 48000;
  const CAudioPacer pacer(rate, rate / 10);
  int64_t written = 0;
  for (int64_t us = 0; us <= 60000000; us += 10000) {
    if ((us / 1000000) % 2) written += rate / 100;
    written += pacer.SilenceDue(us, written);
    const int64_t due = us * rate / 1000000;
    ASSERT_LE(due - written, rate / 10 + rate / 100) << us;
    ASSERT_LE(written - due, rate / 10) << us;
  }
}

}  // namespace
}  // namespace vorlix::recorder
