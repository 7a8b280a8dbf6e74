// Placeholder; replaced by the bridge work.
#include "ponte.hpp"
