#pragma once
// Puts the fragments of a later encoder run on the recording an earlier run left, so that a recording whose
// encoder failed mid-run stays one playable file with one timeline.
//
// The recording is a fragmented MP4: a header (ftyp, moov) and then self-contained fragments (moof with
// its mdat, whose data offsets count from the moof). A run that died may have left a fragment half
// written; it is cut off. The later run writes a whole MP4 of its own into a pipe: its header is dropped
// (the file's header describes the same tracks; the later run repeats its parameter sets before every
// keyframe, so a decoder follows an encoder of other parameters), its fragments are numbered on from the
// file's last and moved in time by the moment its first picture came after the recording's first
// (each track's decode time in that track's own units). The stretch between the runs shows the last
// picture before it.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vorlix::recorder {

struct WholeBoxes {
  uint64_t end = 0;           // where the last whole top-level box ends
  uint32_t lastSequence = 0;  // the sequence number of the last whole fragment
  bool bHeader = false;       // the header (moov) is there
};

// Reads the file's top-level boxes and cuts off what follows the last whole one. None when the file
// cannot be read or cut.
std::optional<WholeBoxes> CutToWholeBoxes(const std::wstring& path);

class CFragmentRelay {
 public:
  explicit CFragmentRelay(uint32_t lastSequence) : m_sequence(lastSequence) {}

  // How much later than the recording's first picture this run's first picture came. Fragments wait
  // until it is known.
  void SetShift(double seconds);
  bool HasShift() const { return m_bShift; }

  // Takes the run's output as it arrives; returns the bytes to append to the recording: whole fragments
  // only, in order.
  std::string Feed(const char* data, size_t size);

  int Fragments() const { return m_fragments; }
  // Bytes at the end that never made a whole box (a run that died mid-fragment).
  size_t Unfinished() const { return m_pending.size(); }

 private:
  void TakeHeader(const std::string& moov);
  void Retime(std::string& moof);

  std::string m_pending;
  std::vector<std::string> m_held;
  std::map<uint32_t, uint32_t> m_timescales;  // track id -> units per second
  uint32_t m_sequence;
  double m_shift = 0;
  bool m_bShift = false;
  int m_fragments = 0;
};

}  // namespace vorlix::recorder
