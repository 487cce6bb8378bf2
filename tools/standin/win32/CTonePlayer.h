#pragma once
// A sine through the default sound output (the "game sound"), steady or sounding from each whole second
// of the timecode's clock. A thread of its own refills a few short buffers whenever the system hands one
// back, so a slow window or paint never lets the output run dry: every dry spell would shift the sound
// against the clock for the rest of the run.
#include <windows.h>
#include <mmsystem.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace vorlix::standin {

class CTonePlayer {
 public:
  ~CTonePlayer();
  // False with the reason when no output can be opened (no sound device or server). clockMs reads the
  // timecode's clock; pulseMs as ToneSounds takes it.
  bool Start(int hz, int pulseMs, std::function<double()> clockMs, std::wstring* error);
  // The moment on the timecode's clock at which the first samples went to the output.
  double OriginMs() const { return m_originMs; }

 private:
  void Fill(WAVEHDR& h);
  void Run();

  HWAVEOUT m_out = nullptr;
  HANDLE m_event = nullptr;
  std::function<double()> m_clockMs;
  std::thread m_thread;
  std::atomic<bool> m_bStop{false};
  std::vector<std::vector<short>> m_samples;
  std::vector<WAVEHDR> m_headers;
  double m_phase = 0;
  double m_step = 0;
  int m_pulseMs = 0;
  double m_originMs = 0;
  long long m_frames = 0;  // written so far: the output plays them back to back from m_originMs
};

}  // namespace vorlix::standin
