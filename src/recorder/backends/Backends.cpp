/*
 * Lists the capture and encoder backends in order of preference, builds the short ffmpeg runs that
 * probe one, and reads what such runs say. RefusedByBuild can rule a candidate out from the
 * executable's bytes before any probe runs. ReadProbe turns a probe's ending into a ProbeResult.
 * FailedInCapture decides from a recording run's log whether its capture gave out.
 */
#include "recorder/backends/Backends.h"

#include "base/TextConv.h"
#include "recorder/FfmpegCommand.h"

namespace vorlix::recorder {

std::vector<const ICaptureBackend*> CaptureBackends() { return {&DesktopDuplicationCapture(), &GdiGrabCapture()}; }

std::vector<const IEncoderBackend*> EncoderBackends() {
  return {&NvencEncoder(), &QuickSyncEncoder(), &MediaFoundationEncoder(), &X264Encoder()};
}

// This is an exact, case-sensitive match on Name(); an unknown name gives nullptr.
const ICaptureBackend* FindCapture(const std::wstring& name) {
  for (const ICaptureBackend* b : CaptureBackends())
    if (name == b->Name()) return b;
  return nullptr;
}

const IEncoderBackend* FindEncoder(const std::wstring& name) {
  for (const IEncoderBackend* b : EncoderBackends())
    if (name == b->Name()) return b;
  return nullptr;
}

std::vector<std::wstring> Names(const std::vector<const ICaptureBackend*>& backends) {
  std::vector<std::wstring> out;
  for (const ICaptureBackend* b : backends) out.emplace_back(b->Name());
  return out;
}

std::vector<std::wstring> Names(const std::vector<const IEncoderBackend*>& backends) {
  std::vector<std::wstring> out;
  for (const IEncoderBackend* b : backends) out.emplace_back(b->Name());
  return out;
}

namespace {
std::wstring ProbeHead(const std::wstring& ffmpegPath) {
  // -nostdin keeps ffmpeg from waiting on console input, and -loglevel error leaves only the error
  // lines that ReadProbe reads.
  return QuoteArgument(ffmpegPath) + L" -hide_banner -nostdin -loglevel error -y";
}
// The null output still wants an encoder; rawvideo costs nothing.
std::wstring ProbeTail() { return L" -frames:v " + std::to_wstring(kProbeFrames) + L" -f null -"; }
}  // namespace

std::wstring CaptureProbeCommand(const std::wstring& ffmpegPath, const ICaptureBackend& capture) {
  const std::wstring toSystem = capture.ToSystemMemory();
  // A capture whose frames live on the GPU passes them through its download filter, as a recording
  // would. A capture with no such filter gets no -vf at all.
  return ProbeHead(ffmpegPath) + L" " + capture.InputArguments(30) +
         (toSystem.empty() ? L"" : L" -vf " + toSystem) + L" -c:v rawvideo" + ProbeTail();
}

std::wstring EncoderProbeCommand(const std::wstring& ffmpegPath, const IEncoderBackend& encoder) {
  // Hardware encoders have minimum sizes far above a thumbnail; this one suits them all.
  return ProbeHead(ffmpegPath) + L" -f lavfi -i color=c=black:s=640x360:r=30 -vf format=" + encoder.PixelFormat() +
         L" " + encoder.EncoderArguments(2000, 30) + ProbeTail();
}

std::optional<ProbeResult> RefusedByBuild(const std::string& ffmpegBytes, const char* component) {
  // The component name is searched for as plain bytes in the executable. An empty buffer decides
  // nothing and leaves the choice to the probe.
  if (ffmpegBytes.empty() || ffmpegBytes.find(component) != std::string::npos) return std::nullopt;
  return ProbeResult{false, L"this ffmpeg.exe is built without " + AnsiToWide(component)};
}

ProbeResult ReadProbe(bool bTimedOut, unsigned long exitCode, const std::string& output) {
  // A timeout counts as a refusal, whatever the exit code.
  if (bTimedOut) return {false, L"no pictures within " + std::to_wstring(kProbeTimeoutMs / 1000) + L" s"};
  if (exitCode == 0) return {true, L""};
  // The first message says what was missing; the ones after it only say that the run gave up.
  size_t pos = 0;
  // Takes the first line that is not blank after trailing CR, spaces and tabs are trimmed, cut to
  // 200 characters. The exit code becomes the reason only when every line is blank.
  while (pos < output.size()) {
    size_t end = output.find('\n', pos);
    if (end == std::string::npos) end = output.size();
    std::string line = output.substr(pos, end - pos);
    pos = end + 1;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    if (line.empty()) continue;
    if (line.size() > 200) line = line.substr(0, 200) + "...";
    // An encoder's own options are unknown to an ffmpeg built without that encoder.
    if (line.rfind("Unrecognized option", 0) == 0) line += " (this ffmpeg.exe is built without it)";
    return {false, AnsiToWide(line)};
  }
  return {false, L"ffmpeg ended with exit code " + std::to_wstring(exitCode)};
}

bool FailedInCapture(const std::string& runLog, const ICaptureBackend& capture) {
  // The scan starts at the newline after the last "Press [q] to stop". A log without that line is
  // scanned whole, and one with no newline after it gives false.
  const size_t running = runLog.rfind("Press [q] to stop");
  size_t pos = running == std::string::npos ? 0 : runLog.find('\n', running);
  while (pos != std::string::npos && pos < runLog.size()) {
    // Each piece runs from one newline up to the next, leading newline included, and goes to the
    // capture's Mentions.
    const size_t end = runLog.find('\n', pos + 1);
    if (capture.Mentions(runLog.substr(pos, end == std::string::npos ? std::string::npos : end - pos))) return true;
    pos = end;
  }
  return false;
}

}  // namespace vorlix::recorder
