// The sound manager: clips loaded by lower-cased name, the pool of effect sources (sounding
// together, growing when all are busy, one source cutting itself off), the music source kept
// apart, mute and volume rules, and the missing-clip message.
#include <gmock/gmock.h>

#include <filesystem>

#include "audio/audio_controller.h"
#include "support/engine_fixture.h"
#include "support/main_scene_fixture.h"

namespace {
using namespace engine;
using testing_support::TempDir;

// Exercises AudioController on a small set of sounds with known lengths. The constructor writes
// the files and restarts the engine on that folder; each test then calls Init, plays sounds and
// moves time on with Frames, mostly in steps of 0.1 s. Sounding turns the pool into one string in
// source order, so a single comparison shows which source took which clip. The expected strings
// rest on the clip lengths, so changing those means reworking the frame counts.
class AudioControllerTest : public testing_support::EngineTest {
protected:
    /// Sounds/: "C5", "D5", "E5" and "F5" of 1 s, "Theme" of 2 s.
    AudioControllerTest() {
        // The files have to exist before Restart, because Init loads the clips from the folder the
        // engine was restarted on.
        std::filesystem::create_directories(resources_.path() / "Sounds");
        for (const char* name : {"C5", "D5", "E5", "F5"}) Wav(name, 1.0f);
        Wav("Theme", 2.0f);
        Restart(resources_.str());
    }
    void Wav(const std::string& name, float seconds) {
        testing_support::WriteWav((resources_.path() / "Sounds" / (name + ".wav")).string(), seconds);
    }
    // The source count is set before Init, which makes the sources from it. The controller is a
    // singleton, so a second one with another count needs a Restart first.
    AudioController& Init(int sourcesCount = 3) {
        AudioController* a = Singleton<AudioController>::Instance();
        a->otherSoundsSourcesCount = sourcesCount;
        a->Init();
        return *a;
    }
    /// The clip each effect source plays, "-" for a silent one: "C5 D5 -".
    static std::string Sounding(const AudioController& a) {
        std::string s;
        for (auto& src : a.sfxSources) {
            if (!s.empty()) s += ' ';
            s += src->isPlaying() && src->clip ? src->clip->name() : "-";
        }
        return s;
    }

    TempDir resources_;
};

TEST_F(AudioControllerTest, InitLoadsClipsByLowerCasedNameAndMakesTheSources) {
    AudioController& audio = Init();
    std::vector<std::string> keys;
    // The comparison is in order, so it also relies on the map giving its keys sorted.
    for (auto& [key, clip] : audio.sounds) keys.push_back(key);
    EXPECT_THAT(keys, ::testing::ElementsAre("c5", "d5", "e5", "f5", "theme"));
    ASSERT_NE(audio.sourcesParent.get(), nullptr);
    EXPECT_EQ(audio.sourcesParent->name(), "SoursesParent");
    EXPECT_EQ(audio.sourcesParent->parent(), &audio.gameObject());
    // The music source sits on the parent object itself and is not in sfxSources, which is why the
    // pool still counts exactly the three asked for.
    EXPECT_EQ(&audio.musicSource->gameObject(), audio.sourcesParent.get());
    EXPECT_EQ(audio.sfxSources.size(), 3u);
    EXPECT_TRUE(audio.multipleSfxSources);
}

TEST_F(AudioControllerTest, ThreeSoundsTogetherThenAFourthSourceIsAddedAndReused) {
    AudioController& audio = Init();
    audio.PlaySound("C5");
    // C5 gets a lead of 0.1 s, so later there is a moment when it alone has ended and exactly one
    // source, the first, is free.
    Frames(1, 0.1f);
    audio.PlaySound("D5");
    audio.PlaySound("E5");
    EXPECT_EQ(Sounding(audio), "C5 D5 E5");
    audio.PlaySound("F5");  // all three still sound
    EXPECT_EQ(Sounding(audio), "C5 D5 E5 F5");
    Frames(1, 0.1f);
    Frames(8, 0.1f);  // C5 has sounded its 1 s, the others 0.9 s
    EXPECT_EQ(Sounding(audio), "- D5 E5 F5");
    audio.PlaySound("C5");
    EXPECT_EQ(Sounding(audio), "C5 D5 E5 F5") << "the first idle source is taken";
    // Ten steps make 1 s, the full length of the C5 just restarted and more than the others have
    // left.
    Frames(10, 0.1f);  // everything has ended
    EXPECT_EQ(Sounding(audio), "- - - -");
    // With all sources idle the four sounds fill them from first to last, so the order of the
    // calls becomes the order in the string.
    audio.PlaySound("D5");
    audio.PlaySound("E5");
    audio.PlaySound("F5");
    audio.PlaySound("C5");
    EXPECT_EQ(Sounding(audio), "D5 E5 F5 C5");
    EXPECT_EQ(audio.sfxSources.size(), 4u) << "the added source is reused, not added again";
}

TEST_F(AudioControllerTest, OneSourceCutsOffThePreviousSoundAndNeverGrows) {
    // A count of 0 behaves like 1: there is still one source to play on. Each round restarts the
    // engine to get a fresh controller.
    for (int count : {1, 0}) {
        Restart(resources_.str());
        AudioController& audio = Init(count);
        EXPECT_FALSE(audio.multipleSfxSources);
        audio.PlaySound("C5");
        Frames(1, 0.1f);
        audio.PlaySound("D5");
        audio.PlaySound("E5");
        EXPECT_EQ(Sounding(audio), "E5") << count;
        // C5 had run for 0.1 s when it was cut off. Had E5 gone on from that position, these 0.9 s
        // would bring it to its end at 1.0 s; started from 0 it still sounds.
        Frames(9, 0.1f);
        EXPECT_EQ(Sounding(audio), "E5") << count << ": E5 started from its beginning";
    }
}

TEST_F(AudioControllerTest, MusicIsNeitherReportedNorStoppedByTheEffectCalls) {
    AudioController& audio = Init();
    // The second argument asks for looping and the third for the music source. The result is the
    // length of one pass, 2 s, although the sound goes on.
    EXPECT_EQ(audio.PlaySound("Theme", true, true), 2.0f);
    EXPECT_TRUE(audio.musicSource->isPlaying());
    EXPECT_TRUE(audio.musicSource->loop);
    EXPECT_EQ(Sounding(audio), "- - -");
    EXPECT_FALSE(audio.IsPlaying());
    audio.PlaySound("C5");
    EXPECT_TRUE(audio.IsPlaying());
    audio.Stop();
    EXPECT_FALSE(audio.IsPlaying());
    EXPECT_TRUE(audio.musicSource->isPlaying());
    // Three seconds run past the clip's 2 s, so only looping can keep it playing.
    Frames(30, 0.1f);
    EXPECT_TRUE(audio.musicSource->isPlaying()) << "looped";
}

TEST_F(AudioControllerTest, MuteAndUnmuteRules) {
    AudioController& audio = Init();
    // Writes the mute flags as one letter for the music, M when muted, then a digit per effect
    // source, 1 when muted: "m111" is music on and three effects off.
    auto muted = [&] {
        std::string s = audio.musicSource->mute ? "M" : "m";
        for (auto& src : audio.sfxSources) s += src->mute ? '1' : '0';
        return s;
    };
    // False leaves the music source out of the muting; the call without an argument includes it.
    audio.MuteSources(false);
    EXPECT_EQ(muted(), "m111");
    audio.MuteSources();
    EXPECT_EQ(muted(), "M111");
    audio.UnMuteSources(true);
    EXPECT_EQ(muted(), "M000") << "a music source without a clip stays muted";
    // Playing gives the music source a clip but does not unmute it. Only the later call with true
    // does, while the one with false leaves it muted.
    audio.PlaySound("Theme", false, true);
    audio.UnMuteSources(false);
    EXPECT_EQ(muted(), "M000");
    audio.UnMuteSources(true);
    EXPECT_EQ(muted(), "m000");

    audio.MuteSources();
    // Muted sources still count as busy while they play, so the fourth sound finds none free and a
    // source is added.
    for (const char* clip : {"C5", "D5", "E5", "F5"}) audio.PlaySound(clip);
    EXPECT_EQ(muted(), "M1110") << "a source added later starts unmuted";
}

TEST_F(AudioControllerTest, VolumesApplyToTheSourcesPresentAtTheCall) {
    AudioController& audio = Init();
    audio.SetSfxVolume(0.5f);
    audio.SetMusicVolume(0.25f);
    // The fourth sound forces a new source after the volumes were set, which shows that the pool
    // does not remember them.
    for (const char* clip : {"C5", "D5", "E5", "F5"}) audio.PlaySound(clip);
    ASSERT_EQ(audio.sfxSources.size(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(audio.sfxSources[static_cast<std::size_t>(i)]->volume(), 0.5f);
    EXPECT_FLOAT_EQ(audio.sfxSources[3]->volume(), 1.0f) << "added later: full volume";
    EXPECT_FLOAT_EQ(audio.musicSource->volume(), 0.25f);
}

TEST_F(AudioControllerTest, NamesMatchWithoutRegardToLetterCase) {
    AudioController& audio = Init();
    EXPECT_EQ(audio.PlaySound("C5"), 1.0f);
    const auto upper = audio.sfxSources[0]->clip;
    EXPECT_EQ(audio.PlaySound("c5"), 1.0f);
    // C5 still occupies the first source, so the second call lands on the next one. Equal pointers
    // show that both spellings reach the same loaded clip and not two copies.
    EXPECT_EQ(audio.sfxSources[1]->clip, upper);
    EXPECT_EQ(audio.clip, upper);
    EXPECT_EQ(audio.PlaySound("tHEME"), 2.0f);
}

TEST_F(AudioControllerTest, MissingClipIsLoggedWithTheNameAsPassedAndTouchesNoSource) {
    AudioController& audio = Init();
    audio.PlaySound("C5");
    for (const std::string name : {"G#5", "WhistleD_X9", ""}) {
        // Cleared in each round so that the count of one covers this name alone.
        log_.Clear();
        EXPECT_EQ(audio.PlaySound(name), 0.0f);
        ASSERT_EQ(log_.Messages().size(), 1u) << name;
        EXPECT_EQ(log_.Messages()[0].level, LogLevel::Info);
        EXPECT_EQ(log_.Messages()[0].text, "Clip with name \"" + name + "\" doesn't exist!");
        // A failed lookup resets the controller's last clip to null, while the source playing C5
        // keeps its own and sounds on.
        EXPECT_EQ(audio.clip, nullptr);
        EXPECT_EQ(Sounding(audio), "C5 - -");
    }
}

TEST_F(AudioControllerTest, LoopedSoundReturnsTheClipsLengthAndPlaysOn) {
    AudioController& audio = Init();
    EXPECT_EQ(audio.PlaySound("Theme", true), 2.0f);
    // Five seconds are two and a half passes of the 2 s clip, so it must have started over at
    // least twice.
    Frames(50, 0.1f);
    EXPECT_EQ(Sounding(audio), "Theme - -");
    audio.Stop();
    EXPECT_EQ(Sounding(audio), "- - -");
}

// Decoding ahead: the clips asked for, in order, as many as the decoded-sample budget holds;
// the others stay compressed until played.
TEST_F(AudioControllerTest, DecodingAheadDecodesTheNamedClipsWithinTheBudget) {
    // The test needs real .ogg files, as it must begin with clips that are still compressed;
    // without the variable it fails here.
    const char* shipped = std::getenv("VENTAGE_RESOURCES");
    ASSERT_NE(shipped, nullptr);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(shipped) / "Sounds"))
        if (entry.path().extension() == ".ogg" && names.size() < 3) {
            // Directory order is not fixed, so these may be any three clips, and nothing below
            // depends on which ones they are.
            std::filesystem::copy_file(entry.path(), resources_.path() / "Sounds" / entry.path().filename());
            names.push_back(entry.path().stem().string());
        }
    ASSERT_EQ(names.size(), 3u);
    // The constructor restarted before these files were copied, so a second restart is needed for
    // them to be loaded.
    Restart(resources_.str());
    AudioController& audio = Init();
    std::vector<std::shared_ptr<AudioClip>> clips;
    for (const auto& n : names) clips.push_back(audio.GetSoundByName(n));
    for (const auto& c : clips) ASSERT_TRUE(c && c->compressed());
    // Decoded size in bytes: frames times channels times 2 for 16-bit samples. One second of
    // stereo at 44100 Hz would take 44100 * 2 * 2 = 176400 bytes.
    auto bytes = [](const AudioClip& c) { return c.frames() * static_cast<std::size_t>(c.channels()) * 2; };
    engine().sampleCache()->SetBudget(bytes(*clips[0]) + bytes(*clips[1]));  // room for the first two asked for
    // The unknown name in second place must be skipped without ending the list or using up budget.
    // The first two real clips then fill the budget exactly, leaving nothing for the third
    // whatever its size.
    audio.DecodeAhead({names[1], "NoSuchClip", names[0], names[2]});
    // The compressed flags are read only after this wait, since decoding may still be under way
    // when DecodeAhead returns.
    audio.WaitForDecodeAhead();
    EXPECT_FALSE(clips[1]->compressed());
    EXPECT_FALSE(clips[0]->compressed());
    EXPECT_TRUE(clips[2]->compressed()) << "beyond the budget";
}

}  // namespace
