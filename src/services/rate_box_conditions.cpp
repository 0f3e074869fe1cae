/*
 * Derives from a few stored settings whether a prompt is due. Each public change writes its keys
 * and then saves, while Met only reads. CountLaunch has to run before Met can count days, since a
 * first launch that is missing is read as now.
 */
#include "services/rate_box_conditions.h"

#include <charconv>
#include <limits>

#include "engine/platform/log.h"
#include "engine/platform/settings.h"

namespace {
constexpr std::int64_t kDay = 24 * 60 * 60;
}

std::int64_t RateBoxConditions::ReadTime(const std::string& key, std::int64_t fallback) const {
    if (!settings_.HasKey(key)) return fallback;
    // Stored as text: an int setting would end in 2038.
    const std::string text = settings_.GetString(key);
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: from_chars stops without an error at the first character it cannot
    // use, so "12x" would pass as 12.
    if (ec != std::errc() || end != text.data() + text.size()) {
        engine::Log::Warning("The stored setting \"" + key + "\" is not a time; it is taken as none");
        return fallback;
    }
    return value;
}

void RateBoxConditions::WriteTime(const std::string& key, std::int64_t value) {
    settings_.SetString(key, std::to_string(value));
}

void RateBoxConditions::Save() { settings_.Save(); }

void RateBoxConditions::CountLaunch(std::int64_t now) {
    // The fallback -1 stands for none, so a stored time that cannot be read is replaced by `now`
    // as well.
    if (ReadTime(firstLaunchKey, -1) < 0) WriteTime(firstLaunchKey, now);
    // The count stops at its largest value instead of wrapping round to a negative one.
    const int n = launchCount();
    settings_.SetInt(launchCountKey, n < std::numeric_limits<int>::max() ? n + 1 : n);
    Save();
}

int RateBoxConditions::launchCount() const {
    const int n = settings_.GetInt(launchCountKey);
    return n < 0 ? 0 : n;
}

bool RateBoxConditions::answered() const {
    return settings_.GetInt(rejectedKey) == 1 || settings_.GetInt(ratedKey) == 1;
}

bool RateBoxConditions::Met(int launches, int days, std::int64_t now) const {
    if (answered()) return false;
    if (launchCount() < launches) return false;
    const std::int64_t first = ReadTime(firstLaunchKey, now);
    // For 2 days the wait is 2 * 86400 = 172800 seconds, multiplied in 64 bits. A clock set back
    // before the first launch gives a negative difference.
    if (now - first < static_cast<std::int64_t>(days) * kDay) return false;
    return now >= ReadTime(postponedUntilKey, 0);
}

void RateBoxConditions::Postpone(std::int64_t until) {
    WriteTime(postponedUntilKey, until);
    Save();
}

void RateBoxConditions::Reject() {
    settings_.SetInt(rejectedKey, 1);
    Save();
}

void RateBoxConditions::Rate() {
    settings_.SetInt(ratedKey, 1);
    Save();
}
