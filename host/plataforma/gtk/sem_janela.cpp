// Placeholder; replaced by the shell work.
#include "../plataforma.hpp"
