// Placeholder; replaced by the bridge work.
#include "estado.hpp"
