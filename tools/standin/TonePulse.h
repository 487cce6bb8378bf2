#pragma once
// When the stand-in's tone sounds. A steady tone says only when the sound began; a tone that sounds at
// the start of every second of the timecode's clock marks the same moments in the picture and in the
// sound all through a recording, so any clip of it shows how far the two have drifted apart.

namespace vorlix::standin {

// ms: the moment on the timecode's clock; pulseMs: how long the tone sounds from each whole second
// (0: always).
bool ToneSounds(double ms, int pulseMs);

}  // namespace vorlix::standin
