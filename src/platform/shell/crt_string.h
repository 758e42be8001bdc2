// The bounded string append of the platform's C runtime.
#pragma once

#include <cstddef>

// Appends `source` to the terminated string in `dest` (`size` bytes). Never
// writes past `size`: when the result would not fit, `dest` becomes empty
// and ERANGE comes back; bad arguments give EINVAL. 0 on success.
int strcat_s(char* dest, std::size_t size, const char* source);
