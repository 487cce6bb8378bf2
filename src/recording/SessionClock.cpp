/*
 * Gives the process one clock that runs on the steady clock but reads as wall-clock milliseconds
 * since 1970: AnchorToWallClock samples both clocks together, and NowMs adds the steady time
 * passed since then to the anchored wall time.
 */
#include "recording/SessionClock.h"

#include <chrono>
#include <mutex>
#include <thread>

namespace vorlix {
namespace {

class CSystemSessionClock : public ISessionClock {
 public:
  CSystemSessionClock() { AnchorToWallClock(); }
  int64_t NowMs() override {
    // Holding the lock keeps NowMs from reading an anchor half rewritten by AnchorToWallClock.
    std::lock_guard<std::mutex> hold(m_lock);
    return m_wallAtAnchorMs + SteadyMs() - m_steadyAtAnchorMs;
  }
  void Sleep(uint32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
  void AnchorToWallClock() override {
    using namespace std::chrono;
    std::lock_guard<std::mutex> hold(m_lock);
    m_wallAtAnchorMs = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    m_steadyAtAnchorMs = SteadyMs();
  }

 private:
  static int64_t SteadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  }
  std::mutex m_lock;
  int64_t m_wallAtAnchorMs = 0;
  int64_t m_steadyAtAnchorMs = 0;
};

}  // namespace

ISessionClock& SystemSessionClock() {
  static CSystemSessionClock clock;
  return clock;
}

}  // namespace vorlix
