// A recording whose encoder died mid-fragment, continued by a second encoder run of other parameters:
// the joined file decodes without an error, and its pictures and sound go on where the second run's
// first picture came, with the first run's half-written fragment gone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "base/FileSystem.h"
#include "base/TextConv.h"
#include "config/Settings.h"
#include "recorder/FragmentJoin.h"
#include "recording/CommandRunner.h"

namespace vorlix::recorder {
namespace {

std::wstring Folder() { return GetAppDirectory() + L"join dir"; }
std::wstring In(const wchar_t* name) { return Folder() + PathSeparator() + name; }

// The recorder's container flags; the first run as the recorder starts it, the second with the other
// preset (another entropy coder: other parameter sets) and its parameter sets before every keyframe.
std::string Encode(const std::wstring& out, const char* videoOptions, int seconds) {
  return WideToUtf8(ExecCmd(
      "ffmpeg -hide_banner -v error -y -f lavfi -i testsrc=size=320x240:rate=30 -f lavfi -i sine=f=1000:r=48000 -t " +
      std::to_string(seconds) + " -c:v libx264 " + videoOptions +
      " -g 30 -keyint_min 30 -sc_threshold 0 -c:a aac -b:a 96k -flush_packets 1 "
      "-movflags +frag_keyframe+empty_moov+delay_moov+default_base_moof -f mp4 \"" + WideToAnsi(out) + "\""));
}

// Presentation times of every packet of one kind, in seconds, as ffmpeg's demuxer reads them.
std::vector<double> PacketTimes(const std::wstring& file, const char* type) {
  const std::string log = WideToUtf8(ExecCmd("ffmpeg -hide_banner -debug_ts -i \"" + WideToAnsi(file) +
                                             "\" -c copy -f null -"));
  // One line per packet: "demuxer -> ist_index:1 type:audio ..." (ffmpeg 5), "demuxer -> ist_index:0:1
  // type:audio ..." (ffmpeg 7).
  std::vector<double> out;
  const std::string kind = std::string(" type:") + type + " ";
  for (size_t at = 0; (at = log.find("demuxer -> ist_index:", at)) != std::string::npos; ++at) {
    const size_t end = log.find('\n', at);
    const std::string line = log.substr(at, end == std::string::npos ? std::string::npos : end - at);
    const size_t t = line.find("pkt_pts_time:");
    if (line.find(kind) == std::string::npos || t == std::string::npos) continue;
    out.push_back(std::strtod(line.c_str() + t + 13, nullptr));
  }
  return out;
}

TEST(FragmentJoin, ASecondRunsFragmentsGoOnTheFirstRunsFileAtTheirMoment) {
  if (!DirectoryExists(Folder())) {
    ASSERT_TRUE(CreateOneDirectory(Folder()));
  }
  const std::wstring first = In(L"first run.mp4"), second = In(L"second run.mp4");
  ASSERT_EQ(Encode(first, "-preset veryfast -tune zerolatency", 4), "");
  ASSERT_EQ(Encode(second, "-preset ultrafast -tune zerolatency -bsf:v dump_extra=freq=keyframe", 3), "");
  const long long whole = FileSize(first);
  ASSERT_GT(whole, 0);

  // The first encoder died while writing a fragment: a moof announced at 4000 bytes, 30 of them there.
  {
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(first, bytes));
    bytes += std::string("\0\0\x0f\xa0moof\0\0\0\x10mfhd", 16) + std::string(14, '\x7f');
    ASSERT_TRUE(WriteWholeFile(first, bytes));
  }
  const std::optional<WholeBoxes> cut = CutToWholeBoxes(first);
  ASSERT_TRUE(cut);
  EXPECT_TRUE(cut->bHeader);
  EXPECT_EQ(static_cast<long long>(cut->end), whole);
  EXPECT_EQ(FileSize(first), whole);
  EXPECT_GE(cut->lastSequence, 4u);  // a fragment a second, and the sound's

  // The second run's output in odd pieces, as a pipe delivers it; its first picture came 6.5 s after the
  // first run's, so 2.5 s after the first run's last.
  std::string out;
  ASSERT_TRUE(ReadWholeFile(second, out));
  CFragmentRelay relay(cut->lastSequence);
  std::string appended;
  size_t at = 0;
  for (size_t piece = 997; at < out.size(); at += piece) {
    appended += relay.Feed(out.data() + at, std::min(piece, out.size() - at));
    if (at > out.size() / 3 && !relay.HasShift()) {
      // Fragments wait until the moment is known.
      EXPECT_EQ(appended, "");
      relay.SetShift(6.5);
    }
  }
  EXPECT_GE(relay.Fragments(), 3);
  EXPECT_EQ(relay.Unfinished(), 0u);
  std::FILE* f = OpenFile(first, "ab");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(std::fwrite(appended.data(), 1, appended.size(), f), appended.size());
  std::fclose(f);

  EXPECT_EQ(WideToUtf8(ExecCmd("ffmpeg -hide_banner -v error -i \"" + WideToAnsi(first) + "\" -c:v rawvideo -c:a pcm_s16le -f null -")), "");
  const std::vector<double> video = PacketTimes(first, "video");
  ASSERT_EQ(video.size(), 210u);  // 4 s and 3 s at 30 pictures a second
  EXPECT_NEAR(video[0], 0.0, 0.001);
  EXPECT_NEAR(video[119], 119 / 30.0, 0.001);
  EXPECT_NEAR(video[120], 6.5, 0.001);
  EXPECT_NEAR(video[209], 6.5 + 89 / 30.0, 0.001);
  const std::vector<double> sound = PacketTimes(first, "audio");
  ASSERT_FALSE(sound.empty());
  double before = -1, after = 99;
  for (double t : sound) {
    if (t < 5) before = std::max(before, t);
    else after = std::min(after, t);
  }
  EXPECT_NEAR(before, 4.0, 0.05);
  // The second run's sound starts with its encoder's priming, 1024 samples before its first picture.
  EXPECT_NEAR(after, 6.5 - 1024 / 48000.0, 0.03);
  for (size_t i = 1; i < video.size(); ++i) ASSERT_GT(video[i], video[i - 1]) << i;
}

}  // namespace
}  // namespace vorlix::recorder
