/*
 * Turns ABC notation into tunes in two stages: the text becomes written notes and a list of
 * tokens, and a walk over the tokens gives the notes and bars as played. ReadAbcFile hands a
 * file's text to ReadAbc, which gives each tune a TuneReader of its own. The reader needs its
 * header fields, EndHeader, the body lines and Finish in that order, and carries its state from
 * line to line. A fault is thrown as TuneFault and caught in ReadAbc, so it costs that tune alone.
 */
#include "tunes/abc_reader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace tunes {

std::string AbcMessage::ToString() const {
    std::string s = file;
    if (line > 0) s += ":" + std::to_string(line) + ":" + std::to_string(column);
    return s + ": " + text;
}

namespace {

// Letters in the order C D E F G A B: their semitones above C and their place in the circle of
// fifths' order of sharps (F C G D A E B).
constexpr std::array<int, 7> kSemitone{0, 2, 4, 5, 7, 9, 11};
// Read from the front for sharps and from the back for flats: two sharps are F and C, two flats
// are B and E.
constexpr std::array<int, 7> kSharpOrder{3, 0, 4, 1, 5, 2, 6};  // letter indices of F C G D A E B

// Knows upper case only and gives -1 for anything else, '\0' included. A caller that allows lower
// case converts first, and the result has to be tested before it is used as an index.
int LetterIndex(char upper) {
    static const std::string kLetters = "CDEFGAB";
    const auto p = kLetters.find(upper);
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

// The casts to unsigned char are needed because the ctype functions are undefined for negative
// values, which the bytes of non-ASCII text become where char is signed.
std::string Trim(std::string_view s) {
    std::size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return std::string(s.substr(a, b - a));
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

/// A fault that ends the reading of one tune; caught at the tune's level.
struct TuneFault {
    int line, column;
    std::string text;
};

/// "1/8", "3/4": a fraction of two positive numbers.
std::optional<Rational> ParseFraction(const std::string& s) {
    const auto slash = s.find('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 >= s.size()) return std::nullopt;
    const std::string a = s.substr(0, slash), b = s.substr(slash + 1);
    if (!std::all_of(a.begin(), a.end(), ::isdigit) || !std::all_of(b.begin(), b.end(), ::isdigit)) return std::nullopt;
    // Six digits at most keep std::stoi from overflowing. Signs and spaces are no digits, so
    // "-1/8" has already been turned down.
    if (a.size() > 6 || b.size() > 6) return std::nullopt;
    const int n = std::stoi(a), d = std::stoi(b);
    if (n <= 0 || d <= 0) return std::nullopt;
    return Rational(n, d);
}

std::optional<Meter> ParseMeter(const std::string& v) {
    if (v == "C") return Meter{4, 4};
    if (v == "C|") return Meter{2, 2};
    if (Lower(v) == "none") return Meter{0, 0};
    auto f = ParseFraction(v);
    if (!f) return std::nullopt;
    const auto slash = v.find('/');
    // The numbers are taken from the text again because 6/8 and 3/4 are equal as fractions but
    // different as meters; ParseFraction served only to check them.
    return Meter{std::stoi(v.substr(0, slash)), std::stoi(v.substr(slash + 1))};
}

struct KeySignature {
    std::array<int, 7> alter{};  ///< semitones added to each letter C … B
};

/// K: value → key signature; std::nullopt when the tonic or the mode cannot be read. `unknown`
/// collects parts that are read past (clef=…, and the like).
std::optional<KeySignature> ParseKey(const std::string& value, std::vector<std::string>& unknown) {
    KeySignature k;
    std::istringstream in(value);
    std::string word;
    std::vector<std::string> words;
    while (in >> word) words.push_back(word);
    std::size_t w = 0;
    // An empty value and "none" leave all seven letters natural. Accidentals that follow "none"
    // are still read below.
    if (words.empty() || Lower(words[0]) == "none") {
        w = words.empty() ? 0 : 1;
    } else {
        const std::string& t = words[0];
        const int letter = LetterIndex(t[0]);
        if (letter < 0) return std::nullopt;
        // Sharps in the major key on each letter, flats counted as negative: D has 2, F has -1.
        static const std::array<int, 7> kTonicFifths{0, 2, 4, -1, 1, 3, 5};  // C D E F G A B
        int fifths = kTonicFifths[static_cast<std::size_t>(letter)];
        std::size_t i = 1;
        // A sharp on the tonic adds seven fifths and a flat takes seven away: Bb is 5 - 7 = -2,
        // two flats.
        if (i < t.size() && (t[i] == '#' || t[i] == 'b')) fifths += t[i++] == '#' ? 7 : -7;
        std::string mode = Lower(t.substr(i));
        w = 1;
        // The mode may stand apart: "D mix".
        if (mode.empty() && w < words.size() && std::isalpha(static_cast<unsigned char>(words[w][0])) &&
            words[w].find('=') == std::string::npos) {
            // A word that is no mode stays in place for the loop below, which reads accidentals
            // and settings; w moves on only when the word is used.
            static const std::set<std::string> kModeWords = {"maj", "min", "m", "ion", "dor", "phr", "lyd", "mix", "aeo", "loc"};
            const std::string next = Lower(words[w]);
            if (kModeWords.count(next.substr(0, std::min<std::size_t>(3, next.size()))) || next == "m") {
                mode = next;
                ++w;
            }
        }
        // Each mode shifts the major key's count of fifths: Ador is 3 - 2 = 1, so F sharp alone.
        // Only the first three letters are compared, which makes "mix" and "mixolydian" the same.
        static const std::vector<std::pair<std::string, int>> kModes = {
            {"maj", 0}, {"ion", 0}, {"mix", -1}, {"dor", -2}, {"min", -3}, {"aeo", -3}, {"phr", -4}, {"loc", -5}, {"lyd", 1}};
        // A lone m is too short for the three-letter lookup. Bm gives 5 - 3 = 2, so F and C sharp.
        if (mode == "m") {
            fifths -= 3;
        } else if (!mode.empty()) {
            const std::string m3 = mode.substr(0, 3);
            auto it = std::find_if(kModes.begin(), kModes.end(), [&](const auto& p) { return p.first == m3; });
            if (it == kModes.end() || mode.size() < 3) return std::nullopt;
            fifths += it->second;
        }
        // There are only seven letters to alter: C# is 0 + 7 and passes, G# is 1 + 7 = 8 and
        // fails. The limit also keeps s within kSharpOrder.
        if (fifths > 7 || fifths < -7) return std::nullopt;
        for (int s = 0; s < std::abs(fifths); ++s) {
            const int idx = fifths > 0 ? kSharpOrder[static_cast<std::size_t>(s)] : kSharpOrder[static_cast<std::size_t>(6 - s)];
            k.alter[static_cast<std::size_t>(idx)] = fifths > 0 ? 1 : -1;
        }
    }
    // Explicit accidentals (^f _b =c) and assignments (clef=treble).
    for (; w < words.size(); ++w) {
        const std::string& a = words[w];
        // An = at the front is a natural sign, as in =c; one further on marks a setting, as in
        // clef=treble.
        if (a.find('=') != std::string::npos && a[0] != '=') {
            if (Lower(a) != "clef=treble") unknown.push_back(a);
            continue;
        }
        std::size_t i = 0;
        int alter = 0;
        bool natural = false;
        while (i < a.size() && (a[i] == '^' || a[i] == '_' || a[i] == '=')) {
            if (a[i] == '^') ++alter;
            if (a[i] == '_') --alter;
            if (a[i] == '=') natural = true;
            ++i;
        }
        // Exactly one letter must follow at least one sign: "^f" passes, while "f", "^" and "^fg"
        // make the whole key unreadable.
        if (i + 1 != a.size() || i == 0) return std::nullopt;
        const int letter = LetterIndex(static_cast<char>(std::toupper(static_cast<unsigned char>(a[i]))));
        if (letter < 0) return std::nullopt;
        // The sign replaces what the key gave the letter and is not added to it: "D =c" leaves F
        // as the only sharp.
        k.alter[static_cast<std::size_t>(letter)] = natural ? 0 : alter;
    }
    return k;
}

/// Where a note, a bar line or an ending stands in the written order: what the performance walks.
struct Token {
    enum Kind { Note, RepeatStart, RepeatEnd, Ending, DoubleBar } kind = Note;
    int note = -1;            ///< index into Tune::written for Note
    std::set<int> endings;    ///< for Ending
};

// Reads one tune. The tune and the book are held by reference and must outlive the reader. Chord
// name, grace notes, roll, bar line and ending wait in fields until a note takes them, so they may
// stand on an earlier line than the note.
class TuneReader {
public:
    TuneReader(Tune& tune, AbcBook& book) : tune_(tune), book_(book) {}

    /// A header field line ("M:6/8"); false once the K: field ended the header.
    void HeaderField(char field, const std::string& value, int line) {
        switch (field) {
            case 'X': break;
            case 'T':
                // The first title counts; a later T: is passed over without a warning.
                if (tune_.title.empty()) tune_.title = value;
                break;
            case 'C': tune_.composer = value; break;
            case 'R': tune_.rhythm = value; break;
            case 'O': tune_.origin = value; break;
            case 'M': SetMeter(value, line, 3, true); break;
            case 'L': SetUnit(value, line, 3); break;
            case 'Q': SetTempo(value, line, 3); break;
            case 'K': SetKey(value, line, 3); break;
            case 'S': case 'Z': case 'N': case 'H': case 'B': case 'D': case 'F': case 'G': case 'A':
            case 'W': case 'w': break;
            default: Warn(line, 1, std::string("the field ") + field + ": is not read and is ignored");
        }
    }

    void EndHeader() {
        // Left to the end of the header so that M: and L: may come in either order. A bar shorter
        // than 3/4 gets sixteenths: 2/4 is 1/2, so the unit is 1/16, while 6/8 equals 3/4 and gets
        // 1/8. Free meter gets 1/8 too.
        if (!unitSet_) tune_.unitLength = (!tune_.meter.free() && tune_.meter.measure() < Rational(3, 4)) ? Rational(1, 16) : Rational(1, 8);
    }

    void BodyLine(const std::string& text, int line) {
        line_ = line;
        // Only the address is kept, so `text` must stay alive until the line has been read.
        text_ = &text;
        // A field line in the body.
        if (text.size() >= 2 && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':' &&
            !(text.size() > 2 && text[2] == '|')) {
            // The test above lets "A:|" through to the notes: it is the note A before a repeat
            // end, not a field.
            BodyField(text[0], Trim(std::string_view(text).substr(2)), 3);
            return;
        }
        // Each call of Element must move pos_ on or throw, or the loop below would not end.
        pos_ = 0;
        while (pos_ < text.size()) Element();
    }

    /// After the last line: the performance.
    void Finish(int lastLine) {
        // Tuplets and broken rhythm may run over a line end, so only after the last line is it
        // certain that their missing notes will not come.
        if (tuplet_.remaining > 0) throw TuneFault{lastLine, 1, "expected " + std::to_string(tuplet_.remaining) + " more notes to finish the tuplet"};
        if (broken_) throw TuneFault{lastLine, 1, "expected a note after the broken rhythm sign"};
        // Rests are written notes with midi -1, so a tune of rests alone is turned down as well.
        if (std::none_of(tune_.written.begin(), tune_.written.end(), [](const WrittenNote& n) { return n.midi >= 0; }))
            throw TuneFault{tune_.line, 1, "expected notes: the tune has none"};
        // Passing true says that no bar follows, so a tune of one short bar stays bar 1 and is not
        // taken for a pick-up.
        CloseBar(true);
        Perform();
    }

private:
    struct Tuplet {
        int remaining = 0;
        Rational factor{1};
    };

    [[noreturn]] void Fail(std::size_t column, const std::string& what) const {
        throw TuneFault{line_, static_cast<int>(column) + 1, what};
    }
    void Warn(int line, int column, const std::string& text) { book_.warnings.push_back({tune_.file, line, column, text}); }

    // Gives '\0' past the end of the line, so looking ahead needs no bounds test. ReadAbc turns
    // down text that holds a NUL, which leaves '\0' with this one meaning.
    char Peek(std::size_t ahead = 0) const { return pos_ + ahead < text_->size() ? (*text_)[pos_ + ahead] : '\0'; }

    void SetMeter(const std::string& v, int line, int column, bool header) {
        auto m = ParseMeter(Trim(v));
        if (!m) throw TuneFault{line, column, "expected a meter such as 4/4, 6/8, 3/4, C or C|, found \"" + v + "\""};
        tune_.meter = *m;
        (void)header;
    }
    void SetUnit(const std::string& v, int line, int column) {
        auto f = ParseFraction(Trim(v));
        // d & (d - 1) clears the lowest set bit and so is 0 only for powers of two: 8 & 7 is 0, 12
        // & 11 is 8.
        if (!f || f->num > 16 || f->den > 256 || (f->den & (f->den - 1)) != 0)
            throw TuneFault{line, column, "expected a unit note length such as 1/8, found \"" + v + "\""};
        tune_.unitLength = *f;
        // Keeps EndHeader from putting its default over this length.
        unitSet_ = true;
    }
    void SetTempo(const std::string& raw, int line, int column) {
        // Quoted text ("Lively") may stand before or after the beat.
        std::string v;
        bool inQuote = false;
        // Drops the quotes and all between them, so "Lively" 1/4=120 leaves 1/4=120.
        for (char c : raw) {
            if (c == '"') inQuote = !inQuote;
            else if (!inQuote) v += c;
        }
        v = Trim(v);
        if (v.empty()) return;  // text only
        const auto eq = v.find('=');
        std::optional<Rational> beat;
        std::string bpm;
        if (eq == std::string::npos) {
            beat = tune_.unitLength;  // Q:120 counts unit notes
            bpm = v;
        } else {
            beat = ParseFraction(Trim(v.substr(0, eq)));
            bpm = Trim(v.substr(eq + 1));
        }
        // The digits are tested before std::stoi runs, as it throws on text that is no number;
        // four digits at most keep it in range.
        if (!beat || bpm.empty() || bpm.size() > 4 || !std::all_of(bpm.begin(), bpm.end(), ::isdigit) || std::stoi(bpm) <= 0)
            throw TuneFault{line, column, "expected a tempo such as 1/4=120, found \"" + raw + "\""};
        tune_.tempoBeat = *beat;
        tune_.tempoBpm = std::stoi(bpm);
    }
    void SetKey(const std::string& v, int line, int column) {
        std::vector<std::string> unknown;
        auto k = ParseKey(v, unknown);
        if (!k) throw TuneFault{line, column, "expected a key such as D, G, Amix, Ador, Edor or Bm, found \"" + v + "\""};
        // Notes read from here on use this signature. Those already written keep the pitch they
        // were given.
        key_ = *k;
        if (tune_.written.empty()) tune_.keyAlter = k->alter;  // the signature the tune starts in
        tune_.key = Trim(v);
        for (auto& u : unknown) Warn(line, column, "the key's setting " + u + " is ignored");
    }

    void BodyField(char field, const std::string& value, std::size_t column) {
        switch (field) {
            case 'K': SetKey(value, line_, static_cast<int>(column)); break;
            case 'M': SetMeter(value, line_, static_cast<int>(column), false); break;
            case 'L': SetUnit(value, line_, static_cast<int>(column)); break;
            case 'Q': SetTempo(value, line_, static_cast<int>(column)); break;
            case 'T': case 'P': case 'N': case 'W': case 'w': case 'R': break;  // labels and lyrics
            default: Warn(line_, static_cast<int>(column), std::string("the field ") + field + ": is not read and is ignored");
        }
    }

    // Reads one element at pos_ and moves past it. The order of the tests matters for [, which can
    // open a bar line, an ending, an inline field or a chord of notes: "[|", "[1" and "[K:" are
    // tried before a bare [ is read as a chord.
    void Element() {
        const char c = Peek();
        const std::size_t at = pos_;
        if (c == ' ' || c == '\t' || c == '`' || c == 'y' || c == '\\') {
            ++pos_;
        } else if (c == '%') {
            pos_ = text_->size();
        } else if (c == '"') {
            const auto end = text_->find('"', pos_ + 1);
            if (end == std::string::npos) Fail(at, "expected a closing \" after the chord name");
            // The name waits for the next note or rest; another name before that replaces it.
            chord_ = text_->substr(pos_ + 1, end - pos_ - 1);
            pos_ = end + 1;
        } else if (c == '!' || c == '+') {
            const auto end = text_->find(c, pos_ + 1);
            if (end == std::string::npos) Fail(at, std::string("expected a closing ") + c + " after the decoration");
            Decoration(text_->substr(pos_ + 1, end - pos_ - 1), at);
            pos_ = end + 1;
        } else if (c == '~') {
            roll_ = true;
            ++pos_;
        } else if (std::string_view(".HLMOPSTuv").find(c) != std::string_view::npos) {
            ++pos_;  // staccato, fermata, accent, mordents, segno, coda, trill, bowing: read, not played
        } else if (c == '{') {
            Graces();
        } else if (c == '(') {
            if (std::isdigit(static_cast<unsigned char>(Peek(1)))) Tuplet_();
            else ++pos_;  // a slur: not played
        } else if (c == ')') {
            ++pos_;
        } else if (c == '-') {
            // A rest has no pitch to hold and cannot start a tie. The flag is used twice: Pitch
            // lets the next note keep the accidental, and Perform joins the two into one played
            // note.
            if (lastNote_ < 0 || tune_.written[static_cast<std::size_t>(lastNote_)].midi < 0) Fail(at, "expected a note before the tie -");
            tune_.written[static_cast<std::size_t>(lastNote_)].tiedToNext = true;
            ++pos_;
        } else if (c == '>' || c == '<') {
            Broken();
        } else if (c == '|' || c == ':' || (c == '[' && Peek(1) == '|')) {
            BarLine();
        } else if (c == '[' && std::isdigit(static_cast<unsigned char>(Peek(1)))) {
            ++pos_;
            Ending(at);
        } else if (c == '[' && std::isalpha(static_cast<unsigned char>(Peek(1))) && Peek(2) == ':') {
            const auto end = text_->find(']', pos_);
            if (end == std::string::npos) Fail(at, "expected ] to close the inline field");
            // The letter and the colon have been seen, so the ] stands at pos_ + 3 or later and
            // the length cannot fall below zero.
            BodyField(Peek(1), Trim(std::string_view(*text_).substr(pos_ + 3, end - pos_ - 3)), at + 3);
            pos_ = end + 1;
        } else if (c == '[') {
            ChordOfNotes();
        } else if (c == ']') {
            Fail(at, "expected a note, a rest or a bar line, found ] without its [");
        } else if (std::string_view("^_=ABCDEFGabcdefg").find(c) != std::string_view::npos) {
            Note(false);
        } else if (c == 'z' || c == 'x') {
            ++pos_;
            AddRest(Length(), at);
        } else if (c == 'Z' || c == 'X') {
            ++pos_;
            int bars = 1;
            if (std::isdigit(static_cast<unsigned char>(Peek()))) bars = Number();
            if (tune_.meter.free()) Fail(at, "expected a meter for the whole-bar rest Z");
            // Z3 becomes three rests of one measure with plain bar lines between them, so each
            // gets its own bar number. The last bar stays open for the next bar line in the text
            // to close.
            for (int i = 0; i < bars; ++i) {
                if (i > 0) {
                    CloseBar(false);
                    pendingBar_ = BarKind::Single;
                }
                AddRest(tune_.meter.measure(), at);
            }
        } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '/') {
            Fail(at, std::string("expected a note before the length ") + c);
        } else {
            Fail(at, std::string("expected a note, a rest, a bar line or a decoration, found '") + c + "'");
        }
    }

    void Decoration(const std::string& name, std::size_t at) {
        static const std::set<std::string> kKnown = {
            "roll", "trill", "fermata", "accent", ">", "emphasis", "staccato", "tenuto", "mordent", "lowermordent",
            "uppermordent", "pralltriller", "turn", "upbow", "downbow", "breath", "segno", "coda", "fine", "slide",
            "p", "pp", "mp", "mf", "f", "ff", "crescendo(", "crescendo)", "diminuendo(", "diminuendo)", "<(", "<)", ">(", ">)"};
        if (name == "roll") roll_ = true;
        else if (!kKnown.count(name)) Warn(line_, static_cast<int>(at) + 1, "the decoration !" + name + "! is not known and is ignored");
    }

    // Gives 0 when no digit stands at pos_, so callers look for a digit first. The limit of four
    // digits keeps n far from overflow.
    int Number() {
        int n = 0, digits = 0;
        while (std::isdigit(static_cast<unsigned char>(Peek()))) {
            if (++digits > 4) Fail(pos_, "expected a number of at most four digits");
            n = n * 10 + (Peek() - '0');
            ++pos_;
        }
        return n;
    }

    /// The length after a note or rest, times the unit length: 2, 3/2, /, //, /4.
    Rational Length() {
        // m is a factor of the unit length: "3/2" gives 3 / 2, and "//" halves twice to 1/4. With
        // a unit of 1/8, "3/2" comes out as 3/16.
        Rational m{1};
        if (std::isdigit(static_cast<unsigned char>(Peek()))) {
            const std::size_t at = pos_;
            const int n = Number();
            if (n == 0) Fail(at, "expected a length above 0");
            m = Rational(n);
        }
        while (Peek() == '/') {
            ++pos_;
            if (std::isdigit(static_cast<unsigned char>(Peek()))) {
                const std::size_t at = pos_;
                const int d = Number();
                if (d == 0 || (d & (d - 1)) != 0) Fail(at, "expected a divisor that is a power of two (2, 4, 8 …)");
                m = m / Rational(d);
            } else {
                m = m / Rational(2);
            }
            // Tested after each slash, so a long row of them is stopped early: from 1, the ninth
            // halving gives 1/512 and fails.
            if (m.den > 256) Fail(pos_, "expected a length of at least 1/256 of the unit note");
        }
        return tune_.unitLength * m;
    }

    /// A pitch: accidentals, letter, octave marks. Returns midi and whether an accidental was written.
    std::pair<int, bool> Pitch(bool grace) {
        const std::size_t at = pos_;
        int alter = 0;
        bool accidental = false, natural = false;
        while (Peek() == '^' || Peek() == '_' || Peek() == '=') {
            if (Peek() == '^') ++alter;
            if (Peek() == '_') --alter;
            if (Peek() == '=') natural = true;
            accidental = true;
            ++pos_;
        }
        if (alter > 2 || alter < -2 || (natural && alter != 0)) Fail(at, "expected ^, ^^, _, __ or = before the note");
        const char letter = Peek();
        const int li = LetterIndex(static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
        if (li < 0 || !std::isalpha(static_cast<unsigned char>(letter))) Fail(pos_, "expected a note letter A-G or a-g after the accidental");
        ++pos_;
        int octave = std::islower(static_cast<unsigned char>(letter)) ? 5 : 4;
        while (Peek() == '\'' || Peek() == ',') {
            octave += Peek() == '\'' ? 1 : -1;
            ++pos_;
        }
        // Upper case is octave 4 and lower case octave 5: C is 12 * 5 + 0 = 60, c is 72, and "A,"
        // is 12 * 4 + 9 = 57.
        const int natMidi = 12 * (octave + 1) + kSemitone[static_cast<std::size_t>(li)];
        // Tested before the accidental is added. A written one moves the pitch by two semitones at
        // most, so the result lies between 10 and 122, inside MIDI's 0 to 127.
        if (natMidi < 12 || natMidi > 120) Fail(at, "expected a pitch within the MIDI range");
        int midi;
        if (accidental) {
            midi = natMidi + alter;
            // Stored by letter without the octave, so ^f also raises a later F in the bar. A
            // natural stores 0, which overrides the key's sharp or flat until the bar ends.
            if (!grace) barAlter_[li] = alter;
        } else if (!grace && lastNote_ >= 0 && tune_.written[static_cast<std::size_t>(lastNote_)].tiedToNext &&
                   lastNatural_ == natMidi) {
            // In "^F-|F" the bar line has cleared the sharp, yet the second F must sound like the
            // first. The natural pitches are compared to be sure of the same letter in the same
            // octave: in "^F-|G" the G takes its pitch from the key.
            midi = tune_.written[static_cast<std::size_t>(lastNote_)].midi;  // a tied note keeps its pitch across the bar
        } else if (auto it = barAlter_.find(li); it != barAlter_.end()) {
            midi = natMidi + it->second;
        } else {
            midi = natMidi + key_.alter[static_cast<std::size_t>(li)];
        }
        if (!grace) lastNatural_ = natMidi;
        return {midi, accidental};
    }

    void Note(bool inChord) {
        const std::size_t at = pos_;
        auto [midi, accidental] = Pitch(false);
        Rational length = Length();
        if (inChord) {
            // Left here for ChordOfNotes to pick up; the note does not enter the tune by itself.
            chordNote_ = {midi, accidental, length, at};
            return;
        }
        AddNote(midi, accidental, length, at);
    }

    void AddNote(int midi, bool accidental, Rational length, std::size_t at) {
        WrittenNote n;
        n.midi = midi;
        n.explicitAccidental = accidental;
        n.roll = roll_;
        n.chord = chord_;
        n.graces = graces_;
        // These marks belong to one note and are cleared once it has them, or the notes after it
        // would carry them too.
        roll_ = false;
        chord_.clear();
        graces_.clear();
        Place(n, length, at);
    }

    void AddRest(Rational length, std::size_t at) {
        WrittenNote n;
        n.midi = -1;
        n.chord = chord_;
        chord_.clear();
        // A rest takes the chord name only. Roll and graces are dropped so that they do not pass
        // on to the note after it.
        roll_ = false;
        graces_.clear();
        Place(n, length, at);
    }

    /// Length after tuplets and broken rhythm; position in the bar; the token.
    void Place(WrittenNote& n, Rational length, std::size_t at) {
        // Rests come through here too, so they count towards a tuplet and can be the second half
        // of a broken pair.
        if (tuplet_.remaining > 0) {
            length *= tuplet_.factor;
            --tuplet_.remaining;
        }
        if (broken_) {
            length *= brokenNext_;
            broken_ = false;
        }
        n.length = length;
        if (tuneLength_ += length; tuneLength_ > Rational(10000)) Fail(at, "expected a shorter tune (at most 10000 whole notes)");
        n.bar = bar_;
        // The bar's length before this note is where the note starts, so this has to come before
        // the addition below.
        n.barPosition = barLength_;
        n.barBefore = pendingBar_;
        n.ending = pendingEnding_;
        n.line = line_;
        n.column = static_cast<int>(at) + 1;
        // Cleared so that only the first note after a bar line or an ending carries the mark.
        pendingBar_ = BarKind::None;
        pendingEnding_ = 0;
        barLength_ += length;
        tune_.written.push_back(n);
        lastNote_ = static_cast<int>(tune_.written.size()) - 1;
        // The token holds an index, not a copy, because Broken may still change the note's length.
        tokens_.push_back({Token::Note, lastNote_, {}});
        notesInBar_ = true;
    }

    void Broken() {
        const std::size_t at = pos_;
        const char c = Peek();
        int count = 0;
        while (Peek() == c) {
            ++count;
            ++pos_;
        }
        if (count > 3) Fail(at, "expected at most three broken rhythm signs");
        // There is room for one waiting factor, so a pair has to be complete before the next sign.
        if (lastNote_ < 0 || broken_) Fail(at, std::string("expected a note before the broken rhythm sign ") + c);
        // One sign gives 1/2 and 3/2, two give 1/4 and 7/4, three give 1/8 and 15/8. Each pair
        // adds up to 2, so two equal notes keep their total: in "a>b" with eighths, a becomes 3/16
        // and b 1/16.
        const Rational small(1, 1 << count);
        const Rational large = Rational(2) - small;
        WrittenNote& prev = tune_.written[static_cast<std::size_t>(lastNote_)];
        const Rational before = prev.length;
        prev.length *= c == '>' ? large : small;
        // The note's old length is already in the bar, so only the difference is added; otherwise
        // the notes after it would get wrong positions.
        barLength_ += prev.length - before;
        brokenNext_ = c == '>' ? small : large;
        broken_ = true;
    }

    void Tuplet_() {
        const std::size_t at = pos_;
        ++pos_;
        const int p = Number();
        if (p < 2 || p > 9) Fail(at, "expected a tuplet of 2 to 9 notes, such as (3");
        // In (p:q:r the next r notes are played at q/p of their length. Parts may be left out:
        // "(3::2" keeps the default q and sets r to 2.
        int q = 0, r = p;
        if (Peek() == ':') {
            ++pos_;
            if (std::isdigit(static_cast<unsigned char>(Peek()))) q = Number();
            if (Peek() == ':') {
                ++pos_;
                if (std::isdigit(static_cast<unsigned char>(Peek()))) r = Number();
            }
        }
        if (q == 0) {
            const int n = tune_.meter.compound() ? 3 : 2;
            // A 0 in the table leaves q to the meter. (3 gives 2, so an eighth lasts 1/8 * 2/3 =
            // 1/12; (5 gives 3 in 6/8 and 2 in 4/4.
            static const int kQ[10] = {0, 0, 3, 2, 3, 0, 2, 0, 3, 0};
            q = kQ[p] ? kQ[p] : n;
        }
        if (r < 1) Fail(at, "expected at least one note in the tuplet");
        tuplet_ = {r, Rational(q, p)};
    }

    void Graces() {
        const std::size_t at = pos_;
        ++pos_;
        if (Peek() == '/') ++pos_;  // acciaccatura: played the same
        std::vector<int> g;
        while (Peek() != '}') {
            const char c = Peek();
            // Peek gives '\0' at the end of the line, so the group has to close on the line it
            // began on.
            if (c == '\0') Fail(at, "expected } to close the grace notes");
            if (c == ' ') {
                ++pos_;
                continue;
            }
            if (std::string_view("^_=ABCDEFGabcdefg").find(c) == std::string_view::npos)
                Fail(pos_, std::string("expected a grace note, found '") + c + "'");
            g.push_back(Pitch(true).first);
            // The call is needed to move pos_ past the length, or the loop would fail at its first
            // digit.
            Length();  // written lengths of grace notes do not change how they are played
        }
        ++pos_;
        graces_ = g;
    }

    void ChordOfNotes() {
        const std::size_t at = pos_;
        ++pos_;
        chordNote_ = {};
        bool first = true;
        ChordNote firstNote;
        while (Peek() != ']') {
            const char c = Peek();
            if (c == '\0') Fail(at, "expected ] to close the chord of notes");
            if (std::string_view("^_=ABCDEFGabcdefg").find(c) == std::string_view::npos)
                Fail(pos_, std::string("expected a note in the chord, found '") + c + "'");
            // Every note goes through Pitch, so an accidental on any of them holds for the rest of
            // the bar, though only the first enters the tune.
            Note(true);
            if (first) firstNote = chordNote_;
            first = false;
        }
        ++pos_;
        if (first) Fail(at, "expected notes between [ and ]");
        Warn(line_, static_cast<int>(at) + 1, "a chord of notes is played as its first note");
        // Length has multiplied by the unit, and so has the first note's own length; dividing here
        // keeps the unit from counting twice. "[CEG]2" with a unit of 1/8 gives 1/8 * 2 = 1/4.
        const Rational after = Length() / tune_.unitLength;
        AddNote(firstNote.midi, firstNote.accidental, firstNote.length * after, at);
    }

    /// Bar line kinds: | || |] [| |: :| :: :|: and the endings that may follow (|1, :|2).
    void BarLine() {
        const std::size_t at = pos_;
        std::string s;
        // A [ belongs to the bar line only when | follows, so in "|[1" it is left for Element to
        // read as an ending.
        while (Peek() == '|' || Peek() == ':' || Peek() == ']' || (Peek() == '[' && Peek(1) == '|')) {
            if (Peek() == ']' && s.empty()) break;
            s += Peek();
            ++pos_;
        }
        // A colon before the first | ends a repeat and one after the last | starts one, so ":|:"
        // does both. "::" has no | and is tested on its own.
        const bool end = s.find(':') != std::string::npos && s.find(':') < s.find('|');
        const bool start = s.find(':') != std::string::npos && s.rfind(':') > s.rfind('|');
        const bool both = s.find("::") != std::string::npos && s.find('|') == std::string::npos;
        if (s.find('|') == std::string::npos && !both) Fail(at, "expected a bar line |, :| or :: after the colon");
        const bool thick = s == "||" || s == "|]" || s == "[|" || s == "[||" || s == "||]";
        BarKind kind = BarKind::Single;
        if (both || (end && start)) kind = BarKind::RepeatBoth;
        else if (end) kind = BarKind::RepeatEnd;
        else if (start) kind = BarKind::RepeatStart;
        else if (thick) kind = BarKind::Double;
        CloseBar(false);
        // The end goes in before the start, because Perform must jump back to the old section
        // before the new start replaces it.
        if (kind == BarKind::RepeatEnd || kind == BarKind::RepeatBoth) tokens_.push_back({Token::RepeatEnd, -1, {}});
        if (kind == BarKind::RepeatStart || kind == BarKind::RepeatBoth) tokens_.push_back({Token::RepeatStart, -1, {}});
        if (kind == BarKind::Double) tokens_.push_back({Token::DoubleBar, -1, {}});
        // Bar lines in a row ("| |:" across a line end) make one.
        if (pendingBar_ == BarKind::RepeatEnd && kind == BarKind::RepeatStart) kind = BarKind::RepeatBoth;
        // A plain bar line does not replace a stronger one that still waits for its note, so ":|
        // |" stays a repeat end.
        if (pendingBar_ == BarKind::None || kind != BarKind::Single) pendingBar_ = kind;
        if (std::isdigit(static_cast<unsigned char>(Peek()))) Ending(pos_);
    }

    /// After [ or a bar line: 1, 2, 1,3 or 1-2.
    void Ending(std::size_t at) {
        std::set<int> set;
        for (;;) {
            if (!std::isdigit(static_cast<unsigned char>(Peek()))) Fail(pos_, "expected the number of the ending");
            const int a = Number();
            int b = a;
            if (Peek() == '-') {
                ++pos_;
                if (!std::isdigit(static_cast<unsigned char>(Peek()))) Fail(pos_, "expected the last number of the endings");
                b = Number();
            }
            if (a < 1 || b < a || b > 9) Fail(at, "expected endings numbered 1 to 9");
            // "1-2" gives {1, 2} and "1,3" gives {1, 3}; a number named twice is kept once.
            for (int i = a; i <= b; ++i) set.insert(i);
            if (Peek() != ',') break;
            ++pos_;
        }
        tokens_.push_back({Token::Ending, -1, set});
        // The note shows the lowest number only, while the token keeps the whole set for Perform.
        pendingEnding_ = *set.begin();
    }

    /// Ends the bar at a bar line: numbers it, forgets its accidentals.
    void CloseBar(bool atEnd) {
        barAlter_.clear();
        // Bar lines with no note between them close one bar, so a | that opens a line uses up no
        // number.
        if (!notesInBar_) return;
        // Looked at once, when the first bar closes and all notes written so far are in it. bar_
        // stays 1 after a pick-up, so without pickupChecked_ a short bar 1 would send every note
        // back to bar 0.
        if (bar_ == 1 && !pickupChecked_) {
            pickupChecked_ = true;
            const Rational measure = tune_.meter.measure();
            if (!tune_.meter.free() && barLength_ < measure && !atEnd) {
                // A pick-up: bar 0, its notes placed at the end of a full bar.
                for (auto& n : tune_.written) {
                    n.bar = 0;
                    // A pick-up of 1/4 in 4/4 moves by 1 - 1/4, so its note stands at 3/4, on the
                    // fourth beat.
                    n.barPosition = n.barPosition + (measure - barLength_);
                }
                barLength_ = Rational(0);
                notesInBar_ = false;
                return;
            }
        }
        ++bar_;
        barLength_ = Rational(0);
        notesInBar_ = false;
    }

    /// Walks the tokens as a player does: repeats once, endings by pass, ties joined.
    void Perform() {
        std::size_t start = 0;
        int pass = 1;
        bool skipping = false;
        Rational t{0};
        int lastBar = -1;
        // Opens a new played bar even if the bar number stays the same, as when a section of one
        // bar is repeated.
        bool jumped = true;
        std::ptrdiff_t held = -1;  // index of the played note a tie extends
        // A bar's end is not known when it opens, so it is filled in when the next bar opens, or
        // after the loop for the last one.
        auto openBar = [&](int bar) {
            if (!tune_.playedBars.empty()) tune_.playedBars.back().end = t;
            tune_.playedBars.push_back({bar, t, t});
        };
        std::size_t guard = 0;
        for (std::size_t i = 0; i < tokens_.size(); ++i) {
            if (++guard > tokens_.size() * 4 + 16) break;  // each repeat is taken once; never loops
            const Token& tok = tokens_[i];
            switch (tok.kind) {
                case Token::RepeatStart:
                    start = i + 1;
                    pass = 1;
                    skipping = false;
                    break;
                case Token::Ending: skipping = tok.endings.count(pass) == 0; break;
                // In the first pass, with nothing skipped, a double bar changes nothing: in
                // "A||B:|" the repeat goes back to A.
                case Token::DoubleBar:
                    if (skipping) skipping = false;
                    else if (pass > 1) {  // the end of the second ending: a new section begins
                        pass = 1;
                        start = i + 1;
                    }
                    break;
                case Token::RepeatEnd:
                    if (skipping) {
                        // This repeat end closes an ending that was passed over; a jump here would
                        // play the section once more.
                        skipping = false;
                    } else if (pass == 1) {
                        pass = 2;
                        // With `start` at 0 the subtraction wraps, which is well defined for
                        // std::size_t, and the ++ brings i back to 0.
                        i = start - 1;  // the loop's ++ lands on `start`
                        jumped = true;
                        // A tie before the repeat end is not carried back to the first note of the
                        // section.
                        held = -1;
                    } else {
                        pass = 1;
                        start = i + 1;
                    }
                    break;
                case Token::Note: {
                    // Skipped notes leave the time, the bar and `held` alone, so a tie before the
                    // first ending can still join the first note of the second.
                    if (skipping) break;
                    const WrittenNote& w = tune_.written[static_cast<std::size_t>(tok.note)];
                    if (w.bar != lastBar || jumped) {
                        openBar(w.bar);
                        lastBar = w.bar;
                        jumped = false;
                    }
                    // The pointer would be lost when `played` grows, so it is used below only in
                    // the branch that adds no note.
                    PlayedNote* tied = held >= 0 ? &tune_.played[static_cast<std::size_t>(held)] : nullptr;
                    const bool merged = w.midi >= 0 && tied && tied->midi == w.midi;
                    if (merged) {
                        // The joined note is not struck again, so its graces and roll are not
                        // played. `held` stays on the first note, which makes A-A-A one note.
                        tied->length += w.length;
                    } else if (w.midi >= 0) {
                        // Each grace takes a quarter of the unit length from its main note. With a
                        // unit of 1/8, two graces last 1/32 each, and a main note of 1/4 starts
                        // 1/16 later and lasts 3/16. Graces that would leave nothing of the main
                        // note are dropped.
                        Rational graceTotal = tune_.unitLength * Rational(static_cast<std::int64_t>(w.graces.size()), 4);
                        Rational s = t;
                        if (!w.graces.empty() && graceTotal < w.length) {
                            for (int g : w.graces) {
                                tune_.played.push_back({g, s, tune_.unitLength / Rational(4), w.bar, tok.note, true, false});
                                s += tune_.unitLength / Rational(4);
                            }
                        } else {
                            graceTotal = Rational(0);
                        }
                        tune_.played.push_back({w.midi, s, w.length - graceTotal, w.bar, tok.note, false, w.roll});
                    }
                    if (w.midi >= 0 && w.tiedToNext) {
                        if (!merged) held = static_cast<std::ptrdiff_t>(tune_.played.size()) - 1;
                    } else {
                        held = -1;
                    }
                    // The written length counts in all cases, since graces are taken out of the
                    // note and not put before it.
                    t += w.length;
                    break;
                }
            }
        }
        if (!tune_.playedBars.empty()) tune_.playedBars.back().end = t;
        tune_.playedLength = t;
    }

    struct ChordNote {
        int midi = -1;
        bool accidental = false;
        Rational length;
        std::size_t at = 0;
    };

    Tune& tune_;
    AbcBook& book_;
    KeySignature key_;
    bool unitSet_ = false;
    const std::string* text_ = nullptr;
    std::size_t pos_ = 0;
    int line_ = 0;

    // Letter index to semitones for the accidentals written in the current bar.
    std::map<int, int> barAlter_;
    std::string chord_;
    bool roll_ = false;
    std::vector<int> graces_;
    Tuplet tuplet_;
    bool broken_ = false;
    Rational brokenNext_{1};
    int lastNote_ = -1;
    // Pitch of the last note without its accidental, for telling whether a tied note is the same
    // letter and octave.
    int lastNatural_ = -1;
    ChordNote chordNote_;

    // The number the next note gets. 0 is given afterwards, by CloseBar, to a pick-up.
    int bar_ = 1;
    Rational barLength_{0};
    Rational tuneLength_{0};
    bool notesInBar_ = false;
    bool pickupChecked_ = false;
    BarKind pendingBar_ = BarKind::None;
    int pendingEnding_ = 0;
    std::vector<Token> tokens_;
};

/// Where the text stops being UTF-8 (or holds a NUL): the line and column of the first bad
/// byte, or {0, 0}.
std::pair<int, int> FirstNonText(std::string_view text) {
    int line = 1, column = 1;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte tells the length: 0xC3 >> 5 is 6, so two bytes. A continuation byte in
        // this place gets 0 and counts as bad.
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (c == 0 || len == 0 || i + len > text.size()) return {line, column};
        for (std::size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) return {line, column};
        if (c == '\n') {
            ++line;
            column = 1;
        } else {
            // One column for each character: a two-byte é moves i by 2 and the column by 1.
            ++column;
        }
        i += len;
    }
    return {0, 0};
}

// The letter must stand in the first column, so an X: after a space does not start a tune.
bool IsField(const std::string& line, char field) { return line.size() >= 2 && line[0] == field && line[1] == ':'; }

}  // namespace

AbcBook ReadAbc(std::string_view text, const std::string& file) {
    AbcBook book;
    if (auto [l, c] = FirstNonText(text); l > 0) {
        book.errors.push_back({file, l, c, "expected ABC text, found bytes that are not text (is this an ABC file?)"});
        return book;
    }
    if (Trim(text).empty()) {
        book.errors.push_back({file, 1, 1, "expected a tune starting with X:, but the file is empty"});
        return book;
    }
    std::vector<std::string> lines;
    {
        std::string cur;
        for (char ch : text) {
            if (ch == '\n') {
                if (!cur.empty() && cur.back() == '\r') cur.pop_back();
                // Blank lines are kept, because they end tunes and because index + 1 has to be the
                // line number.
                lines.push_back(cur);
                cur.clear();
            } else {
                cur += ch;
            }
        }
        if (!cur.empty()) lines.push_back(cur);
    }
    bool anyTune = false;
    std::size_t i = 0;
    while (i < lines.size()) {
        if (!IsField(lines[i], 'X')) {
            if (Trim(lines[i]).rfind("%%", 0) == 0)
                book.warnings.push_back({file, static_cast<int>(i) + 1, 1, "the directive " + Trim(lines[i]) + " is ignored"});
            ++i;
            continue;
        }
        anyTune = true;
        Tune tune;
        tune.file = file;
        tune.line = static_cast<int>(i) + 1;
        const std::string number = Trim(std::string_view(lines[i]).substr(2));
        // Six digits at most fit an int. Anything else becomes 0, and the test inside the try
        // block tells it from a written X:0, so that it is reported like the tune's other faults.
        tune.number = (!number.empty() && number.size() < 7 && std::all_of(number.begin(), number.end(), ::isdigit)) ? std::stoi(number) : 0;
        AbcBook scratch;  // this tune's warnings, kept only if it reads
        TuneReader reader(tune, scratch);
        std::size_t j = i + 1;
        bool ok = true;
        try {
            bool header = true;
            if (tune.number == 0 && number != "0")
                throw TuneFault{tune.line, 3, "expected the tune's reference number after X:, found \"" + number + "\""};
            for (; j < lines.size(); ++j) {
                const std::string& ln = lines[j];
                const std::string trimmed = Trim(ln);
                if (trimmed.empty()) break;  // a blank line ends the tune
                if (IsField(ln, 'X')) break;
                if (trimmed[0] == '%') {
                    if (trimmed.rfind("%%", 0) == 0)
                        scratch.warnings.push_back({file, static_cast<int>(j) + 1, 1, "the directive " + trimmed + " is ignored"});
                    continue;
                }
                if (header) {
                    if (ln.size() < 2 || ln[1] != ':' || !std::isalpha(static_cast<unsigned char>(ln[0])))
                        throw TuneFault{static_cast<int>(j) + 1, 1, "expected a header field such as T:, M:, L: or K: before the notes"};
                    std::string value = Trim(std::string_view(ln).substr(2));
                    // In a title a % is kept as text; in the other header fields it begins a
                    // comment.
                    if (auto pct = value.find('%'); pct != std::string::npos && ln[0] != 'T') value = Trim(value.substr(0, pct));
                    reader.HeaderField(ln[0], value, static_cast<int>(j) + 1);
                    if (ln[0] == 'K') {
                        header = false;
                        reader.EndHeader();
                    }
                } else {
                    reader.BodyLine(ln, static_cast<int>(j) + 1);
                }
            }
            // j is one past the last line read, so counted from 1 it is the number of that line.
            if (header) throw TuneFault{static_cast<int>(j), 1, "expected a K: field to end the tune's header"};
            reader.Finish(static_cast<int>(j));
        } catch (const TuneFault& f) {
            book.errors.push_back({file, f.line, f.column, f.text});
            ok = false;
        }
        // Skip to the end of this tune.
        while (j < lines.size() && !IsField(lines[j], 'X') && !Trim(lines[j]).empty()) ++j;
        if (ok) {
            // The reader still refers to `tune` but is not used after the move.
            book.tunes.push_back(std::move(tune));
            book.warnings.insert(book.warnings.end(), scratch.warnings.begin(), scratch.warnings.end());
        } else {
            book.warnings.insert(book.warnings.end(), scratch.warnings.begin(), scratch.warnings.end());
        }
        // j is above i and stands at a blank line, the next X: or the end, so the outer loop moves
        // on after a fault too.
        i = j;
    }
    if (!anyTune) book.errors.push_back({file, 1, 1, "expected a tune starting with X:, but the file has none"});
    return book;
}

AbcBook ReadAbcFile(const std::string& path) {
    AbcBook book;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        book.errors.push_back({path, 0, 0, "expected an ABC file, but this is no file that can be read"});
        return book;
    }
    // On failure file_size returns the largest value and sets ec, so a size that cannot be read is
    // refused. The test comes before the reading to keep an oversized file out of memory.
    if (std::filesystem::file_size(path, ec) > kMaxAbcFileBytes || ec) {
        book.errors.push_back({path, 0, 0, "expected an ABC file of at most " + std::to_string(kMaxAbcFileBytes >> 20) + " MB"});
        return book;
    }
    // Opened as binary so that FirstNonText sees the bytes as stored; ReadAbc removes the carriage
    // returns itself.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        book.errors.push_back({path, 0, 0, "the file cannot be opened"});
        return book;
    }
    std::ostringstream s;
    s << in.rdbuf();
    const std::string text = s.str();
    return ReadAbc(text, path);
}

}  // namespace tunes
