/*
 * Holds the table that pairs each fuzzer name with its entry point, and two helpers the entry
 * points share: one ends the process when a property is broken, the other mutes the log.
 */
#include "fuzz_targets.h"

#include <cstdio>
#include <cstdlib>

#include "engine/platform/log.h"

const std::vector<FuzzTarget>& FuzzTargets() {
    static const std::vector<FuzzTarget> targets{
        {"catalogue_reader", FuzzCatalogueReader},
        {"holes_string", FuzzHolesString},
        {"phrase_file", FuzzPhraseFile},
        {"settings_file", FuzzSettingsFile},
        {"texture_from_string", FuzzTextureFromString},
        {"to_enum", FuzzToEnum},
        {"texture_decode", FuzzTextureDecode},
        {"audio_clip_decode", FuzzAudioClipDecode},
        {"command_line", FuzzCommandLine},
        {"microphone", FuzzMicrophone},
        {"abc_reader", FuzzAbcReader},
    };
    return targets;
}

void FuzzCheck(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

// The static is initialised on the first call only, so calling this for every input still installs
// a single sink.
void QuietFuzzLog() {
    // While any sink is installed the stderr sink is silent.
    static const int sink = engine::Log::AddSink([](engine::LogLevel, std::string_view) {});
    (void)sink;
}
