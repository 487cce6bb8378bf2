/*
 * Decides whether the tone sounds: during the first pulseMs of each clock second, or always when
 * pulseMs is zero or negative.
 */
#include "standin/TonePulse.h"

#include <cmath>

namespace vorlix::standin {

bool ToneSounds(double ms, int pulseMs) {
  if (pulseMs <= 0) return true;
  return std::fmod(ms, 1000.0) < pulseMs;
}

}  // namespace vorlix::standin
