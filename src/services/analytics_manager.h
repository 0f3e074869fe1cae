#pragma once
// Usage events. AnalyticsEvents names every kind of event (the names are what is sent, letter
// for letter); AnalyticsManager::LogEvent is the one way to send one. The events go to the
// installed AnalyticsService; LogEvent never fails towards its caller.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "frame/extensions.h"

enum class AnalyticsEvents : std::int32_t {
    StartApplication = 0,
    CloseApplication = 1,
    LogScreen = 2,
    Banner_click = 3,
    InterstitialClicked = 4,
    Custom = 5,
    LevelComplete = 6,
    SelectedNotesVariant = 7,
    FluteSwitched = 8,
    NamingSwithced = 9,
    Piano_click = 10,
    Help_click = 11,
    YouTube_click = 12,
    Fingering_click = 13,
    NameSwitching_click = 14,
    Flip_click = 15,
};

template <>
struct EnumTraits<AnalyticsEvents> {
    static constexpr std::string_view typeName = "AnalyticsEvents";
    static constexpr std::array<std::string_view, 16> names{
        "StartApplication", "CloseApplication", "LogScreen",     "Banner_click",        "InterstitialClicked", "Custom",
        "LevelComplete",    "SelectedNotesVariant", "FluteSwitched", "NamingSwithced",   "Piano_click",         "Help_click",
        "YouTube_click",    "Fingering_click",  "NameSwitching_click", "Flip_click"};
};

/// Where custom events go: a name and, optionally, parameters.
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void SendCustomEvent(const std::string& name) = 0;
    virtual void SendCustomEvent(const std::string& name, const std::map<std::string, std::string>& parameters) = 0;
};

class AnalyticsManager : public engine::Component {
public:
    static void LogEvent(AnalyticsEvents _event, const std::string& _message = "", const std::string& _value = "");

    /// Installs the service events go to in the current engine (not owned); nullptr drops
    /// events. EngineConfig::services.Provide<AnalyticsService> does the same from the start.
    static void SetService(AnalyticsService* service);
    static AnalyticsService* service();
};
