// The tunes page and the tune view (see tunes_ui.h).
//
//   btnTunes      provisional place: left of the wordmark, under the title (free on 1080 × 1920
//                 in both editions); the main-screen layout places it by name
//   TunesPage     shade + card: the book's tunes in a scrolling list, three options, a hint and
//                 the last file's error
//   TuneView      bottom panel over the chart's controls and banner: transport row, info line,
//                 the staff strip (scrolls to keep the sounding note in view)

#include "scenes/tunes_ui.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/layout.h"
#include "scene/input_controller.h"
#include "scene/main_scene_controller.h"
#include "scenes/scenes.h"
#include "scenes/staff.h"
#include "scenes/ui_kit.h"
#include "catalogue/pitch.h"
#include "tunes/tab.h"
#include "tunes/tune_book.h"
#include "tunes/tune_player.h"

namespace scenes {
using namespace engine;

namespace {

// Anchor points as fractions of the parent: x runs 0 to 1 from the left, y 0 to 1 from the bottom,
// so kTop hangs a rectangle from the middle of its parent's upper edge.
constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kTop{0.5f, 1.0f};
const glm::vec4 kOutOfRange = engine::Rgb(0xC0392B);
const glm::vec4 kHighlight{0.85f, 0.51f, 0.17f, 0.28f};

// The staff strip: half a line gap per diatonic step, the bottom line (E4) a little above the
// strip's middle, the tab below it.
constexpr float kStep = 8;
// Heights in the strip are measured from its middle. With kStep 8 the bottom line lies at 4 and
// the top line at 4 + 8 * 8 = 68, which leaves room above for chords, endings and rolls.
constexpr float kStaffBottom = 4;
// The top hole is centred at -24 and the next ones follow 12 apart, so the tab hangs in the
// strip's lower half, which ends at -110.
constexpr float kTabTop = -24, kTabHole = 12;
constexpr float kStripHeight = 220;

// Looks a text up by its key and falls back to the key itself when the lookup gives an empty
// string, so a label without a translation still shows something readable.
std::string Say(const std::string& key) {
    const std::string t = Engine::Current().localization().Text(key);
    return t.empty() ? key : t;
}

/// Positions of the key signature's sharps and flats (steps above E4), in the order they are written.
constexpr int kSharpSteps[] = {8, 5, 9, 6, 3, 7, 4};  // F C G D A E B
// The steps count as in PlaceOnStaff: B4 is (4 - 4) * 7 + 6 - 2 = 4, the middle line. Both tables
// hold seven entries, as many as signature_ has labels, and Rebuild indexes them by the sign's
// place in the signature.
constexpr int kFlatSteps[] = {4, 7, 3, 6, 2, 5, 1};   // B E A D G C F

/// The tunes' controller: the page, the view, the options; the book and the player sit beside it.
class TunesScreen : public Component {
public:
    // BuildTunesUi fills these handles after adding the component. book and player must be set
    // before Start runs, because Start subscribes to them once and does not try again.
    Ref<tunes::TuneBook> book;
    Ref<tunes::TunePlayer> player;
    Ref<GameObject> page, view;
    Ref<RectTransform> list;        // the page's rows
    Ref<engine::Text> pageMessage;  // the hint, or the last file's error
    Ref<RectTransform> notes;       // the staff strip's content
    Ref<RectTransform> strip;       // its viewport
    Ref<engine::Text> info, tempo;
    Ref<GameObject> playIcon, pauseIcon;
    Ref<engine::Image> highlight;
    Ref<engine::Image> optionTab, optionPitch, optionCount;  // the options' check boxes
    // When set, a run of equal notes gets its tab only under the first one. The other two options
    // live in the player, since they change what is played too.
    bool tabFirstOnly = false;

    // The message is refreshed before the page appears, so it shows the book's present error, or
    // the hint if there is none.
    void OpenPage() {
        ShowMessage();
        if (GameObject* p = page.get()) p->SetActive(true);
    }
    void ClosePage() {
        if (GameObject* p = page.get()) p->SetActive(false);
    }
    // Stops the sound first, then hides the panel. The player keeps its tune, so an option toggled
    // later still lays the strip out again behind the hidden view.
    void CloseView() {
        if (tunes::TunePlayer* pl = player.get()) pl->Stop();
        if (GameObject* v = view.get()) v->SetActive(false);
    }

    // Reached through the book's onOpened. The tune must be handed to the player before Rebuild,
    // which reads it back from there; a null tune leaves the page and the view as they were.
    void Show(std::shared_ptr<const tunes::Tune> tune) {
        tunes::TunePlayer* pl = player.get();
        if (!pl || !tune) return;
        pl->SetTune(std::move(tune));
        ClosePage();
        if (GameObject* v = view.get()) v->SetActive(true);
        Rebuild();
    }

    // The number is the one the option rows pass in: 0 for tab on first notes only, 1 for the
    // transposition, 2 for the count-in. The strip is laid out again because the first two change
    // which tab marks appear.
    void ToggleOption(int which) {
        tunes::TunePlayer* pl = player.get();
        if (!pl) return;
        if (which == 0) tabFirstOnly = !tabFirstOnly;
        if (which == 1)
            pl->transposition = pl->transposition == tunes::Transposition::AtPitch ? tunes::Transposition::FingeredTheSame
                                                                                  : tunes::Transposition::AtPitch;
        if (which == 2) pl->countIn = !pl->countIn;
        ShowOptions();
        if (pl->tune()) Rebuild();
    }

    /// A tap on A sets the loop's first bar at the bar playing; B its last (A again clears it).
    void LoopA() {
        tunes::TunePlayer* pl = player.get();
        if (!pl || !pl->tune()) return;
        // With a loop set, A clears it together with the remembered first bar, so a further tap is
        // needed to begin a new one.
        if (pl->loop()) {
            pl->ClearLoop();
            loopA_ = -1;
        } else {
            // Only remembered here: the player gets no loop until B is tapped. Meanwhile ShowInfo
            // displays the open range, such as "5" followed by a dash.
            loopA_ = pl->currentBar();
        }
        ShowInfo();
    }
    void LoopB() {
        tunes::TunePlayer* pl = player.get();
        if (!pl || !pl->tune()) return;
        // B without an A before it loops from the first bar that is played, or from bar 1 when the
        // tune lists no played bars.
        const int a = loopA_ >= 0 ? loopA_ : (pl->tune()->playedBars.empty() ? 1 : pl->tune()->playedBars.front().bar);
        const int b = pl->currentBar();
        // The two bars may come in either order: A at bar 9 and B at bar 5 give 5 to 9. loopA_ is
        // kept, so another tap on B at bar 12 then gives 9 to 12.
        pl->SetLoop(std::min(a, b), std::max(a, b));
        ShowInfo();
    }

    void Tempo(int delta) {
        // The new value is not kept here; ShowInfo reads the percentage back from the player, so
        // the label shows what the player actually took.
        if (tunes::TunePlayer* pl = player.get()) pl->SetTempoPercent(pl->tempoPercent() + delta);
        ShowInfo();
    }

protected:
    void Start() override {
        // The callbacks capture a handle instead of the bare this pointer and test it on each
        // call, so an event raised after the screen is gone does nothing.
        Ref<TunesScreen> self(this);
        if (tunes::TuneBook* b = book.get()) {
            b->onOpened.Add([self](std::shared_ptr<const tunes::Tune> t) {
                if (TunesScreen* s = self.get()) s->Show(std::move(t));
            });
            b->onChanged.Add([self] {
                if (TunesScreen* s = self.get()) s->RebuildList();
            });
        }
        if (tunes::TunePlayer* pl = player.get()) {
            // The player reports the index of a written note, which is also its index in slots_; a
            // negative one means that no note is sounding.
            pl->onNote.Add([self](int written) {
                if (TunesScreen* s = self.get()) s->Highlight(written);
            });
            pl->onState.Add([self](tunes::TunePlayer::State) {
                if (TunesScreen* s = self.get()) s->ShowInfo();
            });
            pl->onCountIn.Add([self](int) {
                if (TunesScreen* s = self.get()) s->ShowInfo();
            });
        }
        ShowOptions();
        // Made now, once: the page's rows and the strip's columns keep their number of objects
        // whatever is opened later.
        MakeStrip();
        // Fills the list with the tunes the book already holds; later changes come through
        // onChanged.
        RebuildList();
    }

    void Update() override {
        // Another instrument: new tab, new marks.
        if (!main_) main_ = Engine::Current().FindObjectOfType<MainSceneController>();
        // The current flute is compared by address with the one the strip was laid out for. While
        // the controller is not ready Rebuild records null, so the comparison keeps asking for a
        // new layout until the flute can be used.
        const MainSceneController* main = main_.get();
        const Flute* flute = main ? main->currentFlute : nullptr;
        if (flute != shownFlute_ && player.get() && player->tune()) Rebuild();
        // Space reaches the player only while the tune view is open and the page does not cover
        // it.
        if (Engine::Current().input().GetKeyDown(KeyCode::Space) && player.get() && view.get() && view->activeSelf() &&
            !(page.get() && page->activeSelf()))
            player->TogglePlay();
    }

private:
    // The boxes hold no state of their own: their colour is derived afresh from the flag here and
    // the two settings in the player. Without a player its two boxes are drawn as off.
    void ShowOptions() {
        const tunes::TunePlayer* pl = player.get();
        auto mark = [](Ref<engine::Image>& box, bool on) {
            if (engine::Image* i = box.get()) i->SetColor(on ? ui::kAccent : glm::vec4{0.42f, 0.47f, 0.5f, 0.3f});
        };
        mark(optionTab, tabFirstOnly);
        mark(optionPitch, pl && pl->transposition == tunes::Transposition::AtPitch);
        mark(optionCount, pl && pl->countIn);
    }

    void RebuildList() {
        RectTransform* l = list.get();
        tunes::TuneBook* b = book.get();
        if (!l || !b) return;
        // The list is made anew on each change instead of being matched row by row, because the
        // rows' callbacks hold positions in the book's list.
        for (auto& child : l->gameObject().children()) Object::Destroy(child.get());
        Ref<TunesScreen> self(this);
        for (std::size_t i = 0; i < b->tunes.size(); ++i) {
            const tunes::Tune& t = *b->tunes[i];
            auto& row = ui::Button(l->gameObject(), "TuneRow", kTop, {860, 112}, {0, 0}, ui::kPaper);
            ui::Label(row.gameObject(), "Title", {800, 56}, {0, 18}, t.title, 42, ui::kInk, TextAnchor::MiddleLeft, true);
            ui::Label(row.gameObject(), "About", {800, 40}, {0, -28}, TuneAbout(t), 28, ui::kMuted, TextAnchor::MiddleLeft);
            // The row keeps the tune's index, not the tune. It stays right as long as the book
            // raises onChanged whenever its list changes, which brings RebuildList back here.
            row.onClick.Add([self, i] {
                if (TunesScreen* s = self.get(); s && s->book.get()) s->book->Pick(i);
            });
        }
        // The rows were all created at the same place; the layout group spreads them out and fits
        // the list's height to them.
        if (auto* layout = l->gameObject().GetComponent<VerticalLayoutGroup>()) layout->Arrange();
        ShowMessage();
    }

    /// The hint, or why the last file could not be opened.
    void ShowMessage() {
        // Text and colour are both chosen by lastError: empty gives the muted hint, anything else
        // the error in red.
        const tunes::TuneBook* b = book.get();
        if (!b) return;
        if (engine::Text* m = pageMessage.get())
            m->SetText(b->lastError.empty() ? Say("Tunes drop hint") : Say("Tunes open error") + ": " + b->lastError);
        if (engine::Text* m = pageMessage.get()) m->SetColor(b->lastError.empty() ? ui::kMuted : kOutOfRange);
    }

    /// One note's place in the strip: the view draws a window of them with a fixed set of columns.
    struct Slot {
        float x = 0;          // the note's centre in the strip
        float barX = 0;       // the bar line before it, when there is one
        tunes::TabMark tab;
        // Taken from the tab found for the current instrument; it stays false for rests and when
        // no instrument is ready.
        bool outOfRange = false;
        bool showTab = false;
    };
    /// The objects of one column, made once and reused for whichever note it shows.
    struct Column {
        Ref<RectTransform> root;
        // hollow is a child of head, so it moves, turns and disappears with it.
        Ref<engine::Image> head, hollow, stem, bar;
        // Three ledger lines cover steps -7 to 15. PlaceOnStaff lists them from the staff
        // outwards, so the nearest ones come first.
        std::array<Ref<engine::Image>, 3> ledgers;
        std::array<Ref<engine::Image>, 6> holes;
        Ref<engine::Text> accidental, roll, chord, ending, barNumber, dotsBefore, dotsAfter, rest, cross, plus;
    };
    // A note takes at least 40 units of width, so 40 columns cover 1600 units or more whenever the
    // tune has that many notes.
    static constexpr int kColumns = 40;  // more than a wide screen shows at the narrowest spacing

    // Makes an empty text whose box grows with the type size. It takes no pointer hits, so a drag
    // that starts on a mark still reaches the strip behind it.
    engine::Text& Mark(GameObject& parent, const std::string& name, float size, bool serif) {
        auto& t = ui::Label(parent, name, {size * 2.4f, size * 2.2f}, {0, 0}, "", size, ui::kInk);
        if (serif) t.font = FontFamily::Serif;
        t.raycastTarget = false;
        return t;
    }
    // Makes a small image in ink; without a sprite name it is a plain rectangle, as used for bar
    // lines, stems and ledger lines.
    engine::Image& Bit(GameObject& parent, const std::string& name, glm::vec2 size, const std::string& sprite = {}) {
        auto& i = ui::Image(parent, name, kCentre, size, {0, 0}, ui::kInk, sprite.empty() ? nullptr : ui::Sprite(sprite));
        i.raycastTarget = false;
        return i;
    }

    /// The strip's fixed objects: staff lines, clef, key signature, closing bar, highlight, columns.
    void MakeStrip() {
        RectTransform* content = notes.get();
        // Both Start and Rebuild call this. Once columns exist it returns at once, so the objects
        // are made a single time; if the content was missing on the first call, the next one can
        // still make them.
        if (!content || !columns_.empty()) return;
        GameObject& root = content->gameObject();
        auto& hl = ui::Image(root, "Current", {0, 0.5f}, {40, kStripHeight - 8}, {-100, 0}, kHighlight);
        hl.raycastTarget = false;
        highlight = &hl;
        for (int l = 0; l < 5; ++l) {
            auto& line = ui::Image(root, "StaffLine", {0, 0.5f}, {100, 2}, {10, kStaffBottom + 2 * l * kStep}, ui::kInk);
            line.raycastTarget = false;
            // The pivot is on the left end, so when Rebuild sets a new width the line grows to the
            // right only and its start stays at 10.
            line.GetComponent<RectTransform>()->SetPivot({0, 0.5f});
            staffLines_[static_cast<std::size_t>(l)] = line.GetComponent<RectTransform>();
        }
        auto& clef = ui::Label(root, "Clef", {kStep * 10, kStep * 18}, {42, kStaffBottom + kStep * 3.1f}, "\U0001D11E", kStep * 13.2f, ui::kInk);
        // Tied to the left edge instead of the centre, because the content's width changes with
        // each tune and the clef must not move with it.
        clef.GetComponent<RectTransform>()->SetAnchors({0, 0.5f}, {0, 0.5f});
        clef.font = FontFamily::Serif;
        for (auto& sig : signature_) {
            auto& t = Mark(root, "KeySignature", 26, true);
            t.GetComponent<RectTransform>()->SetAnchors({0, 0.5f}, {0, 0.5f});
            sig = &t;
        }
        // 8 * kStep + 2 is 66: the 64 units from the bottom line to the top line plus one line's
        // thickness, so the bar covers the outer lines fully. Rebuild gives it its x once the
        // tune's length is known.
        auto& end = ui::Image(root, "EndBar", {0, 0.5f}, {5, 8 * kStep + 2}, {0, kStaffBottom + 4 * kStep}, ui::kInk);
        end.raycastTarget = false;
        endBar_ = end.GetComponent<RectTransform>();
        for (int c = 0; c < kColumns; ++c) {
            Column col;
            // The parts are placed relative to this rectangle's centre, so moving the root to a
            // slot's x carries the whole note along.
            auto& r = ui::Rect(root, "Column", {0, 0.5f}, {40, kStripHeight});
            GameObject& g = r.gameObject();
            col.root = &r;
            col.bar = &Bit(g, "Bar", {2, 8 * kStep + 2});
            col.dotsBefore = &Mark(g, "RepeatEnd", 28, false);
            col.dotsAfter = &Mark(g, "RepeatStart", 28, false);
            col.barNumber = &Mark(g, "BarNumber", 16, false);
            col.ending = &Mark(g, "Ending", 20, false);
            col.chord = &Mark(g, "Chord", 18, false);
            col.rest = &Mark(g, "Rest", 30, true);
            for (auto& l : col.ledgers) l = &Bit(g, "Ledger", {26, 2});
            col.accidental = &Mark(g, "Accidental", 24, true);
            col.stem = &Bit(g, "Stem", {2, 28});
            col.head = &Bit(g, "Head", {20, 15}, "Circle");
            col.head->transform().SetLocalEulerAngles({0, 0, 20});
            // An oval in the card's colour over the ink head leaves a ring, which is how half and
            // whole notes are drawn.
            col.hollow = &ui::Image(col.head->gameObject(), "Hollow", kCentre, {12, 7}, {0, 0}, ui::kCard, ui::Sprite("Circle"));
            col.hollow->raycastTarget = false;
            col.roll = &Mark(g, "Roll", 24, false);
            for (auto& h : col.holes) h = &Bit(g, "TabHole", {11, 11}, "HoleOpen");
            col.plus = &Mark(g, "Octave", 20, true);
            col.cross = &Mark(g, "OutOfRange", 30, false);
            columns_.push_back(col);
        }
    }

    /// The tune's layout for the current instrument and options; then the window around the
    /// note playing is drawn.
    void Rebuild() {
        tunes::TunePlayer* pl = player.get();
        RectTransform* content = notes.get();
        if (!pl || !pl->tune() || !content) return;
        MakeStrip();
        const tunes::Tune& tune = *pl->tune();
        const MainSceneController* main = Engine::Current().FindObjectOfType<MainSceneController>();
        // Without a ready instrument the notes are still laid out, but there is no tab and nothing
        // is marked as out of range.
        const Flute* flute = main && main->ready() ? main->currentFlute : nullptr;
        shownFlute_ = flute;
        const int shift = pl->shift();
        // The key signature.
        int sharps = 0, flats = 0;
        // Each entry adds one to a count only if it is not zero: a positive one counts as a sharp,
        // a negative one as a flat. A zero picks flats but adds nothing, so {1, 0, 0, 1, 0, 0, 0}
        // gives two sharps and no flats.
        for (int a : tune.keyAlter) (a > 0 ? sharps : flats) += a != 0;
        // x is the running pen position from here to the end of the layout; 80 clears the clef,
        // which is centred at 42.
        float x = 80;
        for (std::size_t i = 0; i < signature_.size(); ++i) {
            engine::Text* t = signature_[i].get();
            if (!t) continue;
            const bool on = static_cast<int>(i) < sharps + flats;
            t->gameObject().SetActive(on);
            if (!on) continue;
            const bool sharp = static_cast<int>(i) < sharps;
            t->SetText(sharp ? "\u266F" : "\u266D");
            // Sharps take the first labels and flats the ones after them, so a flat's index starts
            // again at 0. With two flats, the first is at step 4 and is drawn at 4 + 32 + 3 = 39;
            // the 3 lifts the glyph so that its bowl sits on the line.
            const int step = sharp ? kSharpSteps[i] : kFlatSteps[i - static_cast<std::size_t>(sharps)];
            t->GetComponent<RectTransform>()->SetAnchoredPosition({x, kStaffBottom + step * kStep + (sharp ? 0 : 3)});
            x += 15;
        }
        // Space between the signature and the first note. Two signs end at 80 + 30, so the first
        // slot starts at 136.
        x += 26;
        slots_.assign(tune.written.size(), Slot{});
        // Sounding notes have midi 0 or more, so -2 never equals one, and the first note's tab is
        // shown.
        int previousMidi = -2;
        for (std::size_t w = 0; w < tune.written.size(); ++w) {
            const tunes::WrittenNote& n = tune.written[w];
            Slot& slot = slots_[w];
            if (n.barBefore != tunes::BarKind::None) {
                // A repeat's dots need 10 more units on their side of the bar line: before it for
                // an end, after it for a start, and on both sides for both.
                if (n.barBefore == tunes::BarKind::RepeatEnd || n.barBefore == tunes::BarKind::RepeatBoth) x += 10;
                slot.barX = x;
                x += 14;
                if (n.barBefore == tunes::BarKind::RepeatStart || n.barBefore == tunes::BarKind::RepeatBoth) x += 10;
            }
            // Width grows with the square root of the length, so long notes are wider but not in
            // proportion. An eighth gets 40, a quarter about 57, a half 80, and a whole note would
            // get 113 but is held at 110.
            const float advance = std::clamp(40.0f * std::sqrt(static_cast<float>(n.length.ToDouble() * 8)), 40.0f, 110.0f);
            slot.x = x + 22;
            x += advance;
            // A rest has its place in the strip but no tab. It also ends a run of equal notes, so
            // the same pitch after it shows its tab again.
            if (n.midi < 0) {
                previousMidi = -2;
                continue;
            }
            if (flute) {
                // Only the tab follows the player's shift; Bind draws the staff from the written
                // pitch.
                slot.tab = tunes::TabFor(*flute, n.midi + shift);
                slot.outOfRange = slot.tab.outOfRange;
            }
            slot.showTab = flute && (!tabFirstOnly || n.midi != previousMidi);
            previousMidi = n.midi;
        }
        // Counted once per written note, so a note inside a repeat counts once however often it is
        // played.
        missing_ = static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.outOfRange; }));
        if (RectTransform* e = endBar_.get()) e->SetAnchoredPosition({x, kStaffBottom + 4 * kStep});
        // Leaves a margin after the closing bar. The staff lines start at 10, so a width of x - 10
        // carries them to the content's right end.
        x += 30;
        for (auto& l : staffLines_)
            if (RectTransform* r = l.get()) r->SetSizeDelta({x - 10, 2});
        content->SetSizeDelta({x, kStripHeight});
        content->SetAnchoredPosition({0, 0});
        // The old window belongs to the previous layout. A negative first_ forces Highlight to
        // choose a new one, and Highlight then also scrolls to the note playing.
        first_ = -1;
        Highlight(pl->currentWritten());
        ShowInfo();
    }

    /// Draws notes [first, first + kColumns) in the columns.
    void Bind(int first) {
        const tunes::TunePlayer* pl = player.get();
        // The strip shows the tune it was laid out for (a tune given straight to the player waits
        // for the view to open it).
        if (!pl || !pl->tune() || columns_.size() != kColumns || slots_.size() != pl->tune()->written.size()) return;
        const tunes::Tune& tune = *pl->tune();
        // Stored only after the checks above have passed, so a refused call leaves first_ as it
        // was and the next Highlight can try again.
        first_ = first;
        const float staffTop = kStaffBottom + 8 * kStep;
        // Shows or hides a part, placing it only when shown. Columns are reused, so each part has
        // to be switched off here when its note lacks it, or the previous note's mark would
        // remain.
        auto put = [](auto& ref, bool on, glm::vec2 at = {0, 0}) {
            if (auto* p = ref.get()) {
                p->gameObject().SetActive(on);
                if (on) p->template GetComponent<RectTransform>()->SetAnchoredPosition(at);
            }
        };
        // As put, for texts: wording and colour are set only when the text is shown, so callers
        // may pass meaningless values along with a false condition.
        auto say = [&](Ref<engine::Text>& ref, bool on, glm::vec2 at, const std::string& text, glm::vec4 colour = ui::kInk) {
            put(ref, on, at);
            if (on)
                if (engine::Text* t = ref.get()) {
                    t->SetText(text);
                    t->SetColor(colour);
                }
        };
        for (int c = 0; c < kColumns; ++c) {
            Column& col = columns_[static_cast<std::size_t>(c)];
            const int w = first + c;
            RectTransform* root = col.root.get();
            if (!root) continue;
            // A tune shorter than the window, or a window at its end, leaves columns over; they
            // are hidden whole.
            if (w < 0 || w >= static_cast<int>(tune.written.size())) {
                root->gameObject().SetActive(false);
                continue;
            }
            root->gameObject().SetActive(true);
            const tunes::WrittenNote& n = tune.written[static_cast<std::size_t>(w)];
            const Slot& slot = slots_[static_cast<std::size_t>(w)];
            root->SetAnchoredPosition({slot.x, 0});
            // The bar line before the note, its repeat dots, its number.
            const bool bar = n.barBefore != tunes::BarKind::None;
            // The slot stores the bar line's x in the strip, but the column's parts are placed
            // from the note's centre. A plain bar has 14 + 22 units after it, so bx is -36; with
            // start dots it is -46.
            const float bx = slot.barX - slot.x;
            const bool ends = n.barBefore == tunes::BarKind::RepeatEnd || n.barBefore == tunes::BarKind::RepeatBoth;
            const bool starts = n.barBefore == tunes::BarKind::RepeatStart || n.barBefore == tunes::BarKind::RepeatBoth;
            put(col.bar, bar, {bx, kStaffBottom + 4 * kStep});
            // Set on each draw, because the column may last have shown another kind of bar: 2 wide
            // for a single one, 5 for the others.
            if (engine::Image* b = col.bar.get()) b->GetComponent<RectTransform>()->SetSizeDelta({n.barBefore == tunes::BarKind::Single ? 2.0f : 5.0f, 8 * kStep + 2});
            say(col.dotsBefore, bar && ends, {bx - 9, kStaffBottom + 4 * kStep}, ":");
            say(col.dotsAfter, bar && starts, {bx + 10, kStaffBottom + 4 * kStep}, ":");
            // The tune's very first bar gets no number, even if a bar line is written there.
            say(col.barNumber, bar && w > 0 && n.bar > 0, {bx + 12, kStaffBottom - 14}, std::to_string(n.bar), ui::kMuted);
            say(col.ending, n.ending > 0, {-8, staffTop + 36}, std::to_string(n.ending) + ".", ui::kTeal);
            say(col.chord, !n.chord.empty(), {0, staffTop + 36}, n.chord, ui::kTeal);
            const auto placed = n.midi >= 0 ? PlaceOnStaff(PitchName(n.midi)) : std::nullopt;
            // In a tune with a meter, a rest that fills at least one measure is drawn as a long
            // dash; any other rest, whatever its length, gets the quarter rest sign.
            say(col.rest, n.midi < 0, {0, kStaffBottom + 4 * kStep},
                !tune.meter.free() && n.length >= tune.meter.measure() ? "\u2014" : "\U0001D13D");
            // False for a rest and for a pitch the staff cannot place. placed may be read only
            // behind this test, which is why the expressions below check note first.
            const bool note = placed.has_value();
            // Step 0 (E4) lies on the bottom line at 4, and B4, step 4, lies at 4 + 32 = 36 on the
            // middle line.
            const float y = note ? kStaffBottom + placed->step * kStep : 0;
            const glm::vec4 colour = slot.outOfRange ? kOutOfRange : ui::kInk;
            for (std::size_t l = 0; l < col.ledgers.size(); ++l)
                put(col.ledgers[l], note && l < placed->ledgers.size(),
                    {0, note && l < placed->ledgers.size() ? kStaffBottom + placed->ledgers[l] * kStep : 0});
            put(col.head, note, {0, y});
            // The sounding note's head takes the accent colour, which wins over the out-of-range
            // red; its stem keeps the red.
            if (note)
                if (engine::Image* h = col.head.get()) h->SetColor(w == lastHead_ ? ui::kAccent : colour);
            // Lengths are in whole notes: from 1/2 up the head is open, and below 1 the note has a
            // stem, so a half note has both and a whole note only the open head.
            if (engine::Image* h = col.hollow.get()) h->gameObject().SetActive(note && n.length >= tunes::Rational(1, 2));
            const bool stem = note && n.length < tunes::Rational(1);
            // The stem is 28 long and its centre is 14 from the head's, so one end meets the
            // head's middle: on the right going up, on the left going down.
            put(col.stem, stem, {note && placed->stemUp ? 9.0f : -9.0f, note && placed->stemUp ? y + 14 : y - 14});
            if (engine::Image* st = col.stem.get()) st->SetColor(colour);
            // Drawn only where the tune writes a sign. If the spelled pitch has neither sharp nor
            // flat, the written sign is a natural.
            say(col.accidental, note && n.explicitAccidental, {-17, y + (note && placed->accidental == 'b' ? 3.0f : 0.0f)},
                note && placed->accidental == '#' ? "\u266F" : note && placed->accidental == 'b' ? "\u266D" : "\u266E", colour);
            // Never lower than 12 above the staff, which is 80. For B4 at 36 that limit applies;
            // for E5 at 60 the roll moves up to 90.
            say(col.roll, note && n.roll, {0, std::max(y + 30, staffTop + 12)}, "~", ui::kTeal);
            // The tab: six holes, top hole first, and "+" for the second octave.
            const bool tab = note && slot.showTab && !slot.outOfRange;
            int state[6] = {0, 0, 0, 0, 0, 0};  // 0 open, 1 half, 2 closed
            if (tab) {
                std::string token;
                // Tokens are separated by spaces, and the added space closes the last one. A token
                // starting with 0 to 5 names a hole: the digit alone closes it, more characters
                // make it half closed. "0 1 2x" closes holes 0 and 1 and half closes 2; a hole
                // named twice keeps the more closed state.
                for (char ch : slot.tab.holes + " ") {
                    if (ch != ' ') {
                        token += ch;
                        continue;
                    }
                    if (!token.empty() && token[0] >= '0' && token[0] <= '5') {
                        int& st = state[token[0] - '0'];
                        st = std::max(st, token.size() == 1 ? 2 : 1);
                    }
                    token.clear();
                }
            }
            for (int h = 0; h < 6; ++h) {
                // The lower three holes sit 3 further down, which parts the two groups: the
                // centres are -24, -36, -48, then -63, -75, -87.
                put(col.holes[static_cast<std::size_t>(h)], tab, {0, kTabTop - h * kTabHole - (h >= 3 ? 3 : 0)});
                if (engine::Image* img = col.holes[static_cast<std::size_t>(h)].get(); img && tab) {
                    // Bit made the image in ink, which would tint the sprite; white shows the
                    // sprite's own colours.
                    img->SetColor(ui::kWhite);
                    img->SetSprite(ui::Sprite(state[h] == 2 ? "HoleClosed" : state[h] == 1 ? "HoleHalf" : "HoleOpen"));
                }
            }
            say(col.plus, tab && slot.tab.secondOctave, {0, kTabTop - 6 * kTabHole - 6}, "+");
            // Takes the place of the holes, near the middle of their column. tab is false for an
            // out-of-range note, so the two never show together.
            say(col.cross, note && slot.showTab && slot.outOfRange, {0, kTabTop - 2.5f * kTabHole}, "\u00D7", kOutOfRange);
        }
    }

    void Highlight(int written) {
        const int count = static_cast<int>(slots_.size());
        // Set before Bind, which compares each column's note with it to colour the head.
        lastHead_ = written;
        // The window follows the note: rebound when it nears the window's end.
        const int wanted = std::clamp(written < 0 ? 0 : written - 8, 0, std::max(0, count - kColumns));
        // A new window starts eight notes before the sounding one. From window 0, note 28 is the
        // first within 12 of the end and moves the window to 20; in a window at 20, a jump back to
        // note 25 wants 17 and moves it too. Otherwise the same window is drawn again, so that the
        // accent moves to the new head.
        if (first_ < 0 || written < first_ || written >= first_ + kColumns - 12 || wanted < first_) Bind(wanted);
        else Bind(first_);
        engine::Image* hl = highlight.get();
        if (written < 0 || written >= count) {
            if (hl) hl->gameObject().SetActive(false);
            // With no note sounding the strip goes back to its start; an index beyond the tune's
            // end hides the highlight but leaves the scroll position alone.
            if (RectTransform* content = notes.get(); content && written < 0) content->SetAnchoredPosition({0, 0});
            ShowInfo();
            return;
        }
        const float cx = slots_[static_cast<std::size_t>(written)].x;
        if (hl) {
            hl->gameObject().SetActive(true);
            hl->GetComponent<RectTransform>()->SetAnchoredPosition({cx, 0});
        }
        // Keep the note a third of the way in.
        if (RectTransform* content = notes.get(); content && strip.get()) {
            const float width = strip->rect().width;
            // How far the content can move: nothing when the tune is narrower than the strip.
            const float room = std::max(0.0f, content->sizeDelta().x - width);
            // With a strip 900 wide, a note at 700 asks for 700 - 300 = 400, so the content goes
            // to -400 if there is that much room. Notes in the first third leave it at 0. A
            // position dragged by hand lasts only until the next call.
            content->SetAnchoredPosition({-std::clamp(cx - width / 3, 0.0f, room), 0});
        }
        ShowInfo();
    }

    void ShowInfo() {
        const tunes::TunePlayer* pl = player.get();
        if (!pl) return;
        // Updated before the tune is looked at, so the tempo and the play button are right even
        // when no tune is loaded.
        if (engine::Text* t = tempo.get()) t->SetText(std::to_string(pl->tempoPercent()) + " %");
        // The count-in counts as playing, so the button already shows the pause sign during it.
        const bool playing = pl->state() == tunes::TunePlayer::State::Playing || pl->state() == tunes::TunePlayer::State::CountIn;
        if (GameObject* i = playIcon.get()) i->SetActive(!playing);
        if (GameObject* i = pauseIcon.get()) i->SetActive(playing);
        engine::Text* t = info.get();
        if (!t || !pl->tune()) return;
        std::string s = pl->tune()->title + "   " + Say("Tunes bar") + " " + std::to_string(pl->currentBar());
        // A loop set in the player is shown as a full range; only without one does a remembered A
        // appear, with its end left open.
        if (auto loop = pl->loop()) s += "   " + Say("Tunes loop") + " " + std::to_string(loop->first) + "\u2013" + std::to_string(loop->second);
        else if (loopA_ >= 0) s += "   " + Say("Tunes loop") + " " + std::to_string(loopA_) + "\u2013";
        if (pl->state() == tunes::TunePlayer::State::CountIn) s += "   " + Say("Tunes count-in") + " " + std::to_string(pl->countInBeat());
        if (missing_ > 0) s += "   " + std::to_string(missing_) + " " + Say("Tunes out of range");
        t->SetText(s);
    }

    // One entry per written note of the tune last laid out. Bind compares the size with the
    // player's tune before it uses an index.
    std::vector<Slot> slots_;
    std::vector<Column> columns_;
    std::array<Ref<RectTransform>, 5> staffLines_;
    std::array<Ref<engine::Text>, 7> signature_;
    Ref<RectTransform> endBar_;
    // The first note of the window now drawn, or -1 when none has been drawn for the present
    // layout.
    int first_ = -1;
    int missing_ = 0;
    int lastHead_ = -1;
    int loopA_ = -1;
    // Only compared with the current flute, never followed, so it does not matter whether that
    // instrument still exists.
    const Flute* shownFlute_ = nullptr;
    Ref<MainSceneController> main_;
};

/// A check-box option row of the page: the box's image is returned.
engine::Image& OptionRow(GameObject& card, const std::string& name, const std::string& label, float y, std::function<void()> onTap) {
    auto& row = ui::Button(card, name, kCentre, {860, 96}, {0, y}, ui::kPaper);
    auto& box = ui::Panel(row.gameObject(), "Box", kCentre, {52, 52}, {-380, 0}, ui::kPaper);
    // The box lies on the row's button and lets taps through, so the whole row works as the check
    // box.
    box.raycastTarget = false;
    auto& text = ui::Label(row.gameObject(), "Label", {740, 90}, {40, 0}, label, 32, ui::kInk, TextAnchor::MiddleLeft);
    text.wrap = true;
    row.onClick.Add(std::move(onTap));
    return box;
}

// x is measured from the bar's centre to the button's centre, so a button of width 140 at -450
// reaches from -520 to -380. Check the neighbours when changing a width.
engine::Button& TransportButton(GameObject& bar, const std::string& name, float x, float width, glm::vec4 colour) {
    return ui::Button(bar, name, {0.5f, 0.5f}, {width, 104}, {x, 0}, colour);
}

}  // namespace

// Joins the parts that are present, with a dot between them and none at the ends: a rhythm and an
// origin without a key give "rhythm · origin". With nothing known the result is empty.
std::string TuneAbout(const tunes::Tune& t) {
    std::string s;
    for (const std::string* part : {&t.rhythm, &t.key, &t.origin})
        if (!part->empty()) s += (s.empty() ? "" : "  \u00B7  ") + *part;
    return s;
}

// Builds the objects hidden, then hands the screen its handles. The buttons reach the screen or
// the player through it, and the player's events bring the display up to date.
TunesUi BuildTunesUi(GameObject& canvas, GameObject& chart, InputController& input, const SceneOptions& options) {
    TunesUi out;
    auto& control = GameObject::Create("Tunes");
    auto& book = control.AddComponent<tunes::TuneBook>();
    book.startFile = options.tuneFile;
    auto& player = control.AddComponent<tunes::TunePlayer>();
    auto& screen = control.AddComponent<TunesScreen>();
    screen.book = &book;
    screen.player = &player;
    Ref<TunesScreen> self(&screen);
    // Wraps a method without arguments as a callback tied to the screen's life. Calls that need an
    // argument or go to the player are written as lambdas that make the same check themselves.
    auto on = [self](void (TunesScreen::*m)()) { return CallWhileAlive(self, m); };

    // The button (provisional place, see above).
    auto& btn = ui::Button(chart, "btnTunes", kTop, {200, 130}, {-420, -315}, ui::kTealLight);
    // As the top bar's buttons: the sign above, the word below.
    ui::Label(btn.gameObject(), "Note", {80, 64}, {0, 22}, "\u266B", 48, ui::kWhite).font = FontFamily::Serif;
    ui::Label(btn.gameObject(), "Label", {190, 40}, {0, -38}, Say("Tunes"), 26, ui::kWhite);
    btn.onClick.Add(on(&TunesScreen::OpenPage));
    out.btnTunes = &btn;

    // The tune view: a panel over the chart's bottom (its controls and the banner).
    auto& view = ui::Image(canvas, "TuneView", {0.5f, 0}, {1080, 390}, {0, 0}, ui::kCard);
    // The anchors span the canvas's whole width, so the size set below is 0 in x, meaning no
    // difference from the parent, and the 1080 given at creation no longer counts.
    view.GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 0});
    view.GetComponent<RectTransform>()->SetPivot({0.5f, 0});
    view.GetComponent<RectTransform>()->SetSizeDelta({0, 390});
    auto& edge = ui::Image(view.gameObject(), "Edge", {0.5f, 1}, {1080, 6}, {0, 0}, ui::kTeal);
    edge.GetComponent<RectTransform>()->SetAnchors({0, 1}, {1, 1});
    edge.GetComponent<RectTransform>()->SetSizeDelta({0, 6});
    edge.raycastTarget = false;
    auto& bar = ui::Rect(view.gameObject(), "Transport", kTop, {1080, 110}, {0, -10});
    GameObject& b = bar.gameObject();
    auto& play = TransportButton(b, "btnTunePlay", -450, 140, ui::kAccent);
    auto& playIcon = ui::Icon(play.gameObject(), "Play", 64);
    auto& pause = ui::Rect(play.gameObject(), "Pause", kCentre, {60, 60});
    ui::Image(pause.gameObject(), "Left", kCentre, {18, 56}, {-14, 0}, ui::kWhite).raycastTarget = false;
    ui::Image(pause.gameObject(), "Right", kCentre, {18, 56}, {14, 0}, ui::kWhite).raycastTarget = false;
    // Both signs lie on the same button; ShowInfo shows one and hides the other by the player's
    // state.
    pause.gameObject().SetActive(false);
    play.onClick.Add([self] {
        if (TunesScreen* s = self.get(); s && s->player.get()) s->player->TogglePlay();
    });
    auto& stop = TransportButton(b, "btnTuneStop", -310, 120, ui::kTeal);
    ui::Icon(stop.gameObject(), "Stop", 56);
    stop.onClick.Add([self] {
        if (TunesScreen* s = self.get(); s && s->player.get()) s->player->Stop();
    });
    auto& slower = TransportButton(b, "btnTempoDown", -185, 110, ui::kTealLight);
    ui::Icon(slower.gameObject(), "Minus", 48);
    slower.onClick.Add([self] {
        if (TunesScreen* s = self.get()) s->Tempo(-5);
    });
    auto& tempo = ui::Label(b, "txtTempo", {140, 100}, {-55, 0}, "100 %", 36, ui::kInk, TextAnchor::MiddleCenter, true);
    auto& faster = TransportButton(b, "btnTempoUp", 75, 110, ui::kTealLight);
    ui::Icon(faster.gameObject(), "Plus", 48);
    faster.onClick.Add([self] {
        if (TunesScreen* s = self.get()) s->Tempo(5);
    });
    auto& loopA = TransportButton(b, "btnLoopA", 200, 110, ui::kTeal);
    ui::Label(loopA.gameObject(), "Label", {100, 90}, {0, 0}, "A", 44, ui::kWhite, TextAnchor::MiddleCenter, true);
    loopA.onClick.Add(on(&TunesScreen::LoopA));
    auto& loopB = TransportButton(b, "btnLoopB", 322, 110, ui::kTeal);
    ui::Label(loopB.gameObject(), "Label", {100, 90}, {0, 0}, "B", 44, ui::kWhite, TextAnchor::MiddleCenter, true);
    loopB.onClick.Add(on(&TunesScreen::LoopB));
    auto& close = TransportButton(b, "btnTuneClose", 460, 110, ui::kMuted);
    ui::Icon(close.gameObject(), "Close", 48);
    close.onClick.Add(on(&TunesScreen::CloseView));
    auto& info = ui::Label(view.gameObject(), "txtTuneInfo", {1040, 44}, {0, -142}, "", 28, ui::kInk, TextAnchor::MiddleLeft);
    info.GetComponent<RectTransform>()->SetAnchors({0.5f, 1}, {0.5f, 1});
    auto& strip = ui::Rect(view.gameObject(), "TuneStaff", {0.5f, 0}, {1080, kStripHeight}, {0, 4});
    strip.SetAnchors({0, 0}, {1, 0});
    strip.SetPivot({0.5f, 0});
    // 16 less than the panel's width, which leaves 8 on each side.
    strip.SetSizeDelta({-16, kStripHeight});
    strip.gameObject().AddComponent<RectMask2D>();
    // Mark and Bit make their objects deaf to the pointer, so this image gives the strip a surface
    // to be dragged by.
    auto& stripHit = strip.gameObject().AddComponent<engine::Image>();
    stripHit.SetColor({1, 1, 1, 0.6f});
    auto& notes = ui::Rect(strip.gameObject(), "TuneNotes", {0, 0.5f}, {0, kStripHeight});
    // Pivot on the left, as for the staff lines: Rebuild sets the width from the tune, and
    // Highlight scrolls by giving a negative x.
    notes.SetPivot({0, 0.5f});
    auto& scroll = strip.gameObject().AddComponent<ScrollRect>();
    scroll.content = &notes;
    view.gameObject().SetActive(false);
    out.view = &view.gameObject();

    // The page: a shade that closes it, the card with the list and the options.
    auto& shade = ui::Button(canvas, "TunesPage", kCentre, {1080, 1920}, {0, 0}, {0.08f, 0.12f, 0.14f, 0.55f});
    shade.GetComponent<engine::Image>()->SetSprite(nullptr);
    // Stretched over the canvas, so the shade also covers screens of other proportions than 1080
    // by 1920.
    shade.GetComponent<RectTransform>()->Stretch();
    shade.onClick.Add(on(&TunesScreen::ClosePage));
    auto& card = ui::Panel(shade.gameObject(), "Card", kCentre, {960, 1560}, {0, -20}, ui::kCard);
    ui::Label(card.gameObject(), "Title", {700, 100}, {-80, 710}, Say("Tunes"), 54, ui::kInk, TextAnchor::MiddleLeft, true);
    auto& pageClose = ui::Button(card.gameObject(), "Close", kCentre, {130, 130}, {390, 710}, ui::kTeal);
    ui::Icon(pageClose.gameObject(), "Close", 60);
    pageClose.onClick.Add(on(&TunesScreen::ClosePage));
    auto& viewport = ui::Rect(card.gameObject(), "Viewport", kTop, {880, 930}, {0, -150});
    viewport.gameObject().AddComponent<RectMask2D>();
    viewport.gameObject().AddComponent<engine::Image>().SetColor({0, 0, 0, 0.04f});
    auto& rows = ui::Rect(viewport.gameObject(), "List", kTop, {860, 0}, {0, 0});
    auto& layout = rows.gameObject().AddComponent<VerticalLayoutGroup>();
    layout.spacing = 12;
    // The list starts with no height and takes it from its rows, which gives the scroll area its
    // length.
    layout.fitHeight = true;
    auto& rowsScroll = viewport.gameObject().AddComponent<ScrollRect>();
    rowsScroll.content = &rows;
    rowsScroll.horizontal = false;
    rowsScroll.vertical = true;
    // The number passed on must match the cases in ToggleOption, and the returned box must go to
    // the field that ShowOptions colours for the same option.
    screen.optionTab = &OptionRow(card.gameObject(), "togTabFirstOnly", Say("Tunes tab first only"), -360, [self] {
        if (TunesScreen* s = self.get()) s->ToggleOption(0);
    });
    screen.optionPitch = &OptionRow(card.gameObject(), "togAtPitch", Say("Tunes at pitch"), -466, [self] {
        if (TunesScreen* s = self.get()) s->ToggleOption(1);
    });
    screen.optionCount = &OptionRow(card.gameObject(), "togCountIn", Say("Tunes count-in"), -572, [self] {
        if (TunesScreen* s = self.get()) s->ToggleOption(2);
    });
    auto& message = ui::Label(card.gameObject(), "Message", {860, 80}, {0, -680}, "", 28, ui::kMuted);
    message.wrap = true;
    shade.gameObject().SetActive(false);
    out.page = &shade.gameObject();

    screen.page = &shade.gameObject();
    screen.view = &view.gameObject();
    screen.list = &rows;
    screen.pageMessage = &message;
    screen.notes = &notes;
    screen.strip = &strip;
    screen.info = &info;
    screen.tempo = &tempo;
    screen.playIcon = &playIcon.gameObject();
    screen.pauseIcon = &pause.gameObject();
    // Only the page is registered for Escape here; the tune view is closed with its own button.
    input.pagesClosedByEscape.emplace_back(&shade.gameObject());
    return out;
}

}  // namespace scenes
