/*
 * Globs the DRM render nodes once per process and keeps the answer: true if access() grants
 * reading and writing on at least one.
 */
#include "platform/host/gtk/render_node.h"

#include <glob.h>
#include <unistd.h>

#include <cstddef>

namespace host {

bool HasRenderNode() {
  static const bool found = [] {
    glob_t nodes{};
    bool any = false;
    if (glob("/dev/dri/renderD*", 0, nullptr, &nodes) == 0)
      for (std::size_t i = 0; i < nodes.gl_pathc && !any; ++i) any = access(nodes.gl_pathv[i], R_OK | W_OK) == 0;
    globfree(&nodes);
    return any;
  }();
  return found;
}

}  // namespace host
