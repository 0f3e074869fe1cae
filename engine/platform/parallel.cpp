/*
 * Releases SDL's thread-local data for the calling thread before it ends.
 */
#include "engine/platform/parallel.h"

#include <SDL.h>

namespace engine {

void EndWorkThread() { SDL_TLSCleanup(); }

}  // namespace engine
