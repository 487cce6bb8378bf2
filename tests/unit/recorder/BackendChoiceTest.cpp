// The choice of capture and encoder backends over probe results given by the tests, the probe's reading
// of ffmpeg's answer, and the command lines each backend contributes.
#include <gtest/gtest.h>

#include "base/TextConv.h"
#include "recorder/FfmpegCommand.h"
#include "recorder/backends/CBackendChoice.h"

namespace vorlix::recorder {
namespace {

// Candidate encoders in the order Decide tries them. Order() must hand this list back unchanged.
// The last entry, x264, is the one taken when every probe refuses.
const std::vector<std::wstring> kEncoders = {L"nvenc", L"qsv", L"mf", L"x264"};

// Notes and summaries are checked by phrases they must contain, not by their whole text, so a
// substring search is all the tests need.
bool Has(const std::wstring& text, const std::wstring& part) { return text.find(part) != std::wstring::npos; }

// Joins every note, each followed by a newline, so that one search covers all of them.
std::wstring AllNotes(const CBackendChoice& c) {
  std::wstring all;
  for (const std::wstring& n : c.Notes()) all += n + L"\n";
  return all;
}

// Results by name: "+" works, anything else is the refusal's reason; a name left out was not probed.
std::map<std::wstring, ProbeResult> Probes(std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> list) {
  // The key is the backend name. If the list names a backend twice, the later verdict wins,
  // because operator[] overwrites the earlier one.
  std::map<std::wstring, ProbeResult> out;
  for (const auto& [name, verdict] : list)
    out[name] = std::wstring(verdict) == L"+" ? ProbeResult{true, L""} : ProbeResult{false, verdict};
  return out;
}

// Each case builds a choice from a forced name and a set of probe results. It then checks the
// backend chosen and the phrases its notes must hold. An empty forced name and "auto" both leave
// the choice to the order.
TEST(BackendChoice, TakesTheFirstThatWorksAndTheForcedOneOnlyWhenItWorks) {
  struct Case {
    const char* what;
    const wchar_t* forced;
    std::map<std::wstring, ProbeResult> probes;
    const wchar_t* chosen;
    std::vector<std::wstring> inNotes;
  } cases[] = {
      {"every candidate refused: the last resort anyway",
       L"auto",
       Probes({{L"nvenc", L"Cannot load nvcuda.dll"}, {L"qsv", L"Error creating a MFX session"},
               {L"mf", L"could not find any MFT"}, {L"x264", L"no pictures within 4 s"}}),
       L"x264",
       {L"nvenc refused: Cannot load nvcuda.dll", L"qsv refused: Error creating a MFX session",
        L"mf refused: could not find any MFT", L"x264 refused: no pictures within 4 s", L"last resort"}},
      {"the first that works, though later ones work too",
       L"",
       Probes({{L"nvenc", L"Cannot load nvcuda.dll"}, {L"qsv", L"+"}, {L"mf", L"+"}, {L"x264", L"+"}}),
       L"qsv",
       {L"nvenc refused: Cannot load nvcuda.dll", L"encoder: qsv (the first that works)"}},
      {"the best works", L"auto", Probes({{L"nvenc", L"+"}, {L"qsv", L"+"}, {L"mf", L"+"}, {L"x264", L"+"}}),
       L"nvenc", {L"encoder: nvenc"}},
      {"a forced one that works goes before better ones",
       L"mf",
       Probes({{L"nvenc", L"+"}, {L"qsv", L"+"}, {L"mf", L"+"}, {L"x264", L"+"}}),
       L"mf",
       {L"forced by the profile"}},
      {"a forced one that is refused gives way to the order",
       L"qsv",
       Probes({{L"nvenc", L"Cannot load nvcuda.dll"}, {L"qsv", L"Unknown encoder 'h264_qsv'"}, {L"mf", L"+"},
               {L"x264", L"+"}}),
       L"mf",
       {L"forces the encoder qsv, which was refused", L"qsv refused: Unknown encoder 'h264_qsv'"}},
      {"an unknown forced name is ignored",
       L"amf",
       Probes({{L"nvenc", L"Cannot load nvcuda.dll"}, {L"qsv", L"+"}, {L"mf", L"+"}, {L"x264", L"+"}}),
       L"qsv",
       {L"unknown encoder \"amf\"; ignored"}},
      {"a candidate without a result counts as refused",
       L"auto",
       Probes({{L"qsv", L"Unknown encoder 'h264_qsv'"}, {L"x264", L"+"}}),
       L"x264",
       {L"encoder: x264 (the first that works)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh choice per case, so notes from one case never reach the next. The category "encoder"
    // is the word that opens notes such as "encoder: qsv".
    CBackendChoice choice(L"encoder", kEncoders, c.forced);
    EXPECT_EQ(choice.Order(), kEncoders);
    // Current() and the notes are only read after Decide has applied the probe results.
    choice.Decide(c.probes);
    EXPECT_EQ(choice.Current(), c.chosen);
    const std::wstring notes = AllNotes(choice);
    // Each expected phrase only has to appear somewhere in the notes, so a case lists just the
    // notes that matter to it.
    for (const std::wstring& part : c.inNotes) EXPECT_TRUE(Has(notes, part)) << WideToUtf8(notes);
    // The settings window's line names the choice and what was refused.
    EXPECT_EQ(choice.Summary().rfind(c.chosen, 0), 0u) << WideToUtf8(choice.Summary());
  }
  // nvenc and mf are left out of the probes. The summary then shows nvenc refused with the reason
  // "not probed": a missing result reads as a refusal.
  CBackendChoice noResult(L"encoder", kEncoders, L"");
  noResult.Decide(Probes({{L"qsv", L"Unknown encoder 'h264_qsv'"}, {L"x264", L"+"}}));
  EXPECT_TRUE(Has(noResult.Summary(), L"nvenc refused: not probed")) << WideToUtf8(noResult.Summary());
  EXPECT_TRUE(Has(noResult.Summary(), L"qsv refused: Unknown encoder 'h264_qsv'"));
}

// Failover is driven by a clock in milliseconds passed to OnFailure. Only the outcome and the
// current backend are checked at each step.
TEST(BackendChoice, AFailureMidRunMovesToTheNextThatWorkedThenRestartsTheLastResortUntilItKeepsFailing) {
  CBackendChoice choice(L"encoder", kEncoders, L"auto");
  // qsv is refused here at probe time, so failover passes over it later.
  choice.Decide(Probes({{L"nvenc", L"+"}, {L"qsv", L"Error creating a MFX session"}, {L"mf", L"+"}, {L"x264", L"+"}}));
  ASSERT_EQ(choice.Current(), L"nvenc");

  // The moment of a failure, the verdict OnFailure must return, and the backend current
  // afterwards.
  struct Step {
    int64_t atMs;
    CBackendChoice::FailOver outcome;
    const wchar_t* current;
  } steps[] = {
      {10000, CBackendChoice::FailOver::Next, L"mf"},     // qsv was refused at start: skipped
      {20000, CBackendChoice::FailOver::Next, L"x264"},
      {30000, CBackendChoice::FailOver::Again, L"x264"},  // nothing after the last resort: the same again
      {95000, CBackendChoice::FailOver::Again, L"x264"},  // the failures before a minute ago are forgotten
      {96000, CBackendChoice::FailOver::Again, L"x264"},
      {97000, CBackendChoice::FailOver::Again, L"x264"},
      {98000, CBackendChoice::FailOver::GiveUp, L"x264"},  // a fourth within a minute
  };
  // Trace: nvenc fails at 10000 and goes to mf, since qsv was refused. mf fails at 20000 and goes
  // to x264. At 30000 nothing follows x264, so it is restarted. By 95000 the failures at 30000 and
  // before are over a minute old. So 95000, 96000 and 97000 restart it, and 98000, the fourth
  // failure in 60 s, gives up.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.atMs);
    // Every step reports the same reason. Current() stays x264 even after GiveUp.
    EXPECT_EQ(choice.OnFailure(L"driver reset", s.atMs), s.outcome);
    EXPECT_EQ(choice.Current(), s.current);
  }
  // Each failover and the final give-up leave a note behind.
  const std::wstring notes = AllNotes(choice);
  EXPECT_TRUE(Has(notes, L"encoder nvenc failed while recording (driver reset); going on with mf")) << WideToUtf8(notes);
  EXPECT_TRUE(Has(notes, L"nothing comes after it, starting it again"));
  EXPECT_TRUE(Has(notes, L"giving up"));
  // A backend that failed mid-run is listed in the summary as refused, with the reason prefixed by
  // "failed while recording:".
  EXPECT_TRUE(Has(choice.Summary(), L"nvenc refused: failed while recording: driver reset")) << WideToUtf8(choice.Summary());

  // A failing backend that was chosen because every probe refused still falls to the last resort.
  CBackendChoice capture(L"capture", {L"ddagrab", L"gdigrab"}, L"ddagrab");
  // gdigrab is refused by its probe, yet it is still the last candidate.
  capture.Decide(Probes({{L"ddagrab", L"+"}, {L"gdigrab", L"BitBlt failed"}}));
  ASSERT_EQ(capture.Current(), L"ddagrab");
  // When ddagrab fails, the choice still moves on to the refused gdigrab, because there is nothing
  // after it.
  EXPECT_EQ(capture.OnFailure(L"the display mode changed", 0), CBackendChoice::FailOver::Next);
  EXPECT_EQ(capture.Current(), L"gdigrab");
  // IsLastResort is true once the current backend is the last in the order.
  EXPECT_TRUE(capture.IsLastResort());
}

// ReadProbe turns a probe run's timeout flag, exit code and output into a result. By these cases:
// exit 0 works even with warnings printed. The reason is the first non-blank line, without its
// trailing blanks and CR. An "Unrecognized option" line gains a remark about the build. With no
// output, the exit code is named. A timeout fails even with code 0.
TEST(BackendProbe, ReadsWhetherItWorkedAndWhyNot) {
  struct Case {
    bool timedOut;
    // Wide enough for a code above the int range, as in the 3221225477 case.
    unsigned long code;
    const char* output;
    bool works;
    const wchar_t* reason;
  } cases[] = {
      {false, 0, "", true, L""},
      {false, 0, "[swscaler @ 0x1] deprecated pixel format used\r\n", true, L""},
      {false, 1, "Unknown encoder 'h264_nvenc'\r\n", false, L"Unknown encoder 'h264_nvenc'"},
      {false, 1, "Unrecognized option 'rc'.\nError splitting the argument list: Option not found\n", false,
       L"Unrecognized option 'rc'. (this ffmpeg.exe is built without it)"},
      {false, 1,
       "\r\n[h264_nvenc @ 01a2] Cannot load nvcuda.dll  \r\nError initializing output stream 0:0 -- Error while "
       "opening encoder\r\n",
       false, L"[h264_nvenc @ 01a2] Cannot load nvcuda.dll"},
      {false, 3221225477ul, "", false, L"ffmpeg ended with exit code 3221225477"},
      {true, 0, "frame=1", false, L"no pictures within 4 s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    const ProbeResult r = ReadProbe(c.timedOut, c.code, c.output);
    EXPECT_EQ(r.bWorks, c.works);
    EXPECT_EQ(r.reason, c.reason);
  }
}

// RefusedByBuild looks for the component's name among the bytes of the ffmpeg.exe it is given. It
// refuses the backend only when that name is absent.
TEST(BackendProbe, AnFfmpegBuiltWithoutABackendsComponentRefusesItWithoutARun) {
  // The component names as a build holds them among its other strings.
  const std::string build = std::string("x\0gdigrab\0libx264\0h264_mf\0", 27);
  // The fake build holds gdigrab but not ddagrab, so ddagrab is the only capture refused.
  for (const ICaptureBackend* c : CaptureBackends()) {
    SCOPED_TRACE(c->Component());
    const std::optional<ProbeResult> r = RefusedByBuild(build, c->Component());
    EXPECT_EQ(r.has_value(), std::string(c->Component()) == "ddagrab");
    EXPECT_EQ(r ? r->reason : L"", r ? L"this ffmpeg.exe is built without ddagrab" : L"");
  }
  for (const IEncoderBackend* e : EncoderBackends()) {
    SCOPED_TRACE(e->Component());
    // Of the encoders, only libx264 and h264_mf are in the fake build. The others must be refused.
    const bool built = std::string(e->Component()) == "libx264" || std::string(e->Component()) == "h264_mf";
    EXPECT_EQ(RefusedByBuild(build, e->Component()).has_value(), !built);
  }
  // An unreadable ffmpeg.exe proves nothing: the probe decides.
  EXPECT_FALSE(RefusedByBuild("", "h264_nvenc").has_value());
}

// FailedInCapture decides from a run's log whether the capture backend, rather than the encoder,
// failed.
TEST(BackendProbe, ARunsLogTellsWhetherItsCaptureFailed) {
  // A log that got as far as running, ending at the "Press [q]" line.
  const std::string setUp =
      "Input #0, gdigrab, from 'desktop':\r\n[gdigrab @ 0a] Capturing whole desktop\r\nPress [q] to stop, [?] for help\r\n";
  struct Case {
    const ICaptureBackend* capture;
    std::string log;
    bool captureFailed;
  } cases[] = {
      {&GdiGrabCapture(), setUp + "[gdigrab @ 0a] Failed to capture image (error 6)\r\n", true},
      {&GdiGrabCapture(), setUp + "[libx264 @ 0b] frame encoding failed\r\n", false},
      {&GdiGrabCapture(), setUp, false},  // killed without a word: the encoder
      {&GdiGrabCapture(), "[gdigrab @ 0a] Could not find window\r\n", true},  // never got as far as running
      {&DesktopDuplicationCapture(), "Press [q] to stop\r\n[Parsed_ddagrab_0 @ 0c] AcquireNextFrame failed\r\n", true},
      {&DesktopDuplicationCapture(), "Press [q] to stop\r\n[h264_nvenc @ 0d] EncodePicture failed\r\n", false},
  };
  // By these cases: an error tagged with the capture's component counts as a capture failure,
  // before or after the run starts. ddagrab's errors carry its filter tag. An encoder's error, or
  // silence, does not count.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log);
    EXPECT_EQ(FailedInCapture(c.log, *c.capture), c.captureFailed);
  }
}

// Every capture and encoder pair must round-trip through its name and show up, whole, in the
// recording and probe commands.
TEST(BackendProbe, EveryBackendHasAProbeAndAPlaceInTheRecordingCommand) {
  RecorderSettings s;
  s.outputCX = 1280;
  s.outputCY = 720;
  s.bitrate = 6000;
  s.frameRate = 60;
  // A window choice whose region is 640x360 at (120,110), so the crop filter is present.
  const CaptureChoice window{true, L"Game", L"", CaptureRect{120, 110, 640, 360}};
  for (const ICaptureBackend* capture : CaptureBackends()) {
    for (const IEncoderBackend* encoder : EncoderBackends()) {
      SCOPED_TRACE(WideToUtf8(std::wstring(capture->Name()) + L"+" + encoder->Name()));
      // FindCapture and FindEncoder return the very objects in the registry lists, not copies.
      EXPECT_EQ(FindCapture(capture->Name()), capture);
      EXPECT_EQ(FindEncoder(encoder->Name()), encoder);
      // No audio inputs, so only the video arguments matter here.
      const std::wstring cmd = BuildRecordCommand(L"ffmpeg.exe", s, window, {}, L"o.mp4", VideoPath{capture, encoder});
      // Padded with spaces so the arguments must appear as one separate run, not as part of a
      // longer token.
      EXPECT_TRUE(Has(cmd, L" " + capture->InputArguments(60) + L" ")) << WideToUtf8(cmd);
      EXPECT_TRUE(Has(cmd, L" " + encoder->EncoderArguments(6000, 60) + L" ")) << WideToUtf8(cmd);
      EXPECT_TRUE(Has(cmd, L"-b:v 6000k"));
      // Pictures from the GPU come down before the CPU's crop; the encoder gets its own pixel format.
      const std::wstring filters = capture->ToSystemMemory().empty() ? L"-vf crop@follow="
                                                                     : L"-vf " + capture->ToSystemMemory() + L",crop@follow=";
      // A capture whose ToSystemMemory is empty puts the crop first. Otherwise its download filter
      // comes ahead of the crop.
      EXPECT_TRUE(Has(cmd, filters)) << WideToUtf8(cmd);
      EXPECT_TRUE(Has(cmd, std::wstring(L"(oh-ih)/2,format=") + encoder->PixelFormat() + L" "));
      // dump_extra appears only when the third VideoPath field is set. Here it is set for a pipe:1
      // output, so each keyframe carries its parameter sets.
      EXPECT_FALSE(Has(cmd, L"dump_extra"));
      EXPECT_TRUE(Has(BuildRecordCommand(L"ffmpeg.exe", s, window, {}, L"pipe:1", VideoPath{capture, encoder, true}),
                      L" -bsf:v dump_extra=freq=keyframe "));

      // The program path holds a space, so it must open the command quoted.
      const std::wstring probe = EncoderProbeCommand(L"C:\\a b\\ffmpeg.exe", *encoder);
      EXPECT_EQ(probe.rfind(L"\"C:\\a b\\ffmpeg.exe\" ", 0), 0u);
      // The encoder probe encodes three pictures at 2000 kb/s and 30 fps into the null muxer.
      EXPECT_TRUE(Has(probe, encoder->EncoderArguments(2000, 30) + L" -frames:v 3 -f null -")) << WideToUtf8(probe);
      const std::wstring grab = CaptureProbeCommand(L"ffmpeg.exe", *capture);
      // The capture probe grabs at 30 fps and passes three raw pictures to the null muxer.
      EXPECT_TRUE(Has(grab, capture->InputArguments(30))) << WideToUtf8(grab);
      EXPECT_TRUE(Has(grab, L" -c:v rawvideo -frames:v 3 -f null -"));
    }
  }
  // Without backends named, the recorder records as it always did: the GDI grab and x264.
  const std::wstring plain = BuildRecordCommand(L"ffmpeg.exe", s, window, {}, L"o.mp4");
  // A command built without a VideoPath must equal one built with gdigrab and x264.
  EXPECT_EQ(plain, BuildRecordCommand(L"ffmpeg.exe", s, window, {}, L"o.mp4", VideoPath{&GdiGrabCapture(), &X264Encoder()}));
  // The registry order, which is also the order backends are tried in.
  EXPECT_EQ(Names(CaptureBackends()), (std::vector<std::wstring>{L"ddagrab", L"gdigrab"}));
  EXPECT_EQ(Names(EncoderBackends()), kEncoders);
}

}  // namespace
}  // namespace vorlix::recorder
