#pragma once
// The capture and encoder backends the recorder knows, best first, and the probe that tries one.
#include <optional>
#include <string>
#include <vector>

#include "recorder/backends/ICaptureBackend.h"
#include "recorder/backends/IEncoderBackend.h"

namespace vorlix::recorder {

const ICaptureBackend& DesktopDuplicationCapture();
const ICaptureBackend& GdiGrabCapture();
const IEncoderBackend& NvencEncoder();
const IEncoderBackend& QuickSyncEncoder();
const IEncoderBackend& MediaFoundationEncoder();
const IEncoderBackend& X264Encoder();

// Best first; the last of each is the software path that works everywhere.
std::vector<const ICaptureBackend*> CaptureBackends();
std::vector<const IEncoderBackend*> EncoderBackends();
const ICaptureBackend* FindCapture(const std::wstring& name);
const IEncoderBackend* FindEncoder(const std::wstring& name);
std::vector<std::wstring> Names(const std::vector<const ICaptureBackend*>& backends);
std::vector<std::wstring> Names(const std::vector<const IEncoderBackend*>& backends);

// How long a probe may take before its candidate counts as refused, and how many pictures it passes.
constexpr unsigned kProbeTimeoutMs = 4000;
constexpr int kProbeFrames = 3;

// A few pictures of the desktop through the capture, dropped.
std::wstring CaptureProbeCommand(const std::wstring& ffmpegPath, const ICaptureBackend& capture);
// A few small generated pictures through the encoder, dropped.
std::wstring EncoderProbeCommand(const std::wstring& ffmpegPath, const IEncoderBackend& encoder);

struct ProbeResult {
  bool bWorks = false;
  std::wstring reason;  // why it was refused; empty when it works
};
// Before any probe runs: an ffmpeg.exe (its bytes) built without the component cannot have it, and no
// process needs to start to say so. None: it may have it, and the probe decides.
std::optional<ProbeResult> RefusedByBuild(const std::string& ffmpegBytes, const char* component);
// What a probe's run says: it works when ffmpeg ended with 0 in time; otherwise the reason is ffmpeg's
// last message, which names what was missing ("Unknown encoder 'h264_nvenc'", "Cannot load nvcuda.dll").
ProbeResult ReadProbe(bool bTimedOut, unsigned long exitCode, const std::string& output);

// Whether the log of a recording run that ended by itself shows its capture failing (otherwise the
// encoder is taken to have failed). Only what came after the run was set up counts: every run's
// start names its capture.
bool FailedInCapture(const std::string& runLog, const ICaptureBackend& capture);

}  // namespace vorlix::recorder
