/*
 * Keeps at most one checked installer per process under a mutex, handing it over once on Take.
 */
#include <mutex>

#include "net/update/HeldFile.h"

namespace vorlix {

namespace {

std::mutex g_lock;
std::unique_ptr<CHeldFile> g_installer;

}  // namespace

void HoldCheckedInstaller(std::unique_ptr<CHeldFile> file) {
  // Declared before the lock, so the replaced file is closed only after the mutex is released.
  std::unique_ptr<CHeldFile> previous;
  std::lock_guard<std::mutex> hold(g_lock);
  previous = std::move(g_installer);
  g_installer = std::move(file);
}

std::unique_ptr<CHeldFile> TakeCheckedInstaller() {
  std::lock_guard<std::mutex> hold(g_lock);
  return std::move(g_installer);
}

}  // namespace vorlix
