#pragma once
// The fuzzed entry points: each takes one input of bytes, hands it to the code that reads that
// kind of outside data, and checks what must hold whatever the bytes. The fuzzers
// (fuzz/fuzz_main.cpp, one program per entry) and the regression tests share them.
//
//   FuzzTarget, FuzzTargets()   the table: name (of the fuzzer and its corpus folder) -> entry
//   FuzzCheck                   a property that must hold; a broken one aborts like a crash
//   QuietFuzzLog                silences the log once, so that a run is not spent printing
//   Fuzz…                       the entry points, one per kind of input

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

using FuzzEntry = int (*)(const std::uint8_t* data, std::size_t size);

struct FuzzTarget {
    std::string_view name;  ///< "catalogue_reader": fuzzer fuzz_catalogue_reader, corpus fuzz/corpus/catalogue_reader
    FuzzEntry entry;
};

/// Every entry point, in the order below.
const std::vector<FuzzTarget>& FuzzTargets();

/// Aborts with the message when the condition is false.
void FuzzCheck(bool condition, const char* what);
void QuietFuzzLog();

/// Both catalogue documents: the bytes before the first NUL as one, the rest as the other;
/// each part read by both readers, checked, written and read back.
int FuzzCatalogueReader(const std::uint8_t* data, std::size_t size);
/// A holes string: drawn by OutputController::SetCurrentNote on six hole markers, checked by
/// HolesStringFault, compared with the 3D hands' reading (HandPoses::Covers).
int FuzzHolesString(const std::uint8_t* data, std::size_t size);
/// A phrase file, as Localization reads it.
int FuzzPhraseFile(const std::uint8_t* data, std::size_t size);
/// A stored settings file, read by Settings, saved, and read again.
int FuzzSettingsFile(const std::uint8_t* data, std::size_t size);
/// FunctionsLibrary::TextureFromString, with and without the data-link prefix trimmed.
int FuzzTextureFromString(const std::uint8_t* data, std::size_t size);
/// Extensions::ToEnum for every enumeration that takes part.
int FuzzToEnum(const std::uint8_t* data, std::size_t size);
/// Texture::Decode (PNG, JPEG).
int FuzzTextureDecode(const std::uint8_t* data, std::size_t size);
/// AudioClip::Decode (OGG Vorbis, WAV).
int FuzzAudioClipDecode(const std::uint8_t* data, std::size_t size);
/// What the microphone hands over (32-bit floats), through Listen's tracker and judge.
int FuzzMicrophone(const std::uint8_t* data, std::size_t size);
/// The command line: the arguments are the input cut at NUL bytes.
int FuzzCommandLine(const std::uint8_t* data, std::size_t size);
/// An ABC file, as the tune book reads it, and the MIDI file of each tune read.
int FuzzAbcReader(const std::uint8_t* data, std::size_t size);
