/*
 * Turns catalogue JSON text into records and records back into text. Reading parses the whole text
 * first; then one Reader walks the tree, with a function per record type naming the members to
 * fetch. A fault is stored in the Reader and reported as false, which passes up through the nested
 * lists to ReadDocument, where the records are dropped and the error is returned. Faults in
 * optional members only add warnings, and the walk goes on. Writing builds ordered_json values,
 * which keep the order of insertion, so the order of the assignments is the order in the document.
 */
#include "catalogue/catalogue_reader.h"

#include <cmath>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Names the found value for a fault, such as "number 74" or "string \"abc\"". Containers give just
// their type, as their content could be long. Longer values are cut to 37 bytes plus "...", 40 in
// all.
std::string Describe(const json& value) {
    std::string type = value.type_name();
    if (value.is_object() || value.is_array() || value.is_null()) return type;
    std::string shown = value.dump(-1, ' ', false, json::error_handler_t::replace);
    if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
    return type + " " + shown;
}

// Walks a parsed document; the first fault stops the walk and is kept.
class Reader {
public:
    explicit Reader(std::string_view document) : document_(document) {}

    const std::string& Error() const { return error_; }
    // Moves the list out, so it is called once, when the walk is over.
    std::vector<std::string> TakeWarnings() { return std::move(warnings_); }

    // An optional member of a wrong type is left out with a warning; `what` names the record.
    template <class T>
    void Optional(const json& object, const char* member, const std::string& path, const std::string& what, T& field) {
        auto it = object.find(member);
        if (it == object.end() || it->is_null()) return;
        // Every T other than std::string takes the boolean branch, so a field of a third type
        // would need its own case here.
        constexpr bool isText = std::is_same_v<T, std::string>;
        if (isText ? it->is_string() : it->is_boolean()) {
            field = it->get<T>();
            return;
        }
        // The field keeps its default and nothing is returned, so the caller carries on with the
        // next member.
        warnings_.push_back(CatalogueProblem{document_, path + "/" + member,
                                             std::string(member) + " of " + what + " is not " +
                                                 (isText ? "text" : "true or false") + " (found " + Describe(*it) +
                                                 "); it is ignored"}
                                .ToString());
    }

    // Returns false so that a caller can record the fault and stop in one statement. A later call
    // would overwrite the earlier fault, so callers must return at once.
    bool Fail(std::string path, std::string fault) {
        error_ = CatalogueProblem{document_, std::move(path), std::move(fault)}.ToString();
        return false;
    }

    // True means "no fault", not "a value was read": an absent or null member leaves the field
    // untouched.
    bool Text(const json& object, const char* member, const std::string& path, std::string& field) {
        auto it = object.find(member);
        if (it == object.end() || it->is_null()) return true;
        if (!it->is_string()) return Fail(path + "/" + member, "expected a string, found " + Describe(*it));
        field = it->get<std::string>();
        return true;
    }

    bool Number(const json& object, const char* member, const std::string& path, float& field) {
        auto it = object.find(member);
        if (it == object.end() || it->is_null()) return true;
        if (!it->is_number()) return Fail(path + "/" + member, "expected a number, found " + Describe(*it));
        // Whole numbers are converted too, so 2 and 2.0 read alike. 1e39 fits the parser's double
        // but not a float, and becomes infinite here.
        field = it->get<float>();
        // Beyond a float's range it could not be written back (JSON has no infinity).
        if (!std::isfinite(field)) return Fail(path + "/" + member, "the number " + Describe(*it) + " is out of range");
        return true;
    }

    // An absent, null or empty list all leave an empty vector, so the three cannot be told apart
    // afterwards.
    template <class T, class ReadRecord>
    bool List(const json& object, const char* member, const std::string& path, std::vector<T>& field,
              ReadRecord readRecord) {
        auto it = object.find(member);
        if (it == object.end() || it->is_null()) return true;
        return Records(*it, path + "/" + member, field, readRecord);
    }

    // An array of objects, each read by readRecord(object, itsPath, record).
    template <class T, class ReadRecord>
    bool Records(const json& array, const std::string& path, std::vector<T>& records, ReadRecord readRecord) {
        if (!array.is_array()) return Fail(path, "expected an array, found " + Describe(array));
        records.reserve(array.size());
        for (std::size_t i = 0; i < array.size(); ++i) {
            const json& element = array[i];
            // Element 12 of "/3/notesList" gets "/3/notesList/12"; ReadVariant relies on the index
            // being the last part.
            std::string elementPath = path + "/" + std::to_string(i);
            if (!element.is_object()) return Fail(elementPath, "expected an object, found " + Describe(element));
            // A fresh record for each element, so members that are absent keep their defaults
            // instead of the previous element's values.
            T record;
            // The half-read record is discarded, but those before it stay in the vector;
            // ReadDocument clears them at the top.
            if (!readRecord(element, elementPath, record)) return false;
            records.push_back(std::move(record));
        }
        return true;
    }

private:
    std::string document_;
    std::string error_;
    std::vector<std::string> warnings_;
};

bool ReadVariant(Reader& r, const json& o, const std::string& path, const std::string& noteName, NoteVariants& v) {
    if (!r.Text(o, "photoName", path, v.photoName) || !r.Text(o, "holesIndexes", path, v.holesIndexes)) return false;
    // The zero-based index is the text after the last slash: "/3/notesList/12/noteVariants/0"
    // gives "0".
    const std::string index = path.substr(path.rfind('/') + 1);
    r.Optional(o, "reason", path, "note \"" + noteName + "\" variant " + index, v.reason);
    return true;
}

bool ReadOrnament(Reader& r, const json& o, const std::string& path, NoteOrnament& ornament) {
    // The && chain stops at the first fault, so of two wrong members the one named earlier here is
    // reported.
    auto step = [&r](const json& e, const std::string& p, OrnamentStepRecord& s) {
        return r.Text(e, "holes", p, s.holes) && r.Text(e, "note", p, s.note) && r.Number(e, "length", p, s.length);
    };
    return r.Text(o, "kind", path, ornament.kind) && r.List(o, "steps", path, ornament.steps, step);
}

bool ReadNote(Reader& r, const json& o, const std::string& path, Note& note) {
    // The name first: a variant's warning names its note.
    if (!r.Text(o, "noteName", path, note.name)) return false;
    // The note is captured by reference, so its name is already filled in when List calls this for
    // each variant.
    auto variant = [&r, &note](const json& e, const std::string& p, NoteVariants& v) {
        return ReadVariant(r, e, p, note.name, v);
    };
    auto ornament = [&r](const json& e, const std::string& p, NoteOrnament& n) { return ReadOrnament(r, e, p, n); };
    return r.Text(o, "staffNoteName", path, note.staffNoteName) &&
           r.List(o, "noteVariants", path, note.noteVariants, variant) &&
           r.Text(o, "audioClipName", path, note.audioClipName) && r.Text(o, "midiNumber", path, note.midiNumber) &&
           r.List(o, "ornaments", path, note.ornaments, ornament);
}

bool ReadFlute(Reader& r, const json& o, const std::string& path, Flute& flute) {
    auto note = [&r](const json& e, const std::string& p, Note& n) { return ReadNote(r, e, p, n); };
    if (!r.Text(o, "fluteName", path, flute.name) || !r.Text(o, "fullName", path, flute.fullName) ||
        !r.List(o, "notesList", path, flute.notes, note))
        return false;
    // Read after the name, which the warning quotes, and after the notes, so a flute that fails
    // outright adds no warning of its own for these members.
    r.Optional(o, "keyNote", path, "flute \"" + flute.name + "\"", flute.keyNote);
    r.Optional(o, "family", path, "flute \"" + flute.name + "\"", flute.family);
    return true;
}

bool ReadConvention(Reader& r, const json& o, const std::string& path, NamingConventionProperty& convention) {
    auto item = [&r](const json& e, const std::string& p, NamingItem& i) {
        return r.Text(e, "name", p, i.name) && r.Text(e, "nameByConvention", p, i.nameByConvention);
    };
    if (!r.Text(o, "namingConvention", path, convention.name) || !r.List(o, "notes", path, convention.notes, item))
        return false;
    r.Optional(o, "movable", path, "convention \"" + convention.name + "\"", convention.movable);
    return true;
}

/// The JSON library's message without its "[json.exception.parse_error.101] " prefix.
std::string WithoutLibraryPrefix(std::string what) {
    // Cuts through the first "] " only when the text starts like a library message; other texts
    // are returned unchanged.
    if (auto end = what.find("] "); what.starts_with("[json.exception") && end != std::string::npos) what = what.substr(end + 2);
    return what;
}

// Shared by both documents: readRecord decides what one element of the root array becomes. A parse
// failure returns early, before there is anything to walk.
template <class T, class ReadRecord>
CatalogueReadResult<T> ReadDocument(std::string_view text, std::string_view document, ReadRecord readRecord) {
    CatalogueReadResult<T> result;
    Reader reader(document);
    json root;
    try {
        root = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        // The position takes the place of the JSON path, since no path exists until the text has
        // been parsed.
        reader.Fail("byte " + std::to_string(e.byte), "not valid JSON: " + WithoutLibraryPrefix(e.what()));
        result.error = reader.Error();
        return result;
    } catch (const json::exception& e) {
        // A number too large for a double ("1e999") is refused without a position: the number
        // named in the message is looked for in the text.
        const std::string what = WithoutLibraryPrefix(e.what());
        std::string where;
        // Takes what lies between the first and last quote of the message, if it is not empty. For
        // the text "[1e999]" the number is found at offset 1 and reported as byte 2, counted from
        // 1 like the parser's own positions. If it isn't found, the position stays empty and
        // ToString leaves it out.
        if (auto open = what.find('\''), close = what.rfind('\''); open != std::string::npos && close > open + 1)
            if (auto at = text.find(what.substr(open + 1, close - open - 1)); at != std::string_view::npos)
                where = "byte " + std::to_string(at + 1);
        reader.Fail(where, "not valid JSON: " + what);
        result.error = reader.Error();
        return result;
    }
    // Binds the reader, giving readRecord the three-argument form that Records expects.
    auto read = [&reader, &readRecord](const json& o, const std::string& p, T& record) {
        return readRecord(reader, o, p, record);
    };
    // The root's path is empty, so its elements become "/0", "/1" and so on.
    if (!reader.Records(root, "", result.records, read)) {
        // Keeps the promise that a failed reading has no records, even when the fault came late in
        // the document.
        result.records.clear();
        result.error = reader.Error();
    }
    // Taken after a failed walk as well, so warnings met before the fault still reach the caller.
    result.warnings = reader.TakeWarnings();
    return result;
}

// Null reads back as an empty field, so the round trip keeps the record equal.
ordered_json TextOrNull(const std::string& text) { return text.empty() ? ordered_json() : ordered_json(text); }

template <class T, class WriteRecord>
ordered_json ListOrNull(const std::vector<T>& records, WriteRecord writeRecord) {
    if (records.empty()) return ordered_json();
    ordered_json array = ordered_json::array();
    for (const T& record : records) array.push_back(writeRecord(record));
    return array;
}

ordered_json WriteVariant(const NoteVariants& v) {
    ordered_json o;
    o["photoName"] = TextOrNull(v.photoName);
    o["holesIndexes"] = TextOrNull(v.holesIndexes);
    // Assigned only when set, because merely naming a member with [] would create it as null.
    if (!v.reason.empty()) o["reason"] = v.reason;
    return o;
}

ordered_json WriteNote(const Note& note) {
    ordered_json o;
    o["noteName"] = TextOrNull(note.name);
    o["staffNoteName"] = TextOrNull(note.staffNoteName);
    o["noteVariants"] = ListOrNull(note.noteVariants, WriteVariant);
    o["audioClipName"] = TextOrNull(note.audioClipName);
    o["midiNumber"] = TextOrNull(note.midiNumber);
    // Optional: a note without ornaments is written as documents without the member were.
    if (!note.ornaments.empty())
        o["ornaments"] = ListOrNull(note.ornaments, [](const NoteOrnament& ornament) {
            ordered_json n;
            n["kind"] = TextOrNull(ornament.kind);
            n["steps"] = ListOrNull(ornament.steps, [](const OrnamentStepRecord& step) {
                ordered_json s;
                s["holes"] = step.holes;  // an empty holes string is a fingering (all open), not an absence
                s["note"] = TextOrNull(step.note);
                // Widened to the library's double, so 0.1f is written as 0.10000000149011612 and
                // still reads back as the same float.
                s["length"] = step.length;
                return s;
            });
            return n;
        });
    return o;
}

ordered_json WriteFlute(const Flute& flute) {
    ordered_json o;
    o["fluteName"] = TextOrNull(flute.name);
    o["fullName"] = TextOrNull(flute.fullName);
    // The key note beside the names, where a reader of the document looks for it.
    if (!flute.keyNote.empty()) o["keyNote"] = flute.keyNote;
    o["notesList"] = ListOrNull(flute.notes, WriteNote);
    // Optional: left out when empty, so older documents are written back as they were.
    if (!flute.family.empty()) o["family"] = flute.family;
    return o;
}

ordered_json WriteConvention(const NamingConventionProperty& convention) {
    ordered_json o;
    o["namingConvention"] = TextOrNull(convention.name);
    o["notes"] = ListOrNull(convention.notes, [](const NamingItem& item) {
        ordered_json i;
        i["name"] = TextOrNull(item.name);
        i["nameByConvention"] = TextOrNull(item.nameByConvention);
        return i;
    });
    // False is the default when the member is absent, so leaving it out loses nothing.
    if (convention.movable) o["movable"] = true;
    return o;
}

template <class T, class WriteRecord>
std::string WriteDocument(const std::vector<T>& records, WriteRecord writeRecord) {
    // The document itself is always an array, even an empty one.
    ordered_json array = ordered_json::array();
    // Records are written in vector order, which reading restores.
    for (const T& record : records) array.push_back(writeRecord(record));
    // Text that is not UTF-8 is written with replacement characters rather than failing.
    return array.dump(4, ' ', false, ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace

// A number in place of text gives, for example, "Json/flutes_settings /3/notesList/12/midiNumber:
// expected a string, found number 74".
std::string CatalogueProblem::ToString() const {
    return path.empty() ? document + ": " + fault : document + " " + path + ": " + fault;
}

CatalogueReadResult<Flute> ReadFlutes(std::string_view text, std::string_view document) {
    return ReadDocument<Flute>(text, document, ReadFlute);
}

CatalogueReadResult<NamingConventionProperty> ReadNamingConventions(std::string_view text,
                                                                    std::string_view document) {
    return ReadDocument<NamingConventionProperty>(text, document, ReadConvention);
}

std::string WriteFlutes(const std::vector<Flute>& flutes) { return WriteDocument(flutes, WriteFlute); }

std::string WriteNamingConventions(const std::vector<NamingConventionProperty>& conventions) {
    return WriteDocument(conventions, WriteConvention);
}
