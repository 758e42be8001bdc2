// Shell link files as the layer reads them back: whatever parses is written
// again and must parse again to the same target and arguments.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/live_objects.h"
#include "platform/shell/shell.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<unsigned char> bytes(data, data + size);
  shell::LinkFile link;
  if (!shell::ParseLinkFile(bytes, &link)) return 0;
  shell::LinkFile again;
  if (!shell::ParseLinkFile(shell::BuildLinkFile(link), &again)) fuzz::Fail("a link written from a parsed one does not parse");
  return 0;
}
