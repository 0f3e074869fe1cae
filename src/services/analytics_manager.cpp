/*
 * Turns an event of the enum into its name and hands it to the service registered with the current
 * engine. The service is looked up on each call, so a change through SetService applies from the
 * next event. With none installed the event is dropped silently.
 */
#include "services/analytics_manager.h"

#include <exception>

#include "engine/core/engine.h"

void AnalyticsManager::SetService(AnalyticsService* service) {
    engine::Engine::Current().services().Provide<AnalyticsService>(service);
}
AnalyticsService* AnalyticsManager::service() { return engine::Engine::Current().services().Get<AnalyticsService>(); }

void AnalyticsManager::LogEvent(AnalyticsEvents _event, const std::string& _message, const std::string& _value) {
    AnalyticsService* s = service();
    if (!s) return;
    const std::string name(Extensions::EnumName(_event));
    try {
        // The message is the parameter's key: "level" and "3" send {level: 3}. Without a message
        // the value is not sent.
        if (_message.empty())
            s->SendCustomEvent(name);
        else
            s->SendCustomEvent(name, {{_message, _value}});
    } catch (const std::exception& ex) {
        engine::Log::Warning(std::string("A usage event could not be recorded: ") + ex.what());
    } catch (...) {
        engine::Log::Warning("A usage event could not be recorded: the analytics service failed");
    }
}
