#include <initguid.h>  // the interface identifiers of the headers below are defined in this file

#include "recorder/win32/CSoundSource.h"

#include <audioclient.h>
#include <functiondiscoverykeys_devpkey.h>
#include <mmdeviceapi.h>
#include <mmreg.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/TextConv.h"
#include "recorder/AudioPacer.h"
#include "recorder/SampleConverter.h"
#include "shell/Log.h"

namespace vorlix::recorder {
namespace {

void Log(const std::wstring& text) {
  if (LogEnabled(2)) LogWrite(LogBegin(2, "Recorder", 0) << WideToAnsi(text) << '\n');
}

std::wstring Hex(HRESULT hr) {
  wchar_t buf[16];
  swprintf(buf, 16, L"0x%08lX", static_cast<unsigned long>(hr));
  return buf;
}

template <class T>
void Release(T*& p) {
  if (p) p->Release();
  p = nullptr;
}

std::wstring FriendlyName(IMMDevice* device) {
  std::wstring name;
  IPropertyStore* props = nullptr;
  if (SUCCEEDED(device->OpenPropertyStore(STGM_READ, &props))) {
    PROPVARIANT v;
    PropVariantInit(&v);
    if (SUCCEEDED(props->GetValue(PKEY_Device_FriendlyName, &v)) && v.vt == VT_LPWSTR) name = v.pwszVal;
    PropVariantClear(&v);
    props->Release();
  }
  return name;
}

// The capture endpoint with this friendly name; every name seen goes into seen for the error message.
IMMDevice* FindCaptureEndpoint(IMMDeviceEnumerator* e, const std::wstring& name, std::wstring* seen) {
  IMMDeviceCollection* all = nullptr;
  if (FAILED(e->EnumAudioEndpoints(eCapture, DEVICE_STATE_ACTIVE, &all))) return nullptr;
  UINT count = 0;
  all->GetCount(&count);
  IMMDevice* found = nullptr;
  for (UINT i = 0; i < count && !found; ++i) {
    IMMDevice* d = nullptr;
    if (FAILED(all->Item(i, &d))) continue;
    const std::wstring n = FriendlyName(d);
    *seen += (seen->empty() ? L"\"" : L", \"") + n + L"\"";
    if (n == name) {
      found = d;
    } else {
      d->Release();
    }
  }
  all->Release();
  return found;
}

enum class SampleKind { Float32, Int16, Unsupported };

// The extensible format's sub-types: the plain format tag in the first field of the common base GUID.
bool IsSubtype(const GUID& g, WORD tag) {
  static const GUID base = {0x00000000, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
  GUID want = base;
  want.Data1 = tag;
  return g == want;
}

SampleKind KindOf(const WAVEFORMATEX* f) {
  WORD tag = f->wFormatTag;
  if (tag == WAVE_FORMAT_EXTENSIBLE) {
    const auto* x = reinterpret_cast<const WAVEFORMATEXTENSIBLE*>(f);
    if (IsSubtype(x->SubFormat, WAVE_FORMAT_IEEE_FLOAT)) tag = WAVE_FORMAT_IEEE_FLOAT;
    if (IsSubtype(x->SubFormat, WAVE_FORMAT_PCM)) tag = WAVE_FORMAT_PCM;
  }
  if (tag == WAVE_FORMAT_IEEE_FLOAT && f->wBitsPerSample == 32) return SampleKind::Float32;
  if (tag == WAVE_FORMAT_PCM && f->wBitsPerSample == 16) return SampleKind::Int16;
  return SampleKind::Unsupported;
}

bool WriteBytes(HANDLE pipe, HANDLE stop, const void* bytes, DWORD size) {
  OVERLAPPED ov{};
  ov.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  DWORD put = 0;
  bool ok = WriteFile(pipe, bytes, size, &put, &ov) != 0;
  if (!ok && GetLastError() == ERROR_IO_PENDING) {
    HANDLE both[] = {ov.hEvent, stop};
    if (WaitForMultipleObjects(2, both, FALSE, INFINITE) == WAIT_OBJECT_0) {
      ok = GetOverlappedResult(pipe, &ov, &put, FALSE) != 0;
    } else {
      CancelIo(pipe);
      GetOverlappedResult(pipe, &ov, &put, TRUE);
      ok = false;
    }
  }
  CloseHandle(ov.hEvent);
  return ok && put == size;
}

// A WAV stream of unknown length: the encoder reads its rate and channels from the header.
bool WriteWavHeader(HANDLE pipe, HANDLE stop, int rate, int channels) {
  unsigned char h[44];
  auto put32 = [&](int at, uint32_t v) {
    for (int i = 0; i < 4; ++i) h[at + i] = static_cast<unsigned char>(v >> (8 * i));
  };
  auto put16 = [&](int at, uint32_t v) {
    h[at] = static_cast<unsigned char>(v);
    h[at + 1] = static_cast<unsigned char>(v >> 8);
  };
  memcpy(h, "RIFF", 4);
  put32(4, 0xFFFFFFFFu);
  memcpy(h + 8, "WAVEfmt ", 8);
  put32(16, 16);
  put16(20, 1);  // integer PCM
  put16(22, static_cast<uint32_t>(channels));
  put32(24, static_cast<uint32_t>(rate));
  put32(28, static_cast<uint32_t>(rate * channels * 2));
  put16(32, static_cast<uint32_t>(channels * 2));
  put16(34, 16);
  memcpy(h + 36, "data", 4);
  put32(40, 0);  // no length: the data runs to the end of the stream
  return WriteBytes(pipe, stop, h, sizeof h);
}

bool WriteSamples(HANDLE pipe, HANDLE stop, const std::vector<float>& samples, std::vector<short>* buffer) {
  if (samples.empty()) return true;
  buffer->resize(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    const float v = samples[i] < -1.0f ? -1.0f : samples[i] > 1.0f ? 1.0f : samples[i];
    (*buffer)[i] = static_cast<short>(std::lround(v * 32767.0f));
  }
  return WriteBytes(pipe, stop, buffer->data(), static_cast<DWORD>(buffer->size() * sizeof(short)));
}

double UnixNow() {
  using Precise = void(WINAPI*)(LPFILETIME);
  static const auto precise = reinterpret_cast<Precise>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetSystemTimePreciseAsFileTime")));
  FILETIME ft;
  if (precise) {
    precise(&ft);
  } else {
    GetSystemTimeAsFileTime(&ft);
  }
  const unsigned long long t = static_cast<unsigned long long>(ft.dwHighDateTime) << 32 | ft.dwLowDateTime;
  return static_cast<double>(t - 116444736000000000ull) / 1e7;
}

std::wstring EndpointId(IMMDevice* device) {
  std::wstring id;
  LPWSTR text = nullptr;
  if (SUCCEEDED(device->GetId(&text)) && text) {
    id = text;
    CoTaskMemFree(text);
  }
  return id;
}

// One running capture of an endpoint.
struct CaptureStream {
  IMMDevice* device = nullptr;
  IAudioClient* client = nullptr;
  IAudioCaptureClient* capture = nullptr;
  WAVEFORMATEX* mix = nullptr;
  SampleKind kind = SampleKind::Unsupported;
  std::wstring id;  // the endpoint's, to notice when the default has moved elsewhere

  CaptureStream() = default;
  CaptureStream(const CaptureStream&) = delete;
  CaptureStream& operator=(const CaptureStream&) = delete;
  ~CaptureStream() { Close(); }

  bool Running() const { return capture != nullptr; }
  int Rate() const { return static_cast<int>(mix->nSamplesPerSec); }
  int Channels() const { return mix->nChannels; }
  std::wstring Describe(bool loopback) const {
    return (loopback ? L"loopback of \"" : L"capture endpoint \"") + FriendlyName(device) + L"\", " +
           std::to_wstring(Rate()) + L" Hz, " + std::to_wstring(Channels()) + L" channels";
  }
  void Close() {
    if (client) client->Stop();
    Release(capture);
    Release(client);
    Release(device);
    if (mix) CoTaskMemFree(mix);
    mix = nullptr;
    id.clear();
  }
};

HRESULT NewEnumerator(IMMDeviceEnumerator** e) {
  return CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL, __uuidof(IMMDeviceEnumerator),
                          reinterpret_cast<void**>(e));
}

// The flow whose default endpoint a source on a default records from.
EDataFlow FlowOf(const SoundEndpoint& endpoint) {
  return endpoint.kind == SoundEndpoint::Kind::OutputLoopback ? eRender : eCapture;
}

bool FindEndpoint(IMMDeviceEnumerator* e, const SoundEndpoint& endpoint, IMMDevice** device, std::wstring* error) {
  if (endpoint.kind == SoundEndpoint::Kind::NamedCapture) {
    std::wstring seen;
    if ((*device = FindCaptureEndpoint(e, endpoint.name, &seen))) return true;
    *error = L"no capture endpoint named \"" + endpoint.name + L"\" (there are: " + (seen.empty() ? L"none" : seen) +
             L")";
    return false;
  }
  const HRESULT hr = e->GetDefaultAudioEndpoint(FlowOf(endpoint), eConsole, device);
  if (SUCCEEDED(hr)) return true;
  *error = (FlowOf(endpoint) == eRender ? L"no default output to record (" : L"no default capture endpoint (") +
           Hex(hr) + L")";
  return false;
}

// Finds the endpoint, opens it in shared mode and starts the capture when start is set.
bool OpenStream(const SoundEndpoint& endpoint, bool start, CaptureStream* s, std::wstring* error) {
  const bool loopback = endpoint.kind == SoundEndpoint::Kind::OutputLoopback;
  IMMDeviceEnumerator* enumerator = nullptr;
  HRESULT hr = NewEnumerator(&enumerator);
  if (FAILED(hr)) {
    *error = L"no audio endpoints (" + Hex(hr) + L")";
    return false;
  }
  const bool found = FindEndpoint(enumerator, endpoint, &s->device, error);
  enumerator->Release();
  if (!found) return false;
  s->id = EndpointId(s->device);
  if (FAILED(hr = s->device->Activate(__uuidof(IAudioClient), CLSCTX_ALL, nullptr,
                                      reinterpret_cast<void**>(&s->client)))) {
    *error = L"the endpoint cannot be opened (" + Hex(hr) + L")";
  } else if (FAILED(hr = s->client->GetMixFormat(&s->mix))) {
    *error = L"the endpoint has no format (" + Hex(hr) + L")";
  } else if ((s->kind = KindOf(s->mix)) == SampleKind::Unsupported) {
    *error = L"the endpoint's format is neither 32-bit float nor 16-bit samples";
  } else if (FAILED(hr = s->client->Initialize(AUDCLNT_SHAREMODE_SHARED, loopback ? AUDCLNT_STREAMFLAGS_LOOPBACK : 0,
                                               2000000, 0, s->mix, nullptr))) {
    *error = L"the endpoint does not start (" + Hex(hr) + L")";
  } else if (FAILED(hr = s->client->GetService(__uuidof(IAudioCaptureClient), reinterpret_cast<void**>(&s->capture)))) {
    *error = (loopback ? L"this system cannot record its output (" : L"the endpoint cannot be read (") + Hex(hr) + L")";
  } else if (start && FAILED(hr = s->client->Start())) {
    *error = L"the endpoint does not run (" + Hex(hr) + L")";
    Release(s->capture);
  }
  if (s->Running()) return true;
  s->Close();
  return false;
}

// The id of the endpoint that is the default now for what this source follows; empty for a source
// that is bound to a name, or when there is no default.
std::wstring DefaultEndpointId(const SoundEndpoint& endpoint) {
  if (endpoint.kind == SoundEndpoint::Kind::NamedCapture) return L"";
  IMMDeviceEnumerator* e = nullptr;
  if (FAILED(NewEnumerator(&e))) return L"";
  std::wstring id;
  IMMDevice* d = nullptr;
  if (SUCCEEDED(e->GetDefaultAudioEndpoint(FlowOf(endpoint), eConsole, &d))) {
    id = EndpointId(d);
    d->Release();
  }
  e->Release();
  return id;
}

// Appends a packet's samples as floats in the endpoint's own layout.
void AppendPacket(const BYTE* data, UINT32 frames, DWORD flags, SampleKind kind, int channels,
                  std::vector<float>* out) {
  const size_t n = static_cast<size_t>(frames) * static_cast<size_t>(channels);
  const size_t at = out->size();
  out->resize(at + n, 0.0f);
  if (flags & AUDCLNT_BUFFERFLAGS_SILENT) return;
  if (kind == SampleKind::Float32) {
    memcpy(out->data() + at, data, n * sizeof(float));
  } else {
    const auto* s = reinterpret_cast<const short*>(data);
    for (size_t i = 0; i < n; ++i) (*out)[at + i] = s[i] / 32768.0f;
  }
}

// How often a lost endpoint is tried again, and the default endpoint looked up.
constexpr long long kLookIntervalUs = 1000000;
// A capture endpoint delivers packets all the time while it works, silent ones included; one that stays
// quiet this long is gone, whether or not the system says so. (Not a loopback: it delivers nothing while
// nothing plays.)
constexpr long long kQuietCaptureUs = 2000000;

}  // namespace

std::wstring DescribeDefaultEndpoints() {
  const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  std::wstring out;
  IMMDeviceEnumerator* e = nullptr;
  if (SUCCEEDED(NewEnumerator(&e))) {
    for (auto [flow, what] : {std::pair{eRender, L"output (game sound by loopback): "},
                              std::pair{eCapture, L"capture (microphone): "}}) {
      IMMDevice* d = nullptr;
      out += out.empty() ? L"" : L"\r\n";
      out += what;
      if (SUCCEEDED(e->GetDefaultAudioEndpoint(flow, eConsole, &d))) {
        out += L"\"" + FriendlyName(d) + L"\"";
        d->Release();
      } else {
        out += L"none";
      }
    }
    e->Release();
  } else {
    out = L"no sound endpoints";
  }
  if (SUCCEEDED(init)) CoUninitialize();
  return out;
}

bool CSoundSource::Open(const SoundEndpoint& endpoint, const std::wstring& label,
                        std::function<std::optional<double>()> pictureStart, std::wstring* description,
                        std::wstring* error) {
  m_pictureStart = std::move(pictureStart);
  m_label = label;
  m_bOpen = false;
  static std::atomic<int> serial{0};
  m_pipeName = L"\\\\.\\pipe\\vorlix-sound-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
               std::to_wstring(++serial);
  m_opened = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  m_stopEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  m_bStop = false;
  m_thread = std::thread(&CSoundSource::Run, this, endpoint);
  WaitForSingleObject(m_opened, INFINITE);
  if (!m_bOpen) {
    *error = m_error;
    Stop();
    return false;
  }
  *description = m_description;
  return true;
}

void CSoundSource::Stop() {
  if (m_thread.joinable()) {
    m_bStop = true;
    SetEvent(m_stopEvent);
    m_thread.join();
  }
  if (m_opened) CloseHandle(m_opened);
  if (m_stopEvent) CloseHandle(m_stopEvent);
  m_opened = m_stopEvent = nullptr;
}

void CSoundSource::Run(SoundEndpoint endpoint) {
  const bool loopback = endpoint.kind == SoundEndpoint::Kind::OutputLoopback;
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  CaptureStream stream;
  HANDLE pipe = INVALID_HANDLE_VALUE;
  HRESULT hr = S_OK;
  if (!OpenStream(endpoint, false, &stream, &m_error)) {
    SetEvent(m_opened);
  } else if ((pipe = CreateNamedPipeW(m_pipeName.c_str(), PIPE_ACCESS_OUTBOUND | FILE_FLAG_OVERLAPPED,
                                      PIPE_TYPE_BYTE | PIPE_WAIT, 1, 1 << 20, 0, 0, nullptr)) == INVALID_HANDLE_VALUE) {
    m_error = L"no pipe for the encoder (error " + std::to_wstring(GetLastError()) + L")";
    SetEvent(m_opened);
  } else {
    // The stream keeps this format for good, whatever endpoint it is recorded from later.
    m_rate = stream.Rate();
    m_channels = stream.Channels();
    m_description = stream.Describe(loopback);
    m_bOpen = true;
    SetEvent(m_opened);
  }

  if (m_bOpen) {
    // The clock starts when the encoder opens its input; nothing captured before then is kept.
    OVERLAPPED ov{};
    ov.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    bool connected = ConnectNamedPipe(pipe, &ov) != 0 || GetLastError() == ERROR_PIPE_CONNECTED;
    if (!connected && GetLastError() == ERROR_IO_PENDING) {
      HANDLE both[] = {ov.hEvent, m_stopEvent};
      DWORD unused = 0;
      if (WaitForMultipleObjects(2, both, FALSE, INFINITE) == WAIT_OBJECT_0) {
        connected = GetOverlappedResult(pipe, &ov, &unused, FALSE) != 0;
      } else {
        CancelIo(pipe);
        GetOverlappedResult(pipe, &ov, &unused, TRUE);
      }
    }
    CloseHandle(ov.hEvent);
    if (connected) connected = WriteWavHeader(pipe, m_stopEvent, m_rate, m_channels);
    if (connected && SUCCEEDED(hr = stream.client->Start())) {
      LARGE_INTEGER freq, start, now;
      QueryPerformanceFrequency(&freq);
      QueryPerformanceCounter(&start);
      long long leadUs = 0;
      const double connectedAt = UnixNow();
      const std::optional<double> picture = m_pictureStart ? m_pictureStart() : std::nullopt;
      if (picture && connectedAt > *picture && connectedAt - *picture < 10) {
        leadUs = static_cast<long long>((connectedAt - *picture) * 1e6);
        Log(m_label + L": its input opened " + std::to_wstring(leadUs / 1000) +
            L" ms after the first picture; as much silence goes first");
      } else {
        Log(m_label + L": the first picture's moment is unknown; the sound starts as the encoder opened it");
      }
      const CAudioPacer pacer(m_rate, m_rate / 10), eager(m_rate, 0);
      const auto sinceStartUs = [&](long long ticks) { return (ticks - start.QuadPart) * 1000000 / freq.QuadPart; };
      CSampleConverter convert(m_rate, m_channels, m_rate, m_channels);
      long long written = 0;
      bool droppedAny = false, placed = false, retryFailedBefore = false;
      // Set when the recording has moved to an endpoint: its first sound is placed like the very first.
      bool moved = false;
      long long firstStampUs = -1;  // the capture stamp of the first frame in hand, while it is to be placed
      long long lastPacketUs = 0, nextLookUs = kLookIntervalUs;  // on the clock since the start
      std::vector<float> raw, out;
      std::vector<short> pcm;
      // Moves the recording onto the endpoint that is there now; the stream's format stays as it is.
      const auto reopen = [&](long long elapsedUs) {
        std::wstring error;
        if (!OpenStream(endpoint, true, &stream, &error)) {
          if (!retryFailedBefore) Log(m_label + L": " + error + L"; trying again every second");
          retryFailedBefore = true;
          return;
        }
        retryFailedBefore = false;
        convert = CSampleConverter(stream.Rate(), stream.Channels(), m_rate, m_channels);
        lastPacketUs = elapsedUs;
        moved = true;
        firstStampUs = -1;
        Log(m_label + L": recording again, from the " + stream.Describe(loopback) +
            (convert.Identity() ? L"" : L", converted to the recording's format"));
      };
      while (!m_bStop) {
        raw.clear();
        out.clear();
        UINT32 packet = 0;
        bool delivered = false;
        while (stream.Running() && SUCCEEDED(hr = stream.capture->GetNextPacketSize(&packet)) && packet > 0) {
          BYTE* data = nullptr;
          UINT32 frames = 0;
          DWORD flags = 0;
          UINT64 position = 0, stamp = 0;  // stamp: the performance counter in 100 ns units
          if (FAILED(hr = stream.capture->GetBuffer(&data, &frames, &flags, &position, &stamp))) break;
          if ((!placed || moved) && raw.empty() && stamp > 0)
            firstStampUs = leadUs + sinceStartUs(static_cast<long long>(
                                        static_cast<double>(stamp) * static_cast<double>(freq.QuadPart) / 1e7));
          AppendPacket(data, frames, flags, stream.kind, stream.Channels(), &raw);
          stream.capture->ReleaseBuffer(frames);
          delivered = true;
        }
        // Converted before a loss closes the stream: what it delivered up to then is kept.
        if (!raw.empty()) convert.Convert(raw.data(), raw.size() / static_cast<size_t>(stream.Channels()), &out);
        if (stream.Running() && FAILED(hr)) {
          stream.Close();
          Log(m_label + L": the endpoint was lost (" + Hex(hr) + L"); silence until it or another one can be recorded");
        }
        QueryPerformanceCounter(&now);
        const long long elapsedUs = leadUs + sinceStartUs(now.QuadPart);
        if (delivered) lastPacketUs = elapsedUs;
        if (stream.Running() && !loopback && elapsedUs - lastPacketUs > kQuietCaptureUs) {
          stream.Close();
          Log(m_label + L": the endpoint has delivered nothing for " + std::to_wstring(kQuietCaptureUs / 1000000) +
              L" s; silence until it or another one can be recorded");
        }
        if (elapsedUs >= nextLookUs) {
          nextLookUs = elapsedUs + kLookIntervalUs;
          if (!stream.Running()) {
            reopen(elapsedUs);
          } else if (const std::wstring current = DefaultEndpointId(endpoint); !current.empty() && current != stream.id) {
            Log(m_label + L": the system's default " + (loopback ? L"output" : L"capture endpoint") +
                L" changed; following it");
            stream.Close();
            reopen(elapsedUs);
          }
        }
        long long frames = static_cast<long long>(out.size()) / m_channels;
        long long silence = 0;
        if ((!placed || moved) && frames > 0) {
          // The first sound goes where it was captured; a capture that starts late has its wait filled.
          // So does the first after a move: the silence written meanwhile may lag the clock by up to the
          // pacer's tolerance, and appended there the sound would stay that early for the rest of the run.
          const long long place = pacer.PlaceFirst(firstStampUs, elapsedUs, frames, written);
          if (place > 0) out.insert(out.begin(), static_cast<size_t>(place) * m_channels, 0.0f);
          if (place < 0) out.erase(out.begin(), out.begin() + static_cast<ptrdiff_t>(-place * m_channels));
          frames += place;
          Log(m_label + (placed ? L": the first sound since the move came " : L": the first sound came ") +
              std::to_wstring((elapsedUs - leadUs) / 1000) + L" ms after the start, captured " +
              (firstStampUs >= 0 ? std::to_wstring((elapsedUs - firstStampUs) / 1000) + L" ms before it arrived"
                                 : std::wstring(L"at an unknown moment")) +
              (place >= 0 ? L"; " + std::to_wstring(place * 1000 / m_rate) + L" ms of silence put in front"
                          : L"; " + std::to_wstring(-place * 1000 / m_rate) + L" ms cut from its front, written already"));
          placed = true;
          moved = false;
        } else {
          // Silence flows from the start, before any sound: the encoder cannot start its output without
          // sound, and while it waits ffmpeg stops taking pictures, so the recording would open on one
          // picture held until the first sound came.
          if (const long long drop = std::min(pacer.ExcessDue(elapsedUs, written + frames), frames); drop > 0) {
            if (!droppedAny)
              Log(m_label + L": the endpoint's clock runs ahead of the system's; frames beyond it are dropped");
            droppedAny = true;
            out.erase(out.begin(), out.begin() + static_cast<ptrdiff_t>(drop * m_channels));
            frames -= drop;
          }
          // The first write goes at once, however short: ffmpeg takes no picture past its first until the
          // sound's first packet reaches the file.
          silence = (written + frames == 0 ? eager : pacer).SilenceDue(elapsedUs, written + frames);
          out.resize(out.size() + static_cast<size_t>(silence) * m_channels, 0.0f);
        }
        if (!out.empty() && !WriteSamples(pipe, m_stopEvent, out, &pcm)) break;  // the encoder ended
        written += frames + silence;
        WaitForSingleObject(m_stopEvent, 10);
      }
    } else if (connected) {
      Log(m_label + L": the endpoint does not run (" + Hex(hr) + L"); the encoder gets no sound");
    }
  }
  if (pipe != INVALID_HANDLE_VALUE) {
    DisconnectNamedPipe(pipe);
    CloseHandle(pipe);
  }
  stream.Close();
  CoUninitialize();
}

}  // namespace vorlix::recorder
