#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "recorder/SampleConverter.h"

namespace vorlix::recorder {
namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(SampleConverter, ChannelsAreMappedWithoutLosingAnySource) {
  struct Case {
    const char* what;
    int in, out;
    std::vector<float> frame, expected;
  } cases[] = {
      {"same layout", 2, 2, {0.25f, -0.5f}, {0.25f, -0.5f}},
      {"mono into stereo: both ears", 1, 2, {0.3f}, {0.3f, 0.3f}},
      {"stereo into mono: the mean", 2, 1, {0.2f, 0.6f}, {0.4f}},
      // 5.1 into stereo: front left and right stay, centre, LFE and the back pair spread over both.
      {"six channels into two", 6, 2, {0.1f, 0.2f, 0.4f, 0.0f, 0.2f, 0.2f}, {0.5f, 0.6f}},
      {"two into four: the extra ones repeat the last", 2, 4, {0.1f, 0.7f}, {0.1f, 0.7f, 0.7f, 0.7f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CSampleConverter conv(48000, c.in, 48000, c.out);
    std::vector<float> out;
    // Two frames, so a mix-up between frames shows too.
    std::vector<float> in = c.frame;
    in.insert(in.end(), c.frame.begin(), c.frame.end());
    conv.Convert(in.data(), 2, &out);
    ASSERT_EQ(out.size(), c.expected.size() * 2);
    for (size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], c.expected[i % c.expected.size()], 1e-6f) << i;
  }
}

std::vector<float> Sine(int rate, double hz, size_t frames, int channels) {
  std::vector<float> s(frames * static_cast<size_t>(channels));
  for (size_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      s[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] =
          static_cast<float>(0.5 * std::sin(2 * kPi * hz * static_cast<double>(i) / rate));
  return s;
}

TEST(SampleConverter, ARateChangeKeepsPitchPhaseAndDurationOverManyUnevenPackets) {
  // Ten seconds of a 1 kHz tone arriving in packets of odd sizes: the output is the same tone at the
  // stream's rate, sample for sample in phase at the end as at the start (a position that rounded at
  // every packet would have drifted by then).
  struct Case {
    int inRate, outRate;
  } cases[] = {{44100, 48000}, {48000, 44100}, {96000, 48000}, {16000, 48000}};
  const size_t packets[] = {441, 17, 1000, 1, 480, 333};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.inRate) + " -> " + std::to_string(c.outRate));
    const size_t total = static_cast<size_t>(c.inRate) * 10;
    const std::vector<float> in = Sine(c.inRate, 1000, total, 2);
    CSampleConverter conv(c.inRate, 2, c.outRate, 2);
    std::vector<float> out;
    for (size_t at = 0, k = 0; at < total; ++k) {
      const size_t n = std::min(packets[k % 6], total - at);
      conv.Convert(in.data() + at * 2, n, &out);
      at += n;
    }
    const double expectedFrames = static_cast<double>(total) * c.outRate / c.inRate;
    // The last input frame waits for its successor, and with it the output frames that fall after it.
    const double heldBack = std::ceil(static_cast<double>(c.outRate) / c.inRate);
    ASSERT_LE(static_cast<double>(out.size() / 2), expectedFrames + 1);
    ASSERT_GE(static_cast<double>(out.size() / 2), expectedFrames - heldBack - 1);
    // Linear interpolation of a 1 kHz tone errs by a few percent of full scale at most.
    const double tolerance = c.inRate == 16000 ? 0.05 : 0.02;
    double worst = 0;
    for (size_t i = 0; i < out.size() / 2; ++i) {
      const double ideal = 0.5 * std::sin(2 * kPi * 1000 * static_cast<double>(i) / c.outRate);
      worst = std::max({worst, std::fabs(out[2 * i] - ideal), std::fabs(out[2 * i + 1] - ideal)});
    }
    EXPECT_LT(worst, tolerance);
  }
}

TEST(SampleConverter, HowTheInputIsSplitDoesNotChangeTheOutput) {
  const std::vector<float> in = Sine(44100, 440, 4410, 1);
  CSampleConverter whole(44100, 1, 48000, 2), pieces(44100, 1, 48000, 2);
  std::vector<float> a, b;
  whole.Convert(in.data(), in.size(), &a);
  for (size_t at = 0; at < in.size(); at += 7) pieces.Convert(in.data() + at, std::min<size_t>(7, in.size() - at), &b);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) ASSERT_FLOAT_EQ(a[i], b[i]) << i;
}

}  // namespace
}  // namespace vorlix::recorder
