// Usage events as LogEvent hands them to the service: the names sent (letter for letter), the
// one parameter named by the message, one event per call, and a failing service that never
// reaches the sender.
#include <gmock/gmock.h>

#include <stdexcept>

#include "services/analytics_manager.h"
#include "support/main_scene_fixture.h"

namespace {
using namespace engine;
using testing_support::RecordingAnalytics;
using Event = RecordingAnalytics::Event;
using ::testing::ElementsAre;

// Sends events through the static AnalyticsManager::LogEvent and checks what the current service
// receives. The recording member gathers the calls in a list, which tests compare whole and clear
// between cases, so a surplus event fails as surely as a missing one. Other tests swap in local
// services that throw or count, to show that exceptions stop inside LogEvent and that the service
// pointer follows the engine's lifetime. The last one drives the main scene's controller and looks
// at the event it sends.
class AnalyticsTest : public testing_support::EngineTest {
protected:
    RecordingAnalytics analytics;
};

TEST_F(AnalyticsTest, EveryKindIsSentUnderItsDeclaredName) {
    const std::pair<AnalyticsEvents, const char*> names[] = {
        {AnalyticsEvents::StartApplication, "StartApplication"},
        {AnalyticsEvents::CloseApplication, "CloseApplication"},
        {AnalyticsEvents::LogScreen, "LogScreen"},
        {AnalyticsEvents::Banner_click, "Banner_click"},
        {AnalyticsEvents::InterstitialClicked, "InterstitialClicked"},
        {AnalyticsEvents::Custom, "Custom"},
        {AnalyticsEvents::LevelComplete, "LevelComplete"},
        {AnalyticsEvents::SelectedNotesVariant, "SelectedNotesVariant"},
        {AnalyticsEvents::FluteSwitched, "FluteSwitched"},
        {AnalyticsEvents::NamingSwithced, "NamingSwithced"},  // t, h, c: as the stored data spells it
        {AnalyticsEvents::Piano_click, "Piano_click"},
        {AnalyticsEvents::Help_click, "Help_click"},
        {AnalyticsEvents::YouTube_click, "YouTube_click"},
        {AnalyticsEvents::Fingering_click, "Fingering_click"},
        {AnalyticsEvents::NameSwitching_click, "NameSwitching_click"},
        {AnalyticsEvents::Flip_click, "Flip_click"},
    };
    // The names are compared as literal text, so renaming an enumerator fails here even though the
    // rest of the code would still compile.
    for (auto [kind, name] : names) {
        analytics.events.clear();
        AnalyticsManager::LogEvent(kind);
        EXPECT_THAT(analytics.events, ElementsAre(Event{name, {}})) << static_cast<int>(kind);
    }
    // The numeric values are pinned too. They equal the zero-based places in the table above:
    // NamingSwithced is the tenth entry, hence 9, and Flip_click the sixteenth, hence 15.
    EXPECT_EQ(static_cast<int>(AnalyticsEvents::NamingSwithced), 9);
    EXPECT_EQ(static_cast<int>(AnalyticsEvents::Flip_click), 15);
}

TEST_F(AnalyticsTest, TheMessageNamesTheOnlyParameter) {
    // The message becomes the parameter's key and the value its content: "closed [TopPanel click]"
    // with "v" is sent as that one pair. An empty value is still sent, as an empty string.
    struct Case {
        std::string message, value;
        Event sent;
    };
    const Case cases[] = {
        {"", "", {"Piano_click", {}}},
        {"", "ignored", {"Piano_click", {}}},  // no message: no parameters, whatever the value
        {"English language", "", {"Piano_click", {{"English language", ""}}}},
        {"closed [TopPanel click]", "v", {"Piano_click", {{"closed [TopPanel click]", "v"}}}},
    };
    for (const Case& c : cases) {
        analytics.events.clear();
        AnalyticsManager::LogEvent(AnalyticsEvents::Piano_click, c.message, c.value);
        EXPECT_THAT(analytics.events, ElementsAre(c.sent)) << '"' << c.message << "\" \"" << c.value << '"';
    }
}

TEST_F(AnalyticsTest, EachCallSendsOneEvent) {
    AnalyticsManager::LogEvent(AnalyticsEvents::Flip_click);
    AnalyticsManager::LogEvent(AnalyticsEvents::Flip_click);
    AnalyticsManager::LogEvent(AnalyticsEvents::NamingSwithced, "Letters");
    // Names() puts the message in brackets after the name. The two equal flips stay two entries,
    // so repeated events are not merged.
    EXPECT_THAT(analytics.Names(), ElementsAre("Flip_click", "Flip_click", "NamingSwithced(Letters)"));
}

TEST_F(AnalyticsTest, AFailingServiceNeverReachesTheSender) {
    // Both overloads throw, so the failure happens whichever one LogEvent picks for a call with or
    // without a message.
    struct Throwing : AnalyticsService {
        int what = 0;
        void SendCustomEvent(const std::string&) override { Throw(); }
        void SendCustomEvent(const std::string&, const std::map<std::string, std::string>&) override { Throw(); }
        // The int does not derive from std::exception, so a handler for that type alone would let
        // it through to the sender.
        void Throw() {
            if (what == 0) throw std::runtime_error("quota exceeded");
            throw 42;  // not even a std::exception
        }
    } service;
    AnalyticsManager::SetService(&service);
    for (int what : {0, 1}) {
        service.what = what;
        EXPECT_NO_THROW(AnalyticsManager::LogEvent(AnalyticsEvents::Help_click));
        EXPECT_NO_THROW(AnalyticsManager::LogEvent(AnalyticsEvents::Help_click, "English language"));
    }
    // Each kind of failure is met by two calls and logged twice: the manager reports every
    // failure, unlike the store, which reports a run of them once. A thrown int carries no text,
    // so the second message gives a fixed reason.
    EXPECT_EQ(log_.Count(LogLevel::Warning, "A usage event could not be recorded: quota exceeded"), 2);
    EXPECT_EQ(log_.Count(LogLevel::Warning, "A usage event could not be recorded: the analytics service failed"), 2);

    AnalyticsManager::SetService(nullptr);
    EXPECT_NO_THROW(AnalyticsManager::LogEvent(AnalyticsEvents::Help_click)) << "no service: dropped";
}

// The service is the engine's: provided in its configuration it hears the first event; an
// engine made without it sends nowhere, whatever an earlier engine had.
TEST(AnalyticsServiceTest, TheServiceBelongsToTheEngineItWasProvidedTo) {
    struct Counting : AnalyticsService {
        int events = 0;
        void SendCustomEvent(const std::string&) override { ++events; }
        void SendCustomEvent(const std::string&, const std::map<std::string, std::string>&) override { ++events; }
    } service;
    {
        EngineConfig config;
        // The service has to be in the configuration before the engine is built from it; no
        // SetService call follows.
        config.services.Provide<AnalyticsService>(&service);
        Engine first(config);
        AnalyticsManager::LogEvent(AnalyticsEvents::Help_click);
        EXPECT_EQ(AnalyticsManager::service(), &service);
    }
    // The first engine is gone by now but the service object still lives, so a count that stays at
    // 1 proves the second engine does not call it.
    Engine second;
    AnalyticsManager::LogEvent(AnalyticsEvents::Help_click);
    EXPECT_EQ(AnalyticsManager::service(), nullptr);
    EXPECT_EQ(service.events, 1);
}

// The variant message, from the main scene's own sender: the second variant of note "C".
class VariantMessageTest : public testing_support::MainSceneTest {};

TEST_F(VariantMessageTest, SecondVariantOfNoteCSendsItsIndexAndName) {
    std::string flutes = FlutesJson();
    const std::string from = "\"noteName\": \"N5\"";
    // Renames every matching note to "C". The search restarts from the beginning each time, and it
    // ends because the replacement no longer contains the searched text.
    for (std::size_t at; (at = flutes.find(from)) != std::string::npos;) flutes.replace(at, from.size(), "\"noteName\": \"C\"");
    UseCatalogue(flutes, NamingJson());
    StartScene();
    ASSERT_TRUE(controller->ready());
    controller->SetNoteByName("C");
    // Drops whatever was sent while the scene started and the note was chosen, leaving only the
    // event from NextVariant.
    analytics_.events.clear();
    controller->NextVariant();
    // The index in the message counts from zero: the note starts on variant 0 and one step leads
    // to 1, the second variant.
    EXPECT_THAT(analytics_.events, ElementsAre(Event{"SelectedNotesVariant", {{"Selected 1 variant for C", ""}}}));
}

}  // namespace
