#pragma once
// The clip pipeline's events as the main window receives them: each posted (never sent) as one of the
// messages of shell/WindowMessages.h, so the window changes its controls on its own thread.
#include <windows.h>

#include "recording/clips/IClipEvents.h"

namespace vorlix {

class CClipEventsToWindow : public IClipEvents {
 public:
  explicit CClipEventsToWindow(HWND window) : m_window(window) {}
  void OnCutBegin(int clips) override;
  void OnClipIndex(int index, int clips) override;
  void OnClipPercent(int percent) override;
  void OnClipSaved() override;
  void OnFinished(int uploaded, int kept) override;
  void OnClipsWaiting(int waiting, int percent) override;

 private:
  void Post(UINT message, WPARAM wParam, LPARAM lParam) { PostMessageW(m_window, message, wParam, lParam); }
  HWND m_window;
};

}  // namespace vorlix
