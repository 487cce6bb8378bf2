#pragma once
// The program's clip pipeline on Windows, as the main window holds it: the user's queue, the real tools
// and services, the events posted to the window, and the two threads that drive the pipeline (one per
// stopped session, and the resume thread that runs a pass at once and then every three minutes).
#include <windows.h>

#include <atomic>
#include <memory>
#include <string>

#include "recording/RecordSegment.h"
#include "recording/UploadQueueResume.h"

namespace vorlix {

class CClipPipeline;
class CUploadQueue;
class IMarkJournal;

class CProgramClips {
 public:
  // journalPath: the queue's journal (the program passes ProgramUploadQueuePath()).
  CProgramClips(HWND window, const std::wstring& journalPath);
  ~CProgramClips();
  CProgramClips(const CProgramClips&) = delete;
  CProgramClips& operator=(const CProgramClips&) = delete;

  // Processes a stopped session on a thread of its own that owns the data; setting *cancel stops it
  // before its next clip.
  void StartSession(SessionData data, std::shared_ptr<std::atomic<bool>> cancel);
  // Starts the resume thread; later calls do nothing.
  void StartResume();
  void SetRecording(bool recording);
  void LoginChanged();
  CUploadQueue& Queue();
  // Where the recorder control writes each mark as it is made.
  IMarkJournal& Marks();

 private:
  struct CParts;
  // Shared with the threads, which may outlive this object at exit.
  std::shared_ptr<CParts> m_parts;
};

}  // namespace vorlix
