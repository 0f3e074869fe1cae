#pragma once
// OrnamentsPage: the page that lists the current note's ornaments in the current language and
// plays the one chosen (through the OrnamentPlayer), with the speed and the loop switch.
//
//   Open       stops what plays, lists the current note's ornaments (or says it has none),
//              shows the page
//   Close      hides it; the close button, a tap on the shade and Escape do this
//   Choose     closes the page so the chart shows, and plays that ornament of the current note
//   SlowerSpeed / FasterSpeed   25 % steps within 25 %–100 %, shown under the word "Speed" as "NN %"
//
// While an ornament plays, a change of note, instrument or fingering stops it (checked every
// frame), so the markers never show one note's ornament over another note.
// Phrase keys: "Ornaments", "OrnamentsNone", "OrnamentsSpeed", "OrnamentsLoop" and one per kind,
// "Ornament" + the kind's stored name with a capital ("OrnamentLongRoll").

#include <string>
#include <vector>

#include "catalogue/note_ornament.h"
#include "engine/core/component.h"
#include "engine/core/object_template.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

class MainSceneController;
class OrnamentPlayer;

class OrnamentsPage : public engine::Component {
public:
    // Scene configuration -------------------------------------------------------------------
    engine::Ref<engine::GameObject> page;          ///< the shade with its card, hidden when closed
    engine::Ref<engine::RectTransform> list;       ///< parent of the ornament rows
    engine::ObjectTemplate rowTemplate;            ///< a button whose child "Label" is a Text
    engine::Ref<engine::Text> txtNote;             ///< the current note's name
    engine::Ref<engine::Text> txtNone;             ///< shown when the note takes no ornament
    engine::Ref<engine::Text> txtSpeed;            ///< "NN %"
    engine::Ref<engine::Toggle> togLoop;
    engine::Ref<MainSceneController> scene;
    engine::Ref<OrnamentPlayer> player;

    void Open();
    void Close();
    bool IsOpen() const;
    void Choose(OrnamentKind kind);
    void SlowerSpeed();
    void FasterSpeed();
    /// The kinds listed when the page was last opened.
    const std::vector<OrnamentKind>& listed() const { return listed_; }

    /// The phrase key of a kind's name ("OrnamentLongRoll").
    static std::string PhraseKey(OrnamentKind kind);

protected:
    void Start() override;
    void Update() override;

private:
    void ShowSpeed();

    std::vector<OrnamentKind> listed_;
    std::vector<engine::Ref<engine::GameObject>> rows_;  // one per kind, in kind order
    const void* playingNote_ = nullptr;  // what was current when the ornament began
    int playingVariant_ = 0;
};
