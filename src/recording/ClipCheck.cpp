#include "recording/ClipCheck.h"

#include "recording/ClipPlanner.h"

namespace vorlix {

std::wstring BuildCutCommand(const CutPlan& plan) {
  CutWindow window;
  window.startMs = plan.startMs;
  window.lengthMs = plan.lengthMs;
  return BuildCutCommand(window, plan.source, plan.output);
}

// Decoded frames go to the null output as raw video: the shipped ffmpeg has no other encoder for it.
std::wstring BuildLastFrameCommand(const std::wstring& clipPath) {
  return L"ffmpeg -hide_banner -nostdin -v error -stats -xerror -sseof -1 -i \"" + clipPath +
         L"\" -map 0:v:0 -c:v rawvideo -f null -";
}

int DecodedFrameCount(const std::wstring& output) {
  const size_t at = output.rfind(L"frame=");
  if (at == std::wstring::npos) return 0;
  size_t i = at + 6;
  while (i < output.size() && output[i] == L' ') ++i;
  long long frames = 0;
  for (; i < output.size() && output[i] >= L'0' && output[i] <= L'9' && frames < 0x7FFFFFFF; ++i)
    frames = frames * 10 + (output[i] - L'0');
  return static_cast<int>(frames);
}

bool ClipLengthAcceptable(const CutPlan& plan, int64_t probedMs) {
  if (probedMs <= 0) return false;
  const int64_t off = probedMs - plan.lengthMs;
  if (off <= kClipKeyframeLeadMs && off >= -kClipLengthToleranceMs) return true;
  // Shorter than planned is still the whole minute when nothing more was recorded.
  return plan.recordingMs > 0 && probedMs < plan.lengthMs &&
         plan.startMs + probedMs >= plan.recordingMs - kClipLengthToleranceMs;
}

}  // namespace vorlix
