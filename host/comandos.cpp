// Placeholder; replaced by the bridge work.
#include "comandos.hpp"
