#pragma once
// ScreenLayout: lays the main screen out from the canvas's size, its safe area and the screen's
// state (piano shown, instrument turned, edition), and places each object by its name through
// one table of slots. A slot whose object the scene lacks is skipped, so a feature's control
// gets its place by being built with its slot's name.
//
//   kSlots           the table: object name → area, size, how far it may grow
//   LayOut(state)    where every slot present goes (canvas space), pure
//   ScreenLayout     the component: applies LayOut to the canvas when the canvas's size or the
//                    screen's state changes, and gives the OutputController the piano
//                    positions it moves objects to
//
//  portrait, one column:             landscape, two columns under one top bar:
//    top bar (a row per 5 entries)     top bar across the screen
//    title row                         chart         | title row
//    chart: pictures or 3D view        (pictures or  | tune, note, listen and controls rows
//    tune, note, listen, controls      3D view)      | piano keyboard
//    piano keyboard                                  | banner
//    banner
// The chart takes what the rows leave; its pictures are scaled evenly to fit it.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"

class OutputController;

namespace layout {

enum class Area { TopBar, Title, Chart, Tune, Note, Listen, Controls, Piano, Banner };

struct Slot {
    std::string_view name;
    Area area;
    glm::vec2 size;             ///< canvas units; a width of 0 spans the column
    float maxWidth = 0;         ///< above size.x: the slot grows into a row's spare width up to this
    std::string_view alt = {};  ///< another name for the same slot (the 3D edition's help button)
    float above = 0;            ///< room kept free above the slot (tabs that stick out of it)
    bool whenShown = false;     ///< takes room only while its object is shown (a panel that comes and goes)
};

/// Every placed object of the main screen, in the order of its row. A feature adds its control
/// here and builds it with this name.
inline constexpr Slot kSlots[] = {
    {"btnFingering", Area::TopBar, {196, 140}},
    {"btnNaming", Area::TopBar, {196, 140}},
    {"btnPiano", Area::TopBar, {196, 140}},
    {"btnTunes", Area::TopBar, {196, 140}},
    {"btnOrnaments", Area::TopBar, {196, 140}},
    {"btnPrintChart", Area::TopBar, {196, 140}},
    {"btnSettings", Area::TopBar, {196, 140}},
    {"btnListen", Area::TopBar, {196, 140}},
    {"btnFollow", Area::TopBar, {196, 140}},
    {"btnHelp", Area::TopBar, {196, 140}, 0, "btnHelp3d"},
    {"btnYouTube", Area::TopBar, {196, 140}},
    {"btnNotesType", Area::Title, {830, 130}, 1100},
    {"Courses", Area::Title, {150, 130}},
    {"TuneView", Area::Tune, {1040, 390}, 1400, {}, 0, true},
    {"txtFingeringDescription", Area::Tune, {1040, 100}, 1400, {}, 0, true},
    {"btnCurrentNote", Area::Note, {360, 240}},
    {"btnPlayStaff", Area::Note, {640, 240}},
    {"ListenMeter", Area::Listen, {360, 60}, 0, {}, 0, true},
    {"txtListenVerdict", Area::Listen, {360, 60}, 0, {}, 0, true},
    {"btnDown", Area::Controls, {136, 150}},
    {"btnPlay", Area::Controls, {180, 180}},
    {"btnUp", Area::Controls, {136, 150}},
    {"variantsPanel", Area::Controls, {520, 150}},
    {"Keyboard", Area::Piano, {0, 400}, 0, {}, 120},
    {"AdBanner", Area::Banner, {0, 170}},
    // The chart's own: placed by the chart's rule, not in a row.
    {"Logo", Area::Chart, {600, 60}},
    {"Flute", Area::Chart, {260, 780}},
    {"Photo", Area::Chart, {280, 780}},
    {"View3D", Area::Chart, {0, 0}},
    {"StationChip", Area::Chart, {400, 130}},
};

/// The names of the two top bars, laid over the top band.
inline constexpr std::string_view kTopBars[] = {"TopBar 2D", "TopBar 3D"};
/// Objects that this screen does not show (the chip carries the station's name).
inline constexpr std::string_view kRetired[] = {"TextPositionCamera3D"};

struct Insets {
    float left = 0, bottom = 0, right = 0, top = 0;
};

struct ScreenState {
    glm::vec2 canvas{1080, 1920};  ///< canvas units
    Insets safe;                   ///< canvas units lost to notches and rounded corners
    bool piano = false;
    bool rotated = false;
    bool edition3d = false;
    /// Whether the scene has an object for this slot name.
    std::function<bool(std::string_view)> present;
    /// Whether that object is shown now (asked of the slots that take room only then).
    std::function<bool(std::string_view)> shown;
};

struct Placement {
    std::string name;
    engine::Rect box;   ///< canvas space (origin at the centre, y up), after scaling
    float scale = 1;    ///< uniform scale of the object (pictures); the size is box / scale
    bool shown = true;  ///< false: the object is hidden on this screen
};

bool IsLandscape(glm::vec2 canvas);
std::vector<Placement> LayOut(const ScreenState& state);

}  // namespace layout

class ScreenLayout : public engine::Component {
public:
    // Scene configuration -------------------------------------------------------------------
    engine::Ref<engine::GameObject> canvas;  ///< the canvas whose objects are placed
    engine::Ref<OutputController> output;    ///< piano and turn switches; gets the piano positions
    bool edition3d = false;
    layout::Insets safeArea;                 ///< canvas units

    /// Places everything for the screen as it is now.
    void Apply();

protected:
    void Start() override;
    void Update() override;

private:
    layout::ScreenState State() const;
    /// Which of the slots that come and go are shown now, one bit each (from comeAndGo_, so
    /// that the frame's check walks no tree).
    std::uint64_t ShownSlots() const;
    void FindComeAndGo();
    std::vector<std::pair<std::uint64_t, engine::Ref<engine::GameObject>>> comeAndGo_;
    glm::vec2 applied_{0};
    std::uint64_t appliedShown_ = 0;
    std::vector<engine::Ref<engine::GameObject>> hidden_;  ///< hidden by the layout for want of room
    bool appliedPiano_ = false, appliedRotated_ = false;
};
