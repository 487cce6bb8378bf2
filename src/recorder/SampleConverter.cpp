/*
 * Converts interleaved float samples to another rate and channel count. MapChannels first remixes
 * each frame, then Convert resamples by linear interpolation. Between calls it carries one frame
 * and a fractional position.
 */
#include "recorder/SampleConverter.h"

#include <algorithm>

namespace vorlix::recorder {

CSampleConverter::CSampleConverter(int inRate, int inChannels, int outRate, int outChannels)
    : m_inRate(std::max(1, inRate)),
      m_inChannels(std::max(1, inChannels)),
      m_outRate(std::max(1, outRate)),
      m_outChannels(std::max(1, outChannels)) {}

void CSampleConverter::MapChannels(const float* in, size_t frames, std::vector<float>* out) const {
  const int ic = m_inChannels, oc = m_outChannels;
  const size_t at = out->size();
  out->resize(at + frames * static_cast<size_t>(oc), 0.0f);
  float* o = out->data() + at;
  for (size_t f = 0; f < frames; ++f, in += ic, o += oc) {
    if (ic == oc) {
      std::copy(in, in + ic, o);
    } else if (ic == 1) {
      std::fill(o, o + oc, in[0]);
    } else if (oc == 1) {
      float sum = 0;
      for (int c = 0; c < ic; ++c) sum += in[c];
      o[0] = sum / static_cast<float>(ic);
    } else {
      for (int c = 0; c < oc; ++c) o[c] = c < ic ? in[c] : 0.0f;
      // With more channels in than out, the first oc are copied and the rest are spread evenly: 6
      // into 2 puts in0 + (in2+in3+in4+in5)/2 on the left.
      if (ic > oc) {
        float extra = 0;
        for (int c = oc; c < ic; ++c) extra += in[c];
        for (int c = 0; c < oc; ++c) o[c] += extra / static_cast<float>(oc);
      } else {
        // Fewer channels in than out: the ones without a source repeat the last one there is.
        for (int c = ic; c < oc; ++c) o[c] = in[ic - 1];
      }
    }
  }
}

void CSampleConverter::Convert(const float* in, size_t frames, std::vector<float>* out) {
  if (frames == 0) return;
  if (m_inRate == m_outRate) {
    MapChannels(in, frames, out);
    return;
  }
  const size_t oc = static_cast<size_t>(m_outChannels);
  if (!m_bHeld) m_mapped.clear();
  MapChannels(in, frames, &m_mapped);
  const int64_t available = static_cast<int64_t>(m_mapped.size() / oc);
  // Interpolating between frames i and i + 1 needs both; the last one waits for the next call.
  const int64_t one = m_outRate;
  // Each output frame steps inRate units, which is inRate/outRate input frames, in integers so
  // that no rounding builds up. For example, 1 Hz into 2 Hz with 3 frames: positions 0, 1, 2 and 3
  // give f0, f0.5, f1 and f1.5. At position 4, frame 2 has no successor, so the loop stops.
  for (; m_position / one + 1 < available; m_position += m_inRate) {
    const int64_t i = m_position / one;
    const float t = static_cast<float>(m_position % one) / static_cast<float>(one);
    const float* a = m_mapped.data() + static_cast<size_t>(i) * oc;
    const float* b = a + oc;
    for (size_t c = 0; c < oc; ++c) out->push_back(a[c] + (b[c] - a[c]) * t);
  }
  // Rebases onto the frame kept below, which becomes index 0. In the example, 4 - 2*2 = 0, so the
  // next call starts exactly on the held frame.
  m_position -= (available - 1) * one;
  m_mapped.erase(m_mapped.begin(), m_mapped.end() - static_cast<std::ptrdiff_t>(oc));
  m_bHeld = true;
}

}  // namespace vorlix::recorder
