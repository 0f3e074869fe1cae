#pragma once
// RateBoxConditions: the rating prompt's record in the stored settings, and whether the prompt
// may show now. Times are seconds since 1970 (UTC).
//
//   "RateBox launchCount"    launches counted so far
//   "RateBox firstLaunch"    when the first counted launch was
//   "RateBox postponedUntil" not before then ("later")
//   "RateBox rejected"       1: never again ("no, thanks")
//   "RateBox rated"          1: never again (the store page was opened)
//
// A stored time that is not a number is reported and read as none.

#include <cstdint>
#include <string>

namespace engine {
class Settings;
}

class RateBoxConditions {
public:
    static inline const std::string launchCountKey = "RateBox launchCount";
    static inline const std::string firstLaunchKey = "RateBox firstLaunch";
    static inline const std::string postponedUntilKey = "RateBox postponedUntil";
    static inline const std::string rejectedKey = "RateBox rejected";
    static inline const std::string ratedKey = "RateBox rated";

    explicit RateBoxConditions(engine::Settings& settings) : settings_(settings) {}

    /// Counts one launch at `now` (the first one also sets the first launch) and saves.
    void CountLaunch(std::int64_t now);
    /// Neither rated nor rejected, at least `launches` launches and `days` whole days since the
    /// first one, and not postponed past `now`.
    bool Met(int launches, int days, std::int64_t now) const;
    void Postpone(std::int64_t until);
    void Reject();
    void Rate();

    int launchCount() const;
    bool answered() const;

private:
    std::int64_t ReadTime(const std::string& key, std::int64_t fallback) const;
    void WriteTime(const std::string& key, std::int64_t value);
    void Save();
    engine::Settings& settings_;
};
