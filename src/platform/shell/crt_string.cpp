/*
 * Bounded append that measures both strings before copying, so a failed call copies nothing from
 * the source.
 */
#include "platform/shell/crt_string.h"

#include <cerrno>
#include <cstring>

int strcat_s(char* dest, std::size_t size, const char* source) {
  if (!dest || size == 0) return EINVAL;
  if (!source) {
    dest[0] = 0;
    return EINVAL;
  }
  std::size_t used = strnlen(dest, size);
  if (used == size) {  // not terminated inside the buffer
    dest[0] = 0;
    return EINVAL;
  }
  std::size_t extra = std::strlen(source);
  // With size 8 and 5 used, 2 characters fit; 3 would leave no terminator.
  if (extra >= size - used) {
    dest[0] = 0;
    return ERANGE;
  }
  std::memcpy(dest + used, source, extra + 1);
  return 0;
}
