// The resource files built into the executable, as the build found them in res/.
#pragma once

#include <vector>

namespace resources {

enum class EmbeddedKind { Bitmap, Icon, Cursor };

struct EmbeddedFile {
  EmbeddedKind kind;
  unsigned id;
  const unsigned char* begin;
  const unsigned char* end;
};

const std::vector<EmbeddedFile>& EmbeddedFiles();

}  // namespace resources
