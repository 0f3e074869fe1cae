#pragma once
// ReturnFreeMemory: gives the memory the allocator holds but no longer uses back to the system.
// Pictures and sounds are decoded and let go all the time (on worker threads too); glibc keeps
// what is freed for later and splits it, so a long session's resident size creeps up while
// what is in use stays level. The window loop calls this when it goes idle.
namespace engine {

void ReturnFreeMemory();

}  // namespace engine
