/*
 * Implements the INI engine as pure text functions on the file's bytes. SplitLines indexes the
 * lines, Locate finds the first matching section and key, and Find or Update reads or splices a
 * value without touching other bytes. The file forms read the whole file. They pass narrow files
 * through unchanged, and they convert UTF-16 files to UTF-8 and back around the same text
 * functions, converting names and values to match. Writes hold one process-wide mutex across the
 * read, the update and the write, so two updates cannot lose each other's change.
 */
#include "config/CIniFile.h"

#include <mutex>
#include <vector>

#include "base/FileSystem.h"
#include "base/TextConv.h"

namespace vorlix {
namespace {

// These are offsets into the content string. The text runs from begin to textEnd and the line
// break from textEnd to end; the two are equal only on an unterminated last line.
struct Line {
  size_t begin;    // offset of the first byte
  size_t textEnd;  // offset after the text, before CR LF / LF
  size_t end;      // offset after the line ending
};

// A line ends at CR LF, LF or a lone CR, as the system's profile functions read it.
std::vector<Line> SplitLines(const std::string& s) {
  std::vector<Line> lines;
  size_t pos = 0;
  // For example, "a\r\nb\rc" splits into {0,1,3}, {3,4,5} and {5,6,6}. Empty content gives no
  // lines, and a final line break adds no empty line.
  while (pos < s.size()) {
    size_t brk = s.find_first_of("\r\n", pos);
    if (brk == std::string::npos) {
      lines.push_back({pos, s.size(), s.size()});
      break;
    }
    size_t end = brk + 1;
    if (s[brk] == '\r' && end < s.size() && s[end] == '\n') ++end;
    lines.push_back({pos, brk, end});
    pos = end;
  }
  return lines;
}

// Searches only the line's own text: a search running on into the rest of the file makes every lookup
// quadratic in the file's size.
size_t FindInLine(const std::string& s, char c, size_t from, size_t textEnd) {
  for (size_t i = from; i < textEnd; ++i) {
    if (s[i] == c) return i;
  }
  return std::string::npos;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trim(const std::string& s, size_t b, size_t e) {
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// Only ASCII letters fold, so the bytes of any other character must match exactly.
bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// The section name of a header line, or false when the line is no header.
bool SectionName(const std::string& s, const Line& l, std::string& name) {
  size_t b = l.begin;
  while (b < l.textEnd && IsBlank(s[b])) ++b;
  // A line counts as a header when its first non-blank byte is '['. Without a closing ']' the name
  // runs to the line's end, so "[Misc" names Misc; text after ']' is ignored.
  if (b >= l.textEnd || s[b] != '[') return false;
  size_t close = FindInLine(s, ']', b + 1, l.textEnd);
  size_t e = close == std::string::npos ? l.textEnd : close;
  name = Trim(s, b + 1, e);
  return true;
}

bool KeyOf(const std::string& s, const Line& l, std::string& key, size_t& eq) {
  // The key ends at the first '=' of the line, so a key cannot hold '=' while a value may; a line
  // without '=' holds no key.
  eq = FindInLine(s, '=', l.begin, l.textEnd);
  if (eq == std::string::npos) return false;
  key = Trim(s, l.begin, eq);
  return true;
}

struct Located {
  bool section = false;
  size_t headerLine = 0;
  size_t lastContentLine = 0;  // last non-blank line of the section (the header when it has none)
  bool key = false;
  size_t keyLine = 0;
  size_t eq = 0;
};

Located Locate(const std::string& s, const std::vector<Line>& lines, const std::string& section,
               const std::string& key) {
  Located r;
  // inside is true only between the matching header and the next header of any name.
  bool inside = false;
  const std::string wantSection = Trim(section, 0, section.size());
  const std::string wantKey = Trim(key, 0, key.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string name;
    // Headers are checked first, so a line such as "[a=b]" is a header and never a key.
    if (SectionName(s, lines[i], name)) {
      if (inside) break;  // the first matching section ends here
      if (SameName(name, wantSection)) {
        inside = true;
        r.section = true;
        r.headerLine = r.lastContentLine = i;
      }
      continue;
    }
    if (!inside) continue;
    // Any non-blank line moves lastContentLine, comments included, while trailing blank lines do
    // not. Added keys therefore go after the section's last text and before its blank gap.
    if (!Trim(s, lines[i].begin, lines[i].textEnd).empty()) r.lastContentLine = i;
    std::string k;
    size_t eq;
    // Only the first matching key is kept; later duplicates still move lastContentLine.
    if (!r.key && KeyOf(s, lines[i], k, eq) && SameName(k, wantKey)) {
      r.key = true;
      r.keyLine = i;
      r.eq = eq;
    }
  }
  return r;
}

std::string OneLine(std::string v) {
  for (char& c : v)
    if (c == '\r' || c == '\n') c = ' ';
  return v;
}

// A file saved as UTF-16 (little-endian, with its byte-order mark) is read and written as UTF-16, as the
// system does; the engine itself then works on its UTF-8 form, whose structure bytes are the same.
const char kUtf16Mark[] = "\xFF\xFE";

bool IsUtf16(const std::string& bytes) { return bytes.size() >= 2 && bytes.compare(0, 2, kUtf16Mark, 2) == 0; }

void AppendUtf8(std::string& out, unsigned long cp) {
  // For example, U+00E9 falls in the two-byte range: 0xC0 | 0x03 and 0x80 | 0x29 give C3 A9.
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Unpaired surrogates and a trailing odd byte become U+FFFD.
std::string Utf16ToUtf8(const std::string& bytes, size_t from) {
  std::string out;
  out.reserve(bytes.size() - from);
  size_t i = from;
  auto unit = [&](size_t at) {
    return static_cast<unsigned>(static_cast<unsigned char>(bytes[at])) |
           (static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 8);
  };
  for (; i + 1 < bytes.size(); i += 2) {
    unsigned u = unit(i);
    // A high surrogate followed by a low one combines into one code point: D83D DE00 gives 0x10000
    // + (0x3D << 10) + 0x200 = 0x1F600.
    if (u >= 0xD800 && u < 0xDC00 && i + 3 < bytes.size()) {
      unsigned low = unit(i + 2);
      if (low >= 0xDC00 && low < 0xE000) {
        AppendUtf8(out, 0x10000 + ((static_cast<unsigned long>(u) - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    AppendUtf8(out, (u >= 0xD800 && u < 0xE000) ? 0xFFFD : u);
  }
  // An odd trailing byte remains when the loop stops one byte short of the end.
  if (i < bytes.size()) AppendUtf8(out, 0xFFFD);
  return out;
}

// Bytes that are not UTF-8 become U+FFFD.
std::string Utf8ToUtf16(const std::string& text) {
  std::string out(kUtf16Mark, 2);
  auto put = [&](unsigned long u) {
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>((u >> 8) & 0xFF);
  };
  size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // more is the count of continuation bytes that the lead byte announces, or -1 for a byte that
    // cannot start a sequence; cp starts with the lead byte's payload bits. For C3 A9, more is 1
    // and cp is 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    int more = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    unsigned long cp = more == 0 ? c : more == 1 ? (c & 0x1F) : more == 2 ? (c & 0x0F) : (c & 0x07);
    size_t next = i + 1;
    bool ok = more >= 0 && i + static_cast<size_t>(more) < text.size();
    for (int k = 0; ok && k < more; ++k, ++next) {
      unsigned char t = static_cast<unsigned char>(text[next]);
      if ((t & 0xC0) != 0x80) ok = false;
      else cp = (cp << 6) | (t & 0x3F);
    }
    if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) {
      cp = 0xFFFD;
      // A bad sequence yields U+FFFD and moves on by a single byte, so the next byte is tried as a
      // fresh lead.
      next = i + 1;
    }
    if (cp >= 0x10000) {
      // A character above U+FFFF splits into a surrogate pair: 0x1F600 gives D83D and DE00.
      put(0xD800 + ((cp - 0x10000) >> 10));
      put(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      put(cp);
    }
    i = next;
  }
  return out;
}

std::string AnsiToUtf8(const std::string& text) { return WideToUtf8(AnsiToWide(text)); }

// WriteValue and WriteValueW share this one mutex; it orders the writers of this process only.
std::mutex& WriteLock() {
  static std::mutex m;
  return m;
}

}  // namespace

bool CIniFile::Find(const std::string& content, const std::string& section, const std::string& key,
                    std::string& value) {
  auto lines = SplitLines(content);
  Located at = Locate(content, lines, section, key);
  if (!at.key) return false;
  // The value is the trimmed text after the key's '='. One pair of matching quotes is removed, so
  // "a b" with its quotes reads as a b, while a value opening with a double quote and closing with
  // a single one stays as it is.
  std::string v = Trim(content, at.eq + 1, lines[at.keyLine].textEnd);
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
  value = v;
  return true;
}

std::string CIniFile::Update(const std::string& content, const std::string& section, const std::string& key,
                             const std::string& value) {
  // The key is written as the caller gives it, so the replaced line loses its old spelling and
  // indent.
  const std::string entry = OneLine(key) + "=" + OneLine(value);
  auto lines = SplitLines(content);
  Located at = Locate(content, lines, section, key);
  std::string out = content;
  if (at.key) {
    const Line& l = lines[at.keyLine];
    // Only the line's text is replaced, so the line keeps its own line ending.
    out.replace(l.begin, l.textEnd - l.begin, entry);
  } else if (at.section) {
    // A missing key is inserted after the line ending of the section's last non-blank line: in
    // "[S]\r\nA=1\r\n\r\n" the entry goes after "A=1\r\n", ahead of the blank line.
    const Line& l = lines[at.lastContentLine];
    if (l.end == l.textEnd) {  // the section's last line is the file's unterminated last line
      out.insert(l.end, "\r\n" + entry + "\r\n");
    } else {
      out.insert(l.end, entry + "\r\n");
    }
  } else {
    // A new section must start on its own line, so a file without a final line break first gets CR
    // LF.
    if (!out.empty() && out.back() != '\n' && out.back() != '\r') out += "\r\n";
    out += "[" + OneLine(section) + "]\r\n" + entry + "\r\n";
  }
  return out;
}

bool CIniFile::ReadValue(const std::wstring& path, const std::string& section, const std::string& key,
                         std::string& value) {
  std::string content;
  if (!ReadWholeFile(path, content)) return false;
  // Narrow files are searched as they are. For UTF-16 files the 2-byte mark is skipped and the
  // names go to UTF-8 to match the decoded text. The value then comes back through UTF-16 to the
  // narrow code page.
  if (!IsUtf16(content)) return Find(content, section, key, value);
  std::string found;
  if (!Find(Utf16ToUtf8(content, 2), AnsiToUtf8(section), AnsiToUtf8(key), found)) return false;
  value = WideToAnsi(Utf8ToWide(found));
  return true;
}

bool CIniFile::WriteValue(const std::wstring& path, const std::string& section, const std::string& key,
                          const std::string& value) {
  std::lock_guard<std::mutex> hold(WriteLock());
  std::string content;
  // A missing file leaves content empty, which Update turns into a new section and key;
  // WriteWholeFile then creates the file, so a new file is always narrow.
  if (FileExists(path) && !ReadWholeFile(path, content)) return false;  // never replace what we could not read
  if (!IsUtf16(content)) return WriteWholeFile(path, Update(content, section, key, value));
  std::string text = Update(Utf16ToUtf8(content, 2), AnsiToUtf8(section), AnsiToUtf8(key), AnsiToUtf8(value));
  return WriteWholeFile(path, Utf8ToUtf16(text));
}

bool CIniFile::ReadValueW(const std::wstring& path, const std::string& section, const std::string& key,
                          std::wstring& value) {
  std::string content;
  if (!ReadWholeFile(path, content)) return false;
  std::string found;
  if (!IsUtf16(content)) {
    if (!Find(content, section, key, found)) return false;
    // A narrow file's value widens from the code page. A UTF-16 file's value never passes through
    // the code page, so it keeps every character.
    value = AnsiToWide(found);
    return true;
  }
  if (!Find(Utf16ToUtf8(content, 2), AnsiToUtf8(section), AnsiToUtf8(key), found)) return false;
  value = Utf8ToWide(found);
  return true;
}

bool CIniFile::WriteValueW(const std::wstring& path, const std::string& section, const std::string& key,
                           const std::wstring& value) {
  std::lock_guard<std::mutex> hold(WriteLock());
  std::string content;
  if (FileExists(path) && !ReadWholeFile(path, content)) return false;  // never replace what we could not read
  if (!IsUtf16(content)) return WriteWholeFile(path, Update(content, section, key, WideToAnsi(value)));
  std::string text = Update(Utf16ToUtf8(content, 2), AnsiToUtf8(section), AnsiToUtf8(key), WideToUtf8(value));
  return WriteWholeFile(path, Utf8ToUtf16(text));
}

std::wstring CIniFile::DefaultOf(const std::wstring& def) {
  // Only spaces are dropped, not tabs: L"abc  " gives L"abc", and a string of spaces alone gives
  // an empty string.
  size_t end = def.find_last_not_of(L' ');
  return end == std::wstring::npos ? std::wstring() : def.substr(0, end + 1);
}

int CIniFile::ParseInt(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  unsigned int v = 0;
  // Digits gather in an unsigned value and the sign is applied by unsigned negation, so long
  // inputs wrap instead of overflowing a signed int. For example, "  -12x" gives -12 and "+" gives
  // 0.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) v = v * 10u + static_cast<unsigned>(text[i] - '0');
  return static_cast<int>(negative ? 0u - v : v);
}

}  // namespace vorlix
