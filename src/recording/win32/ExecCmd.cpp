#include <windows.h>

#include <vector>

#include "base/TextConv.h"
#include "base/win32/Handle.h"
#include "recording/CommandRunner.h"

namespace vorlix {
namespace {

// Reads whatever the pipe holds now, in chunks of at most 1023 bytes, without ever blocking.
void Drain(HANDLE readEnd, std::string& bytes) {
  char buf[1024];
  for (;;) {
    DWORD available = 0;
    if (!PeekNamedPipe(readEnd, nullptr, 0, nullptr, &available, nullptr) || available == 0) return;
    DWORD got = 0;
    if (!ReadFile(readEnd, buf, 1023, &got, nullptr) || got == 0) return;
    bytes.append(buf, got);
  }
}

}  // namespace

std::wstring ExecCmd(const std::string& commandLine) { return RunTool(AnsiToWide(commandLine), 0).output; }

ToolRun RunTool(const std::wstring& commandLine, uint32_t timeoutMs) {
  ToolRun run;
  SECURITY_ATTRIBUTES sa{};
  sa.nLength = sizeof sa;
  sa.bInheritHandle = TRUE;
  HANDLE rawRead = nullptr, rawWrite = nullptr;
  if (!CreatePipe(&rawRead, &rawWrite, &sa, 0)) return run;
  CKernelHandle readEnd(rawRead), writeEnd(rawWrite);
  // Only the write end belongs to the child; an inherited read end would keep a copy alive in every
  // process the tool starts.
  SetHandleInformation(readEnd.Get(), HANDLE_FLAG_INHERIT, 0);

  // Everything the tool starts joins its job, so a time limit ends the whole tree, and closing the job
  // (also when this program dies) ends whatever is left.
  CKernelHandle job = MakeKillOnCloseJob();

  STARTUPINFOEXW si{};
  si.StartupInfo.cb = sizeof si;
  si.StartupInfo.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
  si.StartupInfo.wShowWindow = SW_HIDE;
  si.StartupInfo.hStdOutput = writeEnd.Get();
  si.StartupInfo.hStdError = writeEnd.Get();
  // The tool inherits its pipe and nothing else: any other inheritable handle this program holds at that
  // moment (a clip being uploaded, another tool's pipe) would stay open in the tool until it ends, and a
  // file open there cannot be removed.
  HANDLE inherited[] = {writeEnd.Get()};
  SIZE_T listSize = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &listSize);
  std::vector<unsigned char> list(listSize);
  DWORD flags = CREATE_NEW_CONSOLE | CREATE_SUSPENDED;
  auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list.data());
  if (listSize > 0 && InitializeProcThreadAttributeList(attributes, 1, 0, &listSize)) {
    if (UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited, sizeof inherited,
                                  nullptr, nullptr)) {
      si.lpAttributeList = attributes;
      flags |= EXTENDED_STARTUPINFO_PRESENT;
    }
  }
  PROCESS_INFORMATION pi{};
  std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
  line.push_back(L'\0');
  // Suspended until it is in the job, so not even its first child escapes.
  const BOOL created = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, flags, nullptr, nullptr,
                                     &si.StartupInfo, &pi);
  if (si.lpAttributeList) DeleteProcThreadAttributeList(si.lpAttributeList);
  if (!created) return run;
  run.started = true;
  CKernelHandle process(pi.hProcess), thread(pi.hThread);
  const bool inJob = job && AssignProcessToJobObject(job.Get(), process.Get());
  ResumeThread(thread.Get());

  std::string bytes;
  const ULONGLONG begun = GetTickCount64();
  for (;;) {
    DWORD waited = WaitForSingleObject(process.Get(), 50);
    Drain(readEnd.Get(), bytes);
    if (waited != WAIT_TIMEOUT) break;
    if (timeoutMs != 0 && GetTickCount64() - begun >= timeoutMs) {
      run.timedOut = true;
      if (inJob)
        TerminateJobObject(job.Get(), 1);
      else
        TerminateProcess(process.Get(), 1);
      WaitForSingleObject(process.Get(), 5000);
      Drain(readEnd.Get(), bytes);
      break;
    }
  }
  DWORD code = 0;
  if (!run.timedOut && GetExitCodeProcess(process.Get(), &code)) run.exitCode = static_cast<int>(code);
  // Converted once: a character split between two reads stays whole.
  run.output = AnsiToWide(bytes);
  return run;
}

}  // namespace vorlix
