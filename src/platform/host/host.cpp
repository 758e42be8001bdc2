/*
 * Keeps one process-wide host pointer without owning it; CurrentHost calls NotInstalled while it
 * is null, and HasHost merely asks.
 */
#include "platform/host/host.h"

#include "platform/base/not_installed.h"

namespace host {
namespace {

Host*& Installed() {
  static Host* host = nullptr;
  return host;
}

}  // namespace

Host& CurrentHost() {
  if (!Installed()) platform::NotInstalled("host");
  return *Installed();
}

void InstallHost(Host* host) { Installed() = host; }
bool HasHost() { return Installed() != nullptr; }

}  // namespace host
