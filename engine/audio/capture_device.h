#pragma once
// CaptureDevice: a microphone. One per engine (Engine::capture()), beside the AudioDevice.
//
//   Open / Close / isOpen   the microphone is open only between the two
//   Read                    the mono samples heard since the last Read
//   Advance                 once per frame, with the audio device (the headless one hears here)
//   error                   why Open failed or why the device stopped, in plain words
//
// Samples are mono floats (-1…1) at frequency(). Nothing heard is kept by the device after Read
// hands it over. Implementations: HeadlessCapture (headless_capture.h) hears what it is fed, on
// the virtual clock; the SDL device (sdl_capture.h) is SDL's capture device.

#include <string>
#include <vector>

namespace engine {

class CaptureDevice {
public:
    /// Why a device could not be used.
    enum class Fault {
        None,
        NoDevice,  ///< no microphone at all
        Refused,   ///< the system or the user refused access
        Failed,    ///< it would not open, or it stopped while open
    };

    virtual ~CaptureDevice() = default;

    /// Opens the microphone; false (fault() and error() say why, logged) when it cannot be used.
    /// Opening an open device does nothing and succeeds.
    virtual bool Open() = 0;
    /// Closes it; what was heard and not read is dropped. Closing a closed device does nothing.
    virtual void Close() = 0;
    virtual bool isOpen() const = 0;
    /// Appends the samples heard since the last Read (or since Open) to `out`. False when the
    /// device stopped while open: it is closed then, and fault() / error() say why.
    virtual bool Read(std::vector<float>& out) = 0;
    /// Samples per second of what Read hands over (known once open; the asked-for rate before).
    virtual int frequency() const = 0;
    /// Called by the engine once per frame with the frame's real length.
    virtual void Advance(float unscaledSeconds) { (void)unscaledSeconds; }

    Fault fault() const { return fault_; }
    const std::string& error() const { return error_; }

protected:
    /// Records (and logs as a warning) why the device cannot be used; Fault::None clears it.
    void SetFault(Fault fault, std::string error);

private:
    Fault fault_ = Fault::None;
    std::string error_;
};

}  // namespace engine
