#pragma once
// One instrument of the catalogue and the notes it plays, in stepping (and keyboard) order.

#include <string>
#include <vector>

#include "engine/core/object_template.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"

#include "catalogue/note.h"

struct Flute {
    std::string name;         ///< short key: selects the flute, phrase key of its title
    std::string fullName;     ///< label of the flute's row, or that label's phrase key
    std::vector<Note> notes;  ///< the notes in stepping order
    /// The instrument's key note as a pitch name ("D5", "Bb4"), optional: movable naming counts
    /// from it and it sets the spelling (flats for flat keys). Empty: fixed naming, both spellings.
    std::string keyNote;

    // The record's row in its selection list (not part of the JSON form) ------------------
    /// Makes, labels and registers the row from `rowTemplate` under `parent`, whose toggle
    /// group keeps one row of the list on.
    void Initialize(const engine::ObjectTemplate& rowTemplate, engine::RectTransform* parent);
    /// Turns the row on or off by code; a real change runs the row's handler as a tap does.
    void SetTougleState(bool isOn);
    /// The row's change handler: selects this record when its row turns on.
    void OnToggleValueChanged(engine::Toggle& toggle);
    engine::Ref<engine::GameObject> settingsButton;

    /// Equal catalogue data; the row reference, once there, is deliberately not compared.
    bool operator==(const Flute& other) const {
        return name == other.name && fullName == other.fullName && notes == other.notes && keyNote == other.keyNote;
    }
};
