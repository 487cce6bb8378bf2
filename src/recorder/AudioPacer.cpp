/*
 * Converts wall-clock microseconds into frames at m_rate and compares that with the frames
 * written, to size silence, drops and the first sound's placement.
 */
#include "recorder/AudioPacer.h"

namespace vorlix::recorder {

int64_t CAudioPacer::SilenceDue(int64_t elapsedMicroseconds, int64_t framesWritten) const {
  const int64_t due = elapsedMicroseconds * m_rate / 1000000;
  // Example at 48000 Hz, tolerance 480: at 200000 µs 9600 frames are due; with 8000 written the
  // lag of 1600 counts, and the fill reaches 180000 µs, 8640 frames, so 640 are returned.
  if (due - framesWritten <= m_tolerance) return 0;
  const int64_t upTo = (elapsedMicroseconds - kLeadMicroseconds) * m_rate / 1000000;
  return upTo > framesWritten ? upTo - framesWritten : 0;
}

int64_t CAudioPacer::ExcessDue(int64_t elapsedMicroseconds, int64_t framesWritten) const {
  const int64_t due = elapsedMicroseconds * m_rate / 1000000;
  const int64_t ahead = framesWritten - due;
  return ahead > kAheadMicroseconds * m_rate / 1000000 ? ahead : 0;
}

int64_t CAudioPacer::PlaceFirst(int64_t capturedAtMicroseconds, int64_t elapsedMicroseconds, int64_t framesInHand,
                                int64_t framesWritten) const {
  int64_t at = capturedAtMicroseconds;
  if (at < 0 || at > elapsedMicroseconds || at < elapsedMicroseconds - kStampWindowMicroseconds)
    at = elapsedMicroseconds - framesInHand * 1000000 / m_rate;
  if (at < 0) at = 0;
  const int64_t atFrame = at * m_rate / 1000000;
  const int64_t place = atFrame - framesWritten;
  // A drop never exceeds the frames in hand.
  return place < -framesInHand ? -framesInHand : place;
}

}  // namespace vorlix::recorder
