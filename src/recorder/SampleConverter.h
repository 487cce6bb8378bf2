#pragma once
// Brings the samples of a sound endpoint into the format of the stream the encoder already reads.
//
// The encoder learns the rate and the channels once, from the stream's header. When the recording has
// to move to another endpoint midway (the headset was unplugged and the speakers took over), the new
// endpoint may run at another rate or with another number of channels; its sound is converted rather
// than lost. Rates are changed by linear interpolation on an exact rational clock, so however many
// packets pass, the output keeps the input's duration (no drift against the picture). Channels: a mono
// source goes to every channel, a mono stream takes the mean of all, and channels beyond the stream's
// count are spread evenly over the stream's channels (a centre channel lands in both ears).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorlix::recorder {

class CSampleConverter {
 public:
  CSampleConverter(int inRate, int inChannels, int outRate, int outChannels);

  bool Identity() const { return m_inRate == m_outRate && m_inChannels == m_outChannels; }

  // Appends to out the frames that frames (interleaved, inChannels each) yield. With a change of rate
  // the last input frame is held back until the next call, since it is needed to interpolate.
  void Convert(const float* in, size_t frames, std::vector<float>* out);

 private:
  void MapChannels(const float* in, size_t frames, std::vector<float>* out) const;

  int m_inRate, m_inChannels, m_outRate, m_outChannels;
  std::vector<float> m_mapped;  // the held-back frame (if any) followed by the current call's frames
  bool m_bHeld = false;
  // The next output frame's position in m_mapped, in units of 1 / outRate of an input frame.
  int64_t m_position = 0;
};

}  // namespace vorlix::recorder
