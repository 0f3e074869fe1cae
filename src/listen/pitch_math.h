#pragma once
// Pitch arithmetic shared by the tracker, the judge and the tool: equal temperament on A4 =
// 440 Hz, MIDI numbers (60 is C4), cents, and the catalogue's note names ("C#6").

#include <optional>
#include <string>
#include <string_view>

struct Pitch {
    static constexpr double kA4Hz = 440.0;

    /// The MIDI number of a frequency, with its fraction (69.5 is a quarter tone above A4).
    static double MidiOf(double hz);
    static double HzOf(double midi);
    /// The catalogue's name of a MIDI number, sharps for the black keys: 73 → "C#5".
    static std::string NameOf(int midi);
    /// A catalogue note name ("D5", "C#6", "Bb4") → its MIDI number; nullopt when it is not one.
    static std::optional<int> MidiOfName(std::string_view name);
};
