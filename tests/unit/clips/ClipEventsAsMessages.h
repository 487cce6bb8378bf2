#pragma once
// The clip pipeline's events as the window messages its Windows adapter posts for them, so a test can
// compare what a run told with one list.
#include <cstdint>

#include "recording/CCutVideoJob.h"
#include "recording/clips/ClipPipeline.h"
#include "recording/clips/IClipEvents.h"
#include "shell/WindowMessages.h"

namespace vorlix::cliptest {

class CClipEventsAsMessages : public IClipEvents {
 public:
  virtual void Record(unsigned message, uintptr_t wParam, intptr_t lParam) = 0;
  void OnCutBegin(int clips) override { Record(WM_CUT_BEGIN, static_cast<uintptr_t>(clips), 0); }
  void OnClipIndex(int index, int clips) override { Record(WM_CUT_CLIP_INDEX, static_cast<uintptr_t>(index), clips); }
  void OnClipPercent(int percent) override { Record(WM_UPLOAD_PROGRESS, static_cast<uintptr_t>(percent), 0); }
  void OnClipSaved() override { Record(WM_CLIP_SAVED, 0, 0); }
  void OnFinished(int uploaded, int kept) override { Record(WM_CUT_FINISHED, static_cast<uintptr_t>(uploaded), kept); }
  void OnClipsWaiting(int waiting, int percent) override {
    Record(WM_UPLOAD_QUEUE, static_cast<uintptr_t>(waiting), percent);
  }
};

// One resume pass of a pipeline over the queue, with fakes that are both the seams and the events.
template <class TFake>
QueuePassOutcome Pass(CUploadQueue& queue, TFake& fake, const std::wstring& userId) {
  CClipPipeline pipeline(queue, fake, fake);
  return pipeline.ResumePass(userId);
}

}  // namespace vorlix::cliptest
