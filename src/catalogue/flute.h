#pragma once
// One instrument of the catalogue and the notes it plays, in stepping (and keyboard) order.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object_template.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"

#include "catalogue/note.h"

/// The instrument families whose pictures and sounds differ; a flute names one in its optional
/// member "family", and a flute without it is a tin whistle (older catalogues show every
/// instrument so). The authoring tools' list is FAMILIES in tools/catalogue/catalogue_json.py.
inline constexpr std::array<std::string_view, 3> FLUTE_FAMILIES{"tinWhistle", "lowWhistle", "woodenFlute"};
inline constexpr std::string_view DEFAULT_FLUTE_FAMILY = FLUTE_FAMILIES[0];

/// The packaged picture of a fingering for a family: the tin whistle's is the variant's photoName
/// itself ("Fingering_0_1"), another family's has the family in front ("lowWhistle_Fingering_0_1").
std::string FamilyPhotoName(std::string_view family, const std::string& photoName);

struct Flute {
    std::string name;         ///< short key: selects the flute, phrase key of its title
    std::string fullName;     ///< label of the flute's row, or that label's phrase key
    std::vector<Note> notes;  ///< the notes in stepping order
    /// The instrument's key note as a pitch name ("D5", "Bb4"), optional: movable naming counts
    /// from it and it sets the spelling (flats for flat keys). Empty: fixed naming, both spellings.
    std::string keyNote;
    std::string family;       ///< optional "family": one of FLUTE_FAMILIES, or empty: the tin whistle

    // The record's row in its selection list (not part of the JSON form) ------------------
    /// Makes, labels and registers the row from `rowTemplate` under `parent`, whose toggle
    /// group keeps one row of the list on.
    void Initialize(const engine::ObjectTemplate& rowTemplate, engine::RectTransform* parent);
    /// Turns the row on or off by code; a real change runs the row's handler as a tap does.
    void SetTougleState(bool isOn);
    /// The row's change handler: selects this record when its row turns on.
    void OnToggleValueChanged(engine::Toggle& toggle);
    engine::Ref<engine::GameObject> settingsButton;

    /// The family whose pictures show this flute: its member, or the tin whistle when the
    /// member is empty or names no family (the catalogue check reports that one).
    std::string_view Family() const;

    /// Equal catalogue data; the row reference, once there, is deliberately not compared.
    bool operator==(const Flute& other) const {
        return name == other.name && fullName == other.fullName && family == other.family && notes == other.notes &&
               keyNote == other.keyNote;
    }
};
