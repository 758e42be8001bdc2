// The top document of the control as the views see it (engine.h's document
// calls, on MSHTML's own interfaces), and the launcher's own page written
// into it.
#pragma once

#include <string>

#include "browser/engine/engine.h"
#include "win32/windows_api.h"

namespace browser::control {

// `document` may be null (no document yet).
DocumentKind KindOf(IDispatch* document);
BodyKind BodyOf(IDispatch* document);
// The body's `scroll` attribute, and its style's `overflow` and `border`:
// false when the document has no such body or the name is none of these.
bool SetBodyAttribute(IDispatch* document, const std::string& name, const std::string& value);
bool SetBodyStyle(IDispatch* document, const std::string& property, const std::string& value);

// Replaces the document's content with `html` (UTF-8), as loaded from a
// stream; false when the document takes no stream.
bool WriteHtml(IDispatch* document, const std::string& html);

}  // namespace browser::control
