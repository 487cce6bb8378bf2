/*
 * Wraps one ffmpeg child. Start connects its standard input to a pipe, its diagnostics to an
 * appended log and, when asked, its standard output to a second pipe. Send and Stop type on that
 * input, Kill terminates the child, and Finish reads the exit code and drops the process, input
 * and job handles before the next Start.
 */
#include "recorder/win32/CFfmpegProcess.h"

#include <vector>

namespace vorlix::recorder {

bool CFfmpegProcess::Start(const std::wstring& commandLine, const std::wstring& logPath, DWORD* error,
                           CKernelHandle* output) {
  *error = 0;
  SECURITY_ATTRIBUTES sa{};
  sa.nLength = sizeof sa;
  // Inheritable, so the pipe ends and the log handle below reach the child; each end the child
  // must not hold is then made non-inheritable on its own.
  sa.bInheritHandle = TRUE;

  HANDLE rawRead = nullptr, rawWrite = nullptr;
  if (!CreatePipe(&rawRead, &rawWrite, &sa, 0)) {
    *error = GetLastError();
    return false;
  }
  CKernelHandle childInput(rawRead), input(rawWrite);
  SetHandleInformation(input.Get(), HANDLE_FLAG_INHERIT, 0);

  // Opened for appending and shared for reading and writing, so the log is added to rather than
  // overwritten and the recorder can read it while ffmpeg writes; when it cannot be opened,
  // diagnostics go to NUL instead.
  CFileHandle log(CreateFileW(logPath.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  CFileHandle nul;
  if (!log) nul.Reset(CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa, OPEN_EXISTING, 0,
                                  nullptr));
  HANDLE out = log ? log.Get() : nul.Get();
  CKernelHandle outputRead, outputWrite;
  if (output) {
    // A megabyte of room: the reader appends to a file, which may stall for a moment.
    if (!CreatePipe(&rawRead, &rawWrite, &sa, 1 << 20)) {
      *error = GetLastError();
      return false;
    }
    outputRead.Reset(rawRead);
    outputWrite.Reset(rawWrite);
    SetHandleInformation(outputRead.Get(), HANDLE_FLAG_INHERIT, 0);
  }

  CKernelHandle job = MakeKillOnCloseJob();

  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
  si.wShowWindow = SW_HIDE;
  si.hStdInput = childInput.Get();
  si.hStdOutput = output ? outputWrite.Get() : out;
  si.hStdError = out;
  // CreateProcessW may write into its command line, so it gets a writable copy.
  std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
  line.push_back(L'\0');
  PROCESS_INFORMATION pi{};
  // Created suspended so it is put in the job before any of its code runs; if the assignment fails
  // it runs without a job and m_job stays empty.
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW | CREATE_SUSPENDED, nullptr,
                      nullptr, &si, &pi)) {
    *error = GetLastError();
    return false;
  }
  CKernelHandle thread(pi.hThread);
  m_process.Reset(pi.hProcess);
  m_id = pi.dwProcessId;
  if (job && AssignProcessToJobObject(job.Get(), m_process.Get())) m_job = std::move(job);
  ResumeThread(thread.Get());
  m_input = std::move(input);
  // Only the child holds the writing end now, so the reader sees the end of the output when it exits.
  outputWrite.Reset();
  if (output) *output = std::move(outputRead);
  return true;
}

DWORD CFfmpegProcess::Finish() {
  DWORD code = 0;
  // Meant for after the process ended: a process still running would report STILL_ACTIVE as its
  // code.
  if (m_process) GetExitCodeProcess(m_process.Get(), &code);
  m_process.Reset();
  m_input.Reset();
  m_job.Reset();
  return code;
}

bool CFfmpegProcess::Send(const std::string& text) {
  if (!m_process || !m_input) return false;
  DWORD put = 0;
  return WriteFile(m_input.Get(), text.data(), static_cast<DWORD>(text.size()), &put, nullptr) && put == text.size();
}

void CFfmpegProcess::Kill() {
  if (m_process) TerminateProcess(m_process.Get(), 1);
}

DWORD CFfmpegProcess::Stop(DWORD waitMs) {
  if (!m_process) return 0;
  // A process that already ended gets no q; one that outlives waitMs is terminated and waited on
  // for up to 5 seconds more, so that Finish reads its final code.
  if (WaitForSingleObject(m_process.Get(), 0) == WAIT_TIMEOUT) {
    DWORD put = 0;
    if (m_input) WriteFile(m_input.Get(), "q", 1, &put, nullptr);
    if (WaitForSingleObject(m_process.Get(), waitMs) == WAIT_TIMEOUT) {
      TerminateProcess(m_process.Get(), 1);
      WaitForSingleObject(m_process.Get(), 5000);
    }
  }
  return Finish();
}

}  // namespace vorlix::recorder
