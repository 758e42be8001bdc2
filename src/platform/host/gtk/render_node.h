// Whether this machine draws with a GPU: a DRM render node the process may
// open. Without one, GL is emulated on the processor (Mesa's llvmpipe),
// which costs far more memory and start time than drawing there directly.
#pragma once

namespace host {

bool HasRenderNode();

}  // namespace host
