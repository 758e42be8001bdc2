// On Windows the C runtime's own strcat_s.
#pragma once

#include <cstring>
