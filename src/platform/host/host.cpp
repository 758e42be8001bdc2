#include "platform/host/host.h"

#include "platform/host/headless/headless_host.h"

namespace host {
namespace {

Host*& Installed() {
  static Host* host = nullptr;
  return host;
}

}  // namespace

// Without an installed host the layer runs on a quiet headless desktop.
Host& CurrentHost() {
  if (!Installed()) {
    static HeadlessHost fallback;
    Installed() = &fallback;
  }
  return *Installed();
}

void InstallHost(Host* host) { Installed() = host; }
bool HasHost() { return Installed() != nullptr; }

}  // namespace host
