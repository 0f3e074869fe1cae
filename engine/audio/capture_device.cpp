/*
 * Keeps fault and text in step: None drops any text passed, other faults store and log it.
 */
#include "engine/audio/capture_device.h"

#include "engine/platform/log.h"

namespace engine {

void CaptureDevice::SetFault(Fault fault, std::string error) {
    fault_ = fault;
    error_ = fault == Fault::None ? std::string() : std::move(error);
    if (fault != Fault::None) Log::Warning("Microphone: " + error_);
}

}  // namespace engine
