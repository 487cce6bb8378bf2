#pragma once
// What the clip pipeline tells whoever shows its work (the main window, through a small adapter that
// posts to it; tests, through a recorder). Called on the pipeline's worker threads, never on the window's.
namespace vorlix {

class IClipEvents {
 public:
  virtual ~IClipEvents() = default;
  // A stopped session's clips are about to be made: how many (0: nothing to do; the game panel comes back).
  virtual void OnCutBegin(int clips) = 0;
  // The clip now processed, 1-based, of how many.
  virtual void OnClipIndex(int index, int clips) = 0;
  // Percent of the current clip sent to the storage.
  virtual void OnClipPercent(int percent) = 0;
  // One clip was uploaded and registered.
  virtual void OnClipSaved() = 0;
  // The session's clips are done: uploaded and registered, and kept on disk only.
  virtual void OnFinished(int uploaded, int kept) = 0;
  // Clips waiting in the queue (refused ones not counted) and the percent of the one now sent, -1 when
  // none is, kClipsWaitingUnreadable when the queue's journal could not be read.
  virtual void OnClipsWaiting(int waiting, int percent) = 0;
};

inline constexpr int kClipsWaitingUnreadable = -2;

// For a caller that shows nothing of the pipeline's work (a benchmark, a test of what the queue does).
class CNoClipEvents : public IClipEvents {
 public:
  void OnCutBegin(int) override {}
  void OnClipIndex(int, int) override {}
  void OnClipPercent(int) override {}
  void OnClipSaved() override {}
  void OnFinished(int, int) override {}
  void OnClipsWaiting(int, int) override {}
};

}  // namespace vorlix
