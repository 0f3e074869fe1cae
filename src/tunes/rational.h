#pragma once
// Rational: an exact fraction for note lengths and positions (in whole notes), so that
// triplets, dotted notes and broken rhythm add up without rounding.

#include <cstdint>
#include <climits>
#include <string>

namespace tunes {

struct Rational {
    std::int64_t num = 0;
    std::int64_t den = 1;

    constexpr Rational() = default;
    constexpr Rational(std::int64_t n, std::int64_t d = 1) : num(n), den(d) { Normalize(); }

    constexpr void Normalize() { *this = Make(num, den); }
    constexpr double ToDouble() const { return static_cast<double>(num) / static_cast<double>(den); }
    /// "3/2", "1", "-1/4".
    std::string ToString() const { return den == 1 ? std::to_string(num) : std::to_string(num) + "/" + std::to_string(den); }

    friend constexpr Rational operator+(Rational a, Rational b) { return Make(W(a.num) * b.den + W(b.num) * a.den, W(a.den) * b.den); }
    friend constexpr Rational operator-(Rational a, Rational b) { return Make(W(a.num) * b.den - W(b.num) * a.den, W(a.den) * b.den); }
    friend constexpr Rational operator*(Rational a, Rational b) { return Make(W(a.num) * b.num, W(a.den) * b.den); }
    friend constexpr Rational operator/(Rational a, Rational b) { return Make(W(a.num) * b.den, W(a.den) * b.num); }
    Rational& operator+=(Rational b) { return *this = *this + b; }
    Rational& operator-=(Rational b) { return *this = *this - b; }
    Rational& operator*=(Rational b) { return *this = *this * b; }
    friend constexpr bool operator==(Rational a, Rational b) { return a.num == b.num && a.den == b.den; }
    friend constexpr bool operator<(Rational a, Rational b) { return W(a.num) * b.den < W(b.num) * a.den; }
    friend constexpr bool operator>(Rational a, Rational b) { return b < a; }
    friend constexpr bool operator<=(Rational a, Rational b) { return !(b < a); }
    friend constexpr bool operator>=(Rational a, Rational b) { return !(a < b); }

private:
    // Products are taken in 128 bits and reduced before they are narrowed, so that sums of
    // lengths with unlike denominators cannot overflow on the way.
    __extension__ using Wide = __int128;
    static constexpr Wide W(std::int64_t v) { return v; }
    static constexpr Rational Make(Wide n, Wide d) {
        Rational r;
        if (d == 0) return r;  // a fault upstream: a neutral value rather than a division by zero
        if (d < 0) {
            n = -n;
            d = -d;
        }
        Wide a = n < 0 ? -n : n, b = d;
        while (b != 0) {
            const Wide t = a % b;
            a = b;
            b = t;
        }
        if (a > 1) {
            n /= a;
            d /= a;
        }
        // Beyond 64 bits only for lengths no tune has: kept as the nearest 64-bit fraction.
        while (d > INT64_MAX || n > INT64_MAX || n < -INT64_MAX) {
            n /= 2;
            d /= 2;
            if (d == 0) return r;
        }
        r.num = static_cast<std::int64_t>(n);
        r.den = static_cast<std::int64_t>(d);
        return r;
    }
};

}  // namespace tunes
