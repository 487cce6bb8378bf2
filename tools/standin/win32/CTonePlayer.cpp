/*
 * Plays a sine through the system wave output, keeping four 40 ms buffers queued from a thread of
 * its own. Start opens the device with an auto-reset event that the system signals as buffers
 * finish. It fills and queues every buffer once, then starts Run, which waits on that event and
 * refills whichever buffers came back. Fill times each sample from m_originMs plus the running
 * frame count, so the pulse follows the timecode clock only while playback never stalls. The
 * destructor stops that thread before resetting and closing the device.
 */
#include "CTonePlayer.h"

#include <cmath>
#include <cstdio>

#include "standin/TonePulse.h"

namespace vorlix::standin {
namespace {
constexpr int kRate = 48000;
constexpr int kChannels = 2;
// Four buffers of 40 ms keep about 160 ms of sound queued ahead of what is heard.
constexpr int kBuffers = 4;
constexpr int kFramesPerBuffer = kRate / 25;  // 40 ms each
constexpr double kAmplitude = 0.5 * 32767;    // -6 dBFS
constexpr double kTwoPi = 6.283185307179586;
}  // namespace

CTonePlayer::~CTonePlayer() {
  if (m_thread.joinable()) {
    // The flag is set before the event is signalled, so Run wakes and leaves its loop without
    // refilling, and the join ends all writes before the device is reset.
    m_bStop = true;
    SetEvent(m_event);
    m_thread.join();
  }
  if (m_out) {
    // The reset hands back every queued buffer, so each header can be unprepared before the device
    // is closed.
    waveOutReset(m_out);
    for (WAVEHDR& h : m_headers) waveOutUnprepareHeader(m_out, &h, sizeof h);
    waveOutClose(m_out);
  }
  if (m_event) CloseHandle(m_event);
}

bool CTonePlayer::Start(int hz, int pulseMs, std::function<double()> clockMs, std::wstring* error) {
  m_event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  WAVEFORMATEX f{};
  f.wFormatTag = WAVE_FORMAT_PCM;
  f.nChannels = kChannels;
  f.nSamplesPerSec = kRate;
  f.wBitsPerSample = 16;
  f.nBlockAlign = kChannels * 2;
  f.nAvgBytesPerSec = kRate * f.nBlockAlign;
  const MMRESULT r = waveOutOpen(&m_out, WAVE_MAPPER, &f, reinterpret_cast<DWORD_PTR>(m_event), 0, CALLBACK_EVENT);
  if (r != MMSYSERR_NOERROR) {
    m_out = nullptr;
    *error = L"no sound output (waveOutOpen error " + std::to_wstring(r) + L")";
    return false;
  }
  // This is the phase advance per frame: at 1000 Hz it is 2π·1000/48000, about 0.131 radians.
  m_step = kTwoPi * hz / kRate;
  m_pulseMs = pulseMs;
  m_samples.assign(kBuffers, std::vector<short>(kFramesPerBuffer * kChannels));
  m_headers.assign(kBuffers, WAVEHDR{});
  m_clockMs = std::move(clockMs);
  // The clock is read once, just before the first buffers are queued. Every later sample's time is
  // counted from here by frames alone.
  m_originMs = m_clockMs();
  for (int i = 0; i < kBuffers; ++i) {
    WAVEHDR& h = m_headers[i];
    h.lpData = reinterpret_cast<LPSTR>(m_samples[i].data());
    h.dwBufferLength = static_cast<DWORD>(m_samples[i].size() * sizeof(short));
    waveOutPrepareHeader(m_out, &h, sizeof h);
    Fill(h);
  }
  m_thread = std::thread(&CTonePlayer::Run, this);
  return true;
}

void CTonePlayer::Run() {
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
  while (!m_bStop) {
    // The 100 ms timeout lets a stop request be seen even when no buffer completes.
    WaitForSingleObject(m_event, 100);
    int done = 0;
    for (WAVEHDR& h : m_headers)
      if (h.dwFlags & WHDR_DONE) ++done;
    // Every buffer back at once: the output had nothing left to play for a moment.
    if (done == kBuffers && !m_bStop) {
      fwprintf(stderr, L"tone: the output ran dry at %u ms; the sound lags the clock from here\n",
               static_cast<unsigned>(m_clockMs()));
      fflush(stderr);
    }
    for (WAVEHDR& h : m_headers)
      if ((h.dwFlags & WHDR_DONE) && !m_bStop) Fill(h);
  }
}

void CTonePlayer::Fill(WAVEHDR& h) {
  // One frame lasts 1/48 ms, so after 96000 frames this buffer's first sample is heard at
  // m_originMs + 2000.
  const double firstHeardMs = m_originMs + m_frames * 1000.0 / kRate;
  short* s = reinterpret_cast<short*>(h.lpData);
  for (int i = 0; i < kFramesPerBuffer; ++i, ++m_frames) {
    const bool on = ToneSounds(firstHeardMs + i * 1000.0 / kRate, m_pulseMs);
    const short v = on ? static_cast<short>(std::lround(kAmplitude * std::sin(m_phase))) : 0;
    for (int c = 0; c < kChannels; ++c) *s++ = v;
    m_phase += m_step;
    // The phase carries across buffers, so the sine has no seam where one buffer ends and the next
    // begins.
    if (m_phase > kTwoPi) m_phase -= kTwoPi;
  }
  waveOutWrite(m_out, &h, sizeof h);
}

}  // namespace vorlix::standin
