#pragma once
// When a cut counts as a clip. ffmpeg ending with 0 is not enough: a tool killed, hung or starved of disk
// space leaves a file that holds part of the minute or that no player opens. A clip counts only when
// ffmpeg ended with 0, its probed length is the planned one (or it reaches the recording's end, which
// the keyframe grid may move by a little) and its last frames decode.
#include <cstdint>
#include <string>

namespace vorlix {

// Time limits of the tool runs: a probe reads a header, a cut copies a minute of packets, the check
// decodes the last second. Measured on a loaded 2-core machine under Wine at a few seconds at most.
inline constexpr uint32_t kProbeTimeoutMs = 60000;
inline constexpr uint32_t kCutTimeoutMs = 180000;
inline constexpr uint32_t kCheckTimeoutMs = 60000;

// How far a probed clip may fall short of the planned length, and how far it may run over it: a stream
// copy starts at the keyframe before the window, and the recorder writes one at least every second.
inline constexpr int64_t kClipLengthToleranceMs = 500;
inline constexpr int64_t kClipKeyframeLeadMs = 1500;

// What one mark's clip is cut from and into; everything the program needs to build the command itself.
struct CutPlan {
  std::wstring source;      // the recording
  int64_t startMs = 0;      // offset into the recording
  int64_t lengthMs = 0;     // the planned length
  int64_t recordingMs = 0;  // the recording's probed length (0: unknown)
  std::wstring output;      // the clip
};

// The cut of plan as ffmpeg's command line (stream copy, seek before the input).
std::wstring BuildCutCommand(const CutPlan& plan);
// Decodes the clip's last second and nothing else.
std::wstring BuildLastFrameCommand(const std::wstring& clipPath);
// Frames the decode of BuildLastFrameCommand reported in its last progress line; 0 when none.
int DecodedFrameCount(const std::wstring& output);

// Whether a clip probed at probedMs is the one planned.
bool ClipLengthAcceptable(const CutPlan& plan, int64_t probedMs);

}  // namespace vorlix
