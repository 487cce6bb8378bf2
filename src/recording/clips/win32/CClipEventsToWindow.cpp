/*
 * Each event becomes one posted message, with its numbers in wParam and lParam. PostMessageW
 * returns at once, so a worker never waits on the window.
 */
#include "recording/clips/win32/CClipEventsToWindow.h"

#include "shell/WindowMessages.h"

namespace vorlix {

void CClipEventsToWindow::OnCutBegin(int clips) { Post(WM_CUT_BEGIN, static_cast<WPARAM>(clips), 0); }
void CClipEventsToWindow::OnClipIndex(int index, int clips) {
  Post(WM_CUT_CLIP_INDEX, static_cast<WPARAM>(index), clips);
}
void CClipEventsToWindow::OnClipPercent(int percent) { Post(WM_UPLOAD_PROGRESS, static_cast<WPARAM>(percent), 0); }
void CClipEventsToWindow::OnClipSaved() { Post(WM_CLIP_SAVED, 0, 0); }
void CClipEventsToWindow::OnFinished(int uploaded, int kept) {
  Post(WM_CUT_FINISHED, static_cast<WPARAM>(uploaded), kept);
}
void CClipEventsToWindow::OnClipsWaiting(int waiting, int percent) {
  // The percent travels in lParam, so -1 and kClipsWaitingUnreadable arrive as negative values
  // that the window casts back to int.
  Post(WM_UPLOAD_QUEUE, static_cast<WPARAM>(waiting), percent);
}

}  // namespace vorlix
