#include "standin/StandInOptions.h"

namespace vorlix::standin {
namespace {

// Only decimal digits are read, with no sign or spaces. At most nine digits fit, so the value (at
// most 999,999,999) cannot overflow an int before the range check.
bool ReadInt(const std::wstring& text, int low, int high, int* out) {
  if (text.empty() || text.size() > 9) return false;
  int v = 0;
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9') return false;
    v = v * 10 + (c - L'0');
  }
  if (v < low || v > high) return false;
  *out = v;
  return true;
}

bool ReadSigned(const std::wstring& text, bool allowNegative, int low, int high, int* out) {
  // After a leading minus the digits are read with a lower bound of 0 and then negated; e.g. "-50"
  // gives -50. A lone "-" fails as empty, and without allowNegative the minus fails as a
  // non-digit.
  const bool negative = allowNegative && !text.empty() && text[0] == L'-';
  if (!ReadInt(negative ? text.substr(1) : text, negative ? 0 : low, high, out)) return false;
  if (negative) *out = -*out;
  return true;
}

// "AxB" or "A,B" into two numbers; a position may be negative (left of or above the main screen).
bool ReadPair(const std::wstring& text, wchar_t sep, bool allowNegative, int low, int high, int* a, int* b) {
  // Splits at the first separator. A second one lands in the right half and fails as a non-digit,
  // e.g. "1x2x3".
  const size_t at = text.find(sep);
  if (at == std::wstring::npos) return false;
  return ReadSigned(text.substr(0, at), allowNegative, low, high, a) &&
         ReadSigned(text.substr(at + 1), allowNegative, low, high, b);
}

}  // namespace

bool ParseStandInOptions(const std::vector<std::wstring>& args, StandInOptions* out, std::wstring* error) {
  StandInOptions o;
  // One day in milliseconds, 86,400,000, caps every timer switch.
  constexpr int kDay = 24 * 3600 * 1000;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::wstring& name = args[i];
    if (name.rfind(L"--", 0) != 0) {
      *error = L"unexpected argument \"" + name + L"\"";
      return false;
    }
    if (i + 1 >= args.size()) {
      *error = name + L" needs a value";
      return false;
    }
    // The next argument is taken even if it starts with "--", so "--title --fps" sets the title to
    // "--fps".
    const std::wstring& value = args[++i];
    bool ok = true;
    if (name == L"--title") {
      ok = !value.empty();
      o.title = value;
    } else if (name == L"--size") {
      ok = ReadPair(value, L'x', false, 64, 8192, &o.width, &o.height);
    } else if (name == L"--pos") {
      ok = ReadPair(value, L',', true, 0, 16384, &o.x, &o.y);
    } else if (name == L"--fps") {
      ok = ReadInt(value, 1, 240, &o.fps);
    } else if (name == L"--close-after") {
      ok = ReadInt(value, 0, kDay, &o.closeAfterMs);
    } else if (name == L"--reopen-after") {
      ok = ReadInt(value, 0, kDay, &o.reopenAfterMs);
    } else if (name == L"--exit-after") {
      ok = ReadInt(value, 0, kDay, &o.exitAfterMs);
    } else if (name == L"--start-file") {
      ok = !value.empty();
      o.startFile = value;
    } else if (name == L"--tone") {
      ok = ReadInt(value, 20, 20000, &o.toneHz);
    } else if (name == L"--tone-pulse") {
      ok = ReadInt(value, 1, 999, &o.tonePulseMs);
    } else if (name == L"--frame-log") {
      ok = !value.empty();
      o.frameLog = value;
    } else if (name == L"--hotkey-log") {
      ok = !value.empty();
      o.hotkeyLog = value;
    } else {
      *error = L"unknown switch " + name;
      return false;
    }
    if (!ok) {
      *error = L"bad value \"" + value + L"\" for " + name;
      return false;
    }
  }
  // Unset timers stay -1 and an unset tone stays 0, so these checks fire only for a dependent
  // switch given alone. A repeated switch keeps its last value.
  if (o.reopenAfterMs >= 0 && o.closeAfterMs < 0) {
    *error = L"--reopen-after needs --close-after";
    return false;
  }
  if (o.tonePulseMs > 0 && o.toneHz == 0) {
    *error = L"--tone-pulse needs --tone";
    return false;
  }
  *out = o;
  return true;
}

}  // namespace vorlix::standin
