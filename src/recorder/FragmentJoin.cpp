/*
 * Works on MP4 as a flat run of size-prefixed boxes. CutToWholeBoxes cuts a recording file back to
 * its last whole box and reports whether it holds a moov and the last moof's sequence number.
 * CFragmentRelay takes another encoder run's output in pieces, learns each track's timescale from
 * its moov, pairs each moof with its mdat, and once a shift is set passes those fragments on
 * renumbered, with decode times moved by the shift.
 */
#include "recorder/FragmentJoin.h"

#include <cmath>
#include <filesystem>
#include <fstream>

namespace vorlix::recorder {
namespace {

uint32_t Be32(const char* p) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  return (uint32_t{u[0]} << 24) | (uint32_t{u[1]} << 16) | (uint32_t{u[2]} << 8) | u[3];
}
uint64_t Be64(const char* p) { return (uint64_t{Be32(p)} << 32) | Be32(p + 4); }
void Put32(char* p, uint32_t v) {
  for (int i = 3; i >= 0; --i, v >>= 8) p[i] = static_cast<char>(v & 0xff);
}
void Put64(char* p, uint64_t v) {
  Put32(p, static_cast<uint32_t>(v >> 32));
  Put32(p + 4, static_cast<uint32_t>(v));
}

struct Box {
  size_t at = 0, header = 0, size = 0;  // size: the whole box
  std::string type;
};

// The box at `at` within [at, end) of data, when it lies there whole.
std::optional<Box> BoxAt(const std::string& data, size_t at, size_t end) {
  // Needs 8 bytes for size and type; size 1 means a 64-bit size follows. A size below the header,
  // including 0, or past end rejects the box, which also ends any walk at a truncated tail.
  if (end - at < 8) return std::nullopt;
  Box b;
  b.at = at;
  b.header = 8;
  uint64_t size = Be32(data.data() + at);
  b.type = data.substr(at + 4, 4);
  if (size == 1) {
    if (end - at < 16) return std::nullopt;
    size = Be64(data.data() + at + 8);
    b.header = 16;
  }
  if (size < b.header || size > end - at) return std::nullopt;
  b.size = static_cast<size_t>(size);
  return b;
}

// The children of a container box.
std::vector<Box> Children(const std::string& data, const Box& parent) {
  std::vector<Box> out;
  const size_t end = parent.at + parent.size;
  for (size_t at = parent.at + parent.header; at < end;) {
    std::optional<Box> b = BoxAt(data, at, end);
    if (!b) break;
    out.push_back(*b);
    at += b->size;
  }
  return out;
}

std::optional<Box> Child(const std::string& data, const Box& parent, const char* type) {
  for (const Box& b : Children(data, parent))
    if (b.type == type) return b;
  return std::nullopt;
}

}  // namespace

std::optional<WholeBoxes> CutToWholeBoxes(const std::wstring& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path file(path);
  const uint64_t size = fs::file_size(file, ec);
  if (ec) return std::nullopt;
  WholeBoxes r;
  {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    for (uint64_t at = 0; at + 8 <= size;) {
      char head[16];
      in.seekg(static_cast<std::streamoff>(at));
      if (!in.read(head, 8)) break;
      uint64_t boxSize = Be32(head);
      if (boxSize == 1) {
        if (at + 16 > size || !in.read(head + 8, 8)) break;
        boxSize = Be64(head + 8);
      }
      // The first box too small or running past the file's end is where the whole part ends;
      // everything from it on is cut.
      if (boxSize < 8 || boxSize > size - at) break;
      const std::string type(head + 4, 4);
      if (type == "moov") r.bHeader = true;
      if (type == "moof") {
        // mfhd comes first in a moof: size, "mfhd", version and flags, then the sequence number.
        char mfhd[16];
        // Needs 24 bytes, the moof's 8-byte header plus 16 of mfhd; lastSequence keeps the number
        // from the last moof read.
        if (boxSize >= 24 && in.read(mfhd, 16) && std::string(mfhd + 4, 4) == "mfhd") r.lastSequence = Be32(mfhd + 12);
      }
      at += boxSize;
      r.end = at;
    }
  }
  // The file is resized only when a tail is partial; r.end is the end of the last whole box.
  if (r.end != size) {
    fs::resize_file(file, r.end, ec);
    if (ec) return std::nullopt;
  }
  return r;
}

void CFragmentRelay::SetShift(double seconds) {
  m_shift = seconds;
  m_bShift = true;
}

void CFragmentRelay::TakeHeader(const std::string& moov) {
  std::optional<Box> root = BoxAt(moov, 0, moov.size());
  if (!root) return;
  for (const Box& trak : Children(moov, *root)) {
    if (trak.type != "trak") continue;
    std::optional<Box> tkhd = Child(moov, trak, "tkhd");
    std::optional<Box> mdia = Child(moov, trak, "mdia");
    std::optional<Box> mdhd = mdia ? Child(moov, *mdia, "mdhd") : std::nullopt;
    if (!tkhd || !mdhd) continue;
    const char* t = moov.data() + tkhd->at + tkhd->header;
    const char* m = moov.data() + mdhd->at + mdhd->header;
    // Version 1 boxes carry 64-bit creation and modification times before the field wanted.
    const size_t tOff = t[0] == 1 ? 20 : 12, mOff = m[0] == 1 ? 20 : 12;
    if (tkhd->size - tkhd->header < tOff + 4 || mdhd->size - mdhd->header < mOff + 4) continue;
    // Maps track ID to timescale, e.g. track 1 to 90000 ticks per second; a later moov overwrites
    // the same ID.
    m_timescales[Be32(t + tOff)] = Be32(m + mOff);
  }
}

void CFragmentRelay::Retime(std::string& moof) {
  std::optional<Box> root = BoxAt(moof, 0, moof.size());
  if (!root) return;
  for (const Box& b : Children(moof, *root)) {
    // Each moof gets the next number of this relay's own count in place of the run's.
    if (b.type == "mfhd" && b.size >= b.header + 8) Put32(&moof[b.at + b.header + 4], ++m_sequence);
    if (b.type != "traf") continue;
    uint32_t track = 0;
    for (const Box& c : Children(moof, b)) {
      char* body = &moof[c.at + c.header];
      // The track comes from a tfhd met earlier in the same traf; a tfdt whose track has no
      // timescale keeps its time.
      if (c.type == "tfhd" && c.size >= c.header + 8) track = Be32(body + 4);
      if (c.type != "tfdt") continue;
      auto scale = m_timescales.find(track);
      if (scale == m_timescales.end()) continue;
      // The shift in ticks: 1.5 s at timescale 90000 adds 135000; a negative shift subtracts.
      const auto add = static_cast<int64_t>(std::llround(m_shift * scale->second));
      if (body[0] == 1 && c.size >= c.header + 12) {
        Put64(body + 4, static_cast<uint64_t>(static_cast<int64_t>(Be64(body + 4)) + add));
      } else if (c.size >= c.header + 8) {
        // Version 0 holds 32 bits, so the sum is kept modulo 2^32.
        Put32(body + 4, static_cast<uint32_t>(Be32(body + 4) + add));
      }
    }
  }
}

std::string CFragmentRelay::Feed(const char* data, size_t size) {
  m_pending.append(data, size);
  std::string out;
  size_t at = 0;
  std::string moof;
  // Only whole boxes are consumed; a box still arriving ends the loop and stays pending.
  while (std::optional<Box> b = BoxAt(m_pending, at, m_pending.size())) {
    std::string box = m_pending.substr(at, b->size);
    at += b->size;
    if (b->type == "moov") {
      TakeHeader(box);
    } else if (b->type == "moof") {
      moof = std::move(box);
    } else if (b->type == "mdat" && !moof.empty()) {
      // A fragment is a moof with the mdat after it; an mdat with no moof before it is dropped.
      m_held.push_back(std::move(moof) + box);
      moof.clear();
    }
    // The run's own ftyp, sidx, mfra and free boxes have no place in the middle of the recording.
  }
  // A moof waits in the pending bytes for its mdat.
  if (!moof.empty()) at -= moof.size();
  m_pending.erase(0, at);
  // Until SetShift is called, fragments collect in m_held and nothing is output, as their times
  // cannot be moved yet.
  if (!m_bShift) return out;
  for (std::string& fragment : m_held) {
    std::optional<Box> head = BoxAt(fragment, 0, fragment.size());
    std::string moofPart = fragment.substr(0, head->size);
    Retime(moofPart);
    out += moofPart;
    out.append(fragment, head->size, std::string::npos);
    ++m_fragments;
  }
  m_held.clear();
  return out;
}

}  // namespace vorlix::recorder
