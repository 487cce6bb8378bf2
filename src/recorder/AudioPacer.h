#pragma once
// Keeps a sound source's samples on the wall clock for the encoder, which counts time in samples.
//
// A loopback of the system's output delivers nothing while nothing plays, and a lost device delivers
// nothing at all; without the missing silence every later sound would come early against the picture.
// Packets arrive in bursts of some milliseconds, so only a lag beyond the tolerance counts as a gap, and
// the gap is filled up to a little short of now, never past it.
// A sound device's own clock can run a little fast against the system's (tens of parts per million: a
// tenth of a second in an hour's recording). Captured sound is never from the future, so frames ahead of
// the wall clock are that drift, and the excess is dropped.
#include <cstdint>

namespace vorlix::recorder {

class CAudioPacer {
 public:
  // rate: frames per second; tolerance: the lag, in frames, that is still an ordinary delivery delay.
  CAudioPacer(int rate, int64_t tolerance) : m_rate(rate), m_tolerance(tolerance) {}

  // Silent frames to write now, given the wall-clock time since the first frame was due and the frames
  // written so far.
  int64_t SilenceDue(int64_t elapsedMicroseconds, int64_t framesWritten) const;

  // Frames to drop from what is about to be written (framesWritten counts it) because they run ahead
  // of the wall clock by more than kAheadMicroseconds: back to on time.
  int64_t ExcessDue(int64_t elapsedMicroseconds, int64_t framesWritten) const;

  // Where the first captured sound goes. capturedAtMicroseconds: the moment its first frame was
  // captured, as the device stamps it, on the elapsed clock (negative: not known); framesInHand: the
  // frames captured so far, not yet written. Returns the silent frames to write before them (> 0) or the
  // frames to drop from their front (< 0). A stamp that is not plausible (in the future, or more than
  // kStampWindowMicroseconds old) counts as unknown: the frames in hand then end now.
  int64_t PlaceFirst(int64_t capturedAtMicroseconds, int64_t elapsedMicroseconds, int64_t framesInHand,
                     int64_t framesWritten) const;

  static constexpr int64_t kStampWindowMicroseconds = 2000000;
  static constexpr int64_t kLeadMicroseconds = 20000;   // the fill stops this far short of now
  static constexpr int64_t kAheadMicroseconds = 20000;  // a drift this small is left alone

 private:
  int m_rate;
  int64_t m_tolerance;
};

}  // namespace vorlix::recorder
