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
#include <cmath>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/layout.h"
#include "scene/input_controller.h"
#include "scene/main_scene_controller.h"
#include "scenes/scenes.h"
#include "scenes/staff.h"
#include "scenes/ui_kit.h"
#include "tunes/tab.h"
#include "tunes/tune_book.h"
#include "tunes/tune_player.h"

namespace scenes {
using namespace engine;

namespace {

constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kTop{0.5f, 1.0f};
const glm::vec4 kOutOfRange = engine::Rgb(0xC0392B);
const glm::vec4 kHighlight{0.85f, 0.51f, 0.17f, 0.28f};

// The staff strip: half a line gap per diatonic step, the bottom line (E4) a little above the
// strip's middle, the tab below it.
constexpr float kStep = 7;
constexpr float kStaffBottom = 8;
constexpr float kTabTop = -22, kTabHole = 13;
constexpr float kStripHeight = 220;

std::string Say(const std::string& key) {
    const std::string t = Engine::Current().localization().Text(key);
    return t.empty() ? key : t;
}

/// Positions of the key signature's sharps and flats (steps above E4), in the order they are written.
constexpr int kSharpSteps[] = {8, 5, 9, 6, 3, 7, 4};  // F C G D A E B
constexpr int kFlatSteps[] = {4, 7, 3, 6, 2, 5, 1};   // B E A D G C F

/// The tunes' controller: the page, the view, the options; the book and the player sit beside it.
class TunesScreen : public Component {
public:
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
    bool tabFirstOnly = false;

    void OpenPage() {
        RebuildList();
        if (GameObject* p = page.get()) p->SetActive(true);
    }
    void ClosePage() {
        if (GameObject* p = page.get()) p->SetActive(false);
    }
    void CloseView() {
        if (tunes::TunePlayer* pl = player.get()) pl->Stop();
        if (GameObject* v = view.get()) v->SetActive(false);
    }

    void Show(std::shared_ptr<const tunes::Tune> tune) {
        tunes::TunePlayer* pl = player.get();
        if (!pl || !tune) return;
        pl->SetTune(std::move(tune));
        ClosePage();
        if (GameObject* v = view.get()) v->SetActive(true);
        Rebuild();
    }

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
        if (pl->loop()) {
            pl->ClearLoop();
            loopA_ = -1;
        } else {
            loopA_ = pl->currentBar();
        }
        ShowInfo();
    }
    void LoopB() {
        tunes::TunePlayer* pl = player.get();
        if (!pl || !pl->tune()) return;
        const int a = loopA_ >= 0 ? loopA_ : (pl->tune()->playedBars.empty() ? 1 : pl->tune()->playedBars.front().bar);
        const int b = pl->currentBar();
        pl->SetLoop(std::min(a, b), std::max(a, b));
        ShowInfo();
    }

    void Tempo(int delta) {
        if (tunes::TunePlayer* pl = player.get()) pl->SetTempoPercent(pl->tempoPercent() + delta);
        ShowInfo();
    }

protected:
    void Start() override {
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
    }

    void Update() override {
        // Another instrument: new tab, new marks.
        if (!main_) main_ = Engine::Current().FindObjectOfType<MainSceneController>();
        const MainSceneController* main = main_.get();
        const Flute* flute = main ? main->currentFlute : nullptr;
        if (flute != shownFlute_ && player.get() && player->tune()) Rebuild();
        if (Engine::Current().input().GetKeyDown(KeyCode::Space) && view.get() && view->activeSelf() &&
            !(page.get() && page->activeSelf()))
            player->TogglePlay();
    }

private:
    void ShowOptions() {
        const tunes::TunePlayer* pl = player.get();
        auto mark = [](Ref<engine::Image>& box, bool on) {
            if (engine::Image* i = box.get()) i->SetColor(on ? ui::kAccent : ui::kPaper);
        };
        mark(optionTab, tabFirstOnly);
        mark(optionPitch, pl && pl->transposition == tunes::Transposition::AtPitch);
        mark(optionCount, pl && pl->countIn);
    }

    void RebuildList() {
        RectTransform* l = list.get();
        tunes::TuneBook* b = book.get();
        if (!l || !b) return;
        for (auto& child : l->gameObject().children()) Object::Destroy(child.get());
        Ref<TunesScreen> self(this);
        for (std::size_t i = 0; i < b->tunes.size(); ++i) {
            const tunes::Tune& t = *b->tunes[i];
            auto& row = ui::Button(l->gameObject(), "TuneRow", kTop, {860, 112}, {0, 0}, ui::kPaper);
            ui::Label(row.gameObject(), "Title", {800, 56}, {0, 18}, t.title, 42, ui::kInk, TextAnchor::MiddleLeft, true);
            ui::Label(row.gameObject(), "About", {800, 40}, {0, -28}, t.rhythm + "  ·  " + t.key + (t.origin.empty() ? "" : "  ·  " + t.origin),
                      28, ui::kMuted, TextAnchor::MiddleLeft);
            row.onClick.Add([self, i] {
                if (TunesScreen* s = self.get(); s && s->book.get()) s->book->Pick(i);
            });
        }
        if (auto* layout = l->gameObject().GetComponent<VerticalLayoutGroup>()) layout->Arrange();
        if (engine::Text* m = pageMessage.get())
            m->SetText(b->lastError.empty() ? Say("Tunes drop hint") : Say("Tunes open error") + ": " + b->lastError);
        if (engine::Text* m = pageMessage.get()) m->SetColor(b->lastError.empty() ? ui::kMuted : kOutOfRange);
    }

    /// The tune on the staff with its tab, for the current instrument.
    void Rebuild() {
        tunes::TunePlayer* pl = player.get();
        RectTransform* content = notes.get();
        if (!pl || !pl->tune() || !content) return;
        const tunes::Tune& tune = *pl->tune();
        const MainSceneController* main = Engine::Current().FindObjectOfType<MainSceneController>();
        const Flute* flute = main && main->ready() ? main->currentFlute : nullptr;
        shownFlute_ = flute;
        const int shift = pl->shift();
        for (auto& child : content->gameObject().children()) Object::Destroy(child.get());
        heads_.assign(tune.written.size(), Ref<engine::Image>());
        noteX_.assign(tune.written.size(), 0.0f);
        outOfRange_.assign(tune.written.size(), false);
        GameObject& root = content->gameObject();
        const float staffTop = kStaffBottom + 8 * kStep;
        auto line = [&](float x, float y, float w, float h, glm::vec4 c = ui::kInk) {
            ui::Image(root, "Line", {0, 0.5f}, {w, h}, {x, y}, c).raycastTarget = false;
        };
        auto text = [&](float x, float y, const std::string& s, float size, glm::vec4 c = ui::kInk, bool serif = false) {
            auto& t = ui::Label(root, "Mark", {size * 2.4f, size * 2.2f}, {x, y}, s, size, c);
            t.GetComponent<RectTransform>()->SetAnchors({0, 0.5f}, {0, 0.5f});
            if (serif) t.font = FontFamily::Serif;
            t.raycastTarget = false;
        };
        // The clef and the key signature.
        auto& clef = ui::Label(root, "Clef", {kStep * 10, kStep * 18}, {34, kStaffBottom + kStep * 3.1f}, "\U0001D11E", kStep * 13.2f, ui::kInk);
        clef.GetComponent<RectTransform>()->SetAnchors({0, 0.5f}, {0, 0.5f});
        clef.font = FontFamily::Serif;
        float x = 72;
        int sharps = 0, flats = 0;
        for (int a : tune.keyAlter) (a > 0 ? sharps : flats) += a != 0;
        for (int i = 0; i < sharps; ++i, x += 15) text(x, kStaffBottom + kSharpSteps[i] * kStep, "\u266F", 26, ui::kInk, true);
        for (int i = 0; i < flats; ++i, x += 15) text(x, kStaffBottom + kFlatSteps[i] * kStep + 3, "\u266D", 26, ui::kInk, true);
        x += 26;
        const float staffStart = 10;
        int previousMidi = -2;
        for (std::size_t w = 0; w < tune.written.size(); ++w) {
            const tunes::WrittenNote& n = tune.written[w];
            // Bar lines (and repeat dots) before the note.
            if (n.barBefore != tunes::BarKind::None) {
                const bool thick = n.barBefore != tunes::BarKind::Single;
                if (n.barBefore == tunes::BarKind::RepeatEnd || n.barBefore == tunes::BarKind::RepeatBoth) {
                    text(x - 4, kStaffBottom + 4 * kStep, ":", 28);
                    x += 10;
                }
                line(x, kStaffBottom + 4 * kStep, thick ? 5 : 2, 8 * kStep + 2);
                x += 14;
                if (n.barBefore == tunes::BarKind::RepeatStart || n.barBefore == tunes::BarKind::RepeatBoth) {
                    text(x - 6, kStaffBottom + 4 * kStep, ":", 28);
                    x += 10;
                }
                if (w > 0 && n.bar > 0) text(x + 4, kStaffBottom - 14, std::to_string(n.bar), 16, ui::kMuted);
            }
            if (n.ending > 0) text(x + 14, staffTop + 36, std::to_string(n.ending) + ".", 20, ui::kTeal);
            const float advance = std::clamp(40.0f * std::sqrt(static_cast<float>(n.length.ToDouble() * 8)), 40.0f, 110.0f);
            const float cx = x + 22;
            noteX_[w] = cx;
            if (!n.chord.empty()) text(cx, staffTop + 36, n.chord, 18, ui::kTeal);
            if (n.midi < 0) {
                text(cx, kStaffBottom + 4 * kStep, n.length >= tune.meter.measure() && !tune.meter.free() ? "\u2014" : "\U0001D13D", 30, ui::kInk, true);
                previousMidi = -2;
                x += advance;
                continue;
            }
            auto placed = PlaceOnStaff(tunes::PitchName(n.midi));
            if (!placed) {
                x += advance;
                continue;
            }
            const float y = kStaffBottom + placed->step * kStep;
            for (int s : placed->ledgers) line(cx - 13, kStaffBottom + s * kStep, 26, 2);
            const int sounding = n.midi + shift;
            const tunes::TabMark tab = flute ? tunes::TabFor(*flute, sounding) : tunes::TabMark{};
            const bool out = flute && tab.outOfRange;
            outOfRange_[w] = out;
            const glm::vec4 colour = out ? kOutOfRange : ui::kInk;
            if (n.explicitAccidental)
                text(cx - 17, y + (placed->accidental == 'b' ? 3 : 0),
                     placed->accidental == '#' ? "\u266F" : placed->accidental == 'b' ? "\u266D" : "\u266E", 24, colour, true);
            auto& head = ui::Image(root, "Head", {0, 0.5f}, {17, 13}, {cx, y}, colour, ui::Sprite("Circle"));
            head.raycastTarget = false;
            head.transform().SetLocalEulerAngles({0, 0, 20});
            heads_[w] = &head;
            if (n.length >= tunes::Rational(1, 2)) {  // open note heads for halves and wholes
                auto& hollow = ui::Image(head.gameObject(), "Hollow", kCentre, {10, 6}, {0, 0}, ui::kCard, ui::Sprite("Circle"));
                hollow.raycastTarget = false;
            }
            if (n.length < tunes::Rational(1)) {
                const float stemX = placed->stemUp ? cx + 7 : cx - 7;
                line(stemX - 1, placed->stemUp ? y + 14 : y - 14, 2, 28, colour);
            }
            if (n.roll) text(cx, std::max(y + 30, staffTop + 12), "~", 24, ui::kTeal);
            // The tab: six holes, top hole first, and "+" for the second octave.
            const bool firstOfRun = n.midi != previousMidi;
            previousMidi = n.midi;
            if (!flute || (tabFirstOnly && !firstOfRun)) {
                x += advance;
                continue;
            }
            if (out) {
                text(cx, kTabTop - 2.5f * kTabHole, "\u00D7", 30, kOutOfRange);
            } else {
                int state[6] = {0, 0, 0, 0, 0, 0};  // 0 open, 1 half, 2 closed
                std::string token;
                for (char c : tab.holes + " ") {
                    if (c != ' ') {
                        token += c;
                        continue;
                    }
                    if (!token.empty() && token[0] >= '0' && token[0] <= '5') {
                        int& st = state[token[0] - '0'];
                        st = std::max(st, token.size() == 1 ? 2 : 1);
                    }
                    token.clear();
                }
                for (int h = 0; h < 6; ++h) {
                    const char* sprite = state[h] == 2 ? "HoleClosed" : state[h] == 1 ? "HoleHalf" : "HoleOpen";
                    ui::Image(root, "TabHole", {0, 0.5f}, {11, 11}, {cx, kTabTop - h * kTabHole - (h >= 3 ? 3 : 0)}, ui::kWhite,
                              ui::Sprite(sprite))
                        .raycastTarget = false;
                }
                if (tab.secondOctave) text(cx, kTabTop - 6 * kTabHole - 8, "+", 22, ui::kInk);
            }
            x += advance;
        }
        // Closing bar line, and the staff's lines under everything drawn so far.
        line(x, kStaffBottom + 4 * kStep, 5, 8 * kStep + 2);
        x += 30;
        for (int l = 0; l < 5; ++l) {
            auto& staffLine = ui::Image(root, "StaffLine", {0, 0.5f}, {x - staffStart, 2}, {staffStart, kStaffBottom + 2 * l * kStep}, ui::kInk);
            staffLine.raycastTarget = false;
            staffLine.GetComponent<RectTransform>()->SetPivot({0, 0.5f});
            staffLine.gameObject().SetSiblingIndex(0);
        }
        auto& hl = ui::Image(root, "Current", {0, 0.5f}, {40, kStripHeight - 8}, {-100, 0}, kHighlight);
        hl.raycastTarget = false;
        hl.gameObject().SetSiblingIndex(0);
        highlight = &hl;
        content->SetSizeDelta({x, kStripHeight});
        content->SetAnchoredPosition({0, 0});
        lastHead_ = -1;
        Highlight(pl->currentWritten());
        ShowInfo();
    }

    void Highlight(int written) {
        if (lastHead_ >= 0 && lastHead_ < static_cast<int>(heads_.size()))
            if (engine::Image* h = heads_[static_cast<std::size_t>(lastHead_)].get())
                h->SetColor(outOfRange_[static_cast<std::size_t>(lastHead_)] ? kOutOfRange : ui::kInk);
        lastHead_ = written;
        engine::Image* hl = highlight.get();
        if (written < 0 || written >= static_cast<int>(heads_.size())) {
            if (hl) hl->gameObject().SetActive(false);
            ShowInfo();
            return;
        }
        if (engine::Image* h = heads_[static_cast<std::size_t>(written)].get()) h->SetColor(ui::kAccent);
        const float cx = noteX_[static_cast<std::size_t>(written)];
        if (hl) {
            hl->gameObject().SetActive(true);
            hl->GetComponent<RectTransform>()->SetAnchoredPosition({cx, 0});
        }
        // Keep the note a third of the way in.
        if (RectTransform* content = notes.get(); content && strip.get()) {
            const float width = strip->rect().width;
            const float room = std::max(0.0f, content->sizeDelta().x - width);
            content->SetAnchoredPosition({-std::clamp(cx - width / 3, 0.0f, room), 0});
        }
        ShowInfo();
    }

    void ShowInfo() {
        const tunes::TunePlayer* pl = player.get();
        if (!pl) return;
        if (engine::Text* t = tempo.get()) t->SetText(std::to_string(pl->tempoPercent()) + " %");
        const bool playing = pl->state() == tunes::TunePlayer::State::Playing || pl->state() == tunes::TunePlayer::State::CountIn;
        if (GameObject* i = playIcon.get()) i->SetActive(!playing);
        if (GameObject* i = pauseIcon.get()) i->SetActive(playing);
        engine::Text* t = info.get();
        if (!t || !pl->tune()) return;
        std::string s = pl->tune()->title + "   " + Say("Tunes bar") + " " + std::to_string(pl->currentBar());
        if (auto loop = pl->loop()) s += "   " + Say("Tunes loop") + " " + std::to_string(loop->first) + "\u2013" + std::to_string(loop->second);
        else if (loopA_ >= 0) s += "   " + Say("Tunes loop") + " " + std::to_string(loopA_) + "\u2013";
        if (pl->state() == tunes::TunePlayer::State::CountIn) s += "   " + Say("Tunes count-in") + " " + std::to_string(pl->countInBeat());
        const int missing = static_cast<int>(std::count(outOfRange_.begin(), outOfRange_.end(), true));
        if (missing > 0) s += "   " + std::to_string(missing) + " " + Say("Tunes out of range");
        t->SetText(s);
    }

    std::vector<Ref<engine::Image>> heads_;
    std::vector<float> noteX_;
    std::vector<bool> outOfRange_;
    int lastHead_ = -1;
    int loopA_ = -1;
    const Flute* shownFlute_ = nullptr;
    Ref<MainSceneController> main_;
};

/// A check-box option row of the page: the box's image is returned.
engine::Image& OptionRow(GameObject& card, const std::string& name, const std::string& label, float y, std::function<void()> onTap) {
    auto& row = ui::Button(card, name, kCentre, {860, 96}, {0, y}, ui::kPaper);
    auto& box = ui::Panel(row.gameObject(), "Box", kCentre, {52, 52}, {-380, 0}, ui::kPaper);
    box.raycastTarget = false;
    auto& text = ui::Label(row.gameObject(), "Label", {740, 90}, {40, 0}, label, 32, ui::kInk, TextAnchor::MiddleLeft);
    text.wrap = true;
    row.onClick.Add(std::move(onTap));
    return box;
}

engine::Button& TransportButton(GameObject& bar, const std::string& name, float x, float width, glm::vec4 colour) {
    return ui::Button(bar, name, {0.5f, 0.5f}, {width, 104}, {x, 0}, colour);
}

}  // namespace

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
    auto on = [self](void (TunesScreen::*m)()) {
        return [self, m] {
            if (TunesScreen* s = self.get()) (s->*m)();
        };
    };

    // The button (provisional place, see above).
    auto& btn = ui::Button(chart, "btnTunes", kTop, {200, 130}, {-420, -315}, ui::kTeal);
    ui::Label(btn.gameObject(), "Note", {60, 70}, {-62, 4}, "\u266B", 50, ui::kWhite).font = FontFamily::Serif;
    ui::Label(btn.gameObject(), "Label", {140, 60}, {26, 0}, Say("Tunes"), 32, ui::kWhite, TextAnchor::MiddleCenter, true);
    btn.onClick.Add(on(&TunesScreen::OpenPage));
    out.btnTunes = &btn;

    // The tune view: a panel over the chart's bottom (its controls and the banner).
    auto& view = ui::Image(canvas, "TuneView", {0.5f, 0}, {1080, 390}, {0, 0}, ui::kCard);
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
    strip.SetSizeDelta({-16, kStripHeight});
    strip.gameObject().AddComponent<RectMask2D>();
    auto& stripHit = strip.gameObject().AddComponent<engine::Image>();
    stripHit.SetColor({1, 1, 1, 0.6f});
    auto& notes = ui::Rect(strip.gameObject(), "TuneNotes", {0, 0.5f}, {0, kStripHeight});
    notes.SetPivot({0, 0.5f});
    auto& scroll = strip.gameObject().AddComponent<ScrollRect>();
    scroll.content = &notes;
    view.gameObject().SetActive(false);
    out.view = &view.gameObject();

    // The page: a shade that closes it, the card with the list and the options.
    auto& shade = ui::Button(canvas, "TunesPage", kCentre, {1080, 1920}, {0, 0}, {0.08f, 0.12f, 0.14f, 0.55f});
    shade.GetComponent<engine::Image>()->SetSprite(nullptr);
    shade.GetComponent<RectTransform>()->Stretch();
    shade.onClick.Add(on(&TunesScreen::ClosePage));
    auto& card = ui::Panel(shade.gameObject(), "Card", kCentre, {960, 1560}, {0, -20}, ui::kCard);
    ui::Label(card.gameObject(), "Title", {700, 100}, {-80, 710}, Say("Tunes"), 54, ui::kInk, TextAnchor::MiddleLeft, true);
    auto& pageClose = ui::Button(card.gameObject(), "Close", kCentre, {130, 130}, {390, 710}, ui::kTeal);
    ui::Icon(pageClose.gameObject(), "Close", 60);
    pageClose.onClick.Add(on(&TunesScreen::ClosePage));
    auto& viewport = ui::Rect(card.gameObject(), "Viewport", kTop, {880, 960}, {0, -150});
    viewport.gameObject().AddComponent<RectMask2D>();
    viewport.gameObject().AddComponent<engine::Image>().SetColor({0, 0, 0, 0.04f});
    auto& rows = ui::Rect(viewport.gameObject(), "List", kTop, {860, 0}, {0, 0});
    auto& layout = rows.gameObject().AddComponent<VerticalLayoutGroup>();
    layout.spacing = 12;
    layout.fitHeight = true;
    auto& rowsScroll = viewport.gameObject().AddComponent<ScrollRect>();
    rowsScroll.content = &rows;
    rowsScroll.horizontal = false;
    rowsScroll.vertical = true;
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
    input.pagesClosedByEscape.emplace_back(&shade.gameObject());
    return out;
}

}  // namespace scenes
