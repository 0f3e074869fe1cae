#pragma once
// One naming convention: turns catalogue note names into the names the user reads.

#include <string>
#include <vector>

#include "engine/core/object_template.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"

#include "catalogue/naming_item.h"

struct NamingConventionProperty {
    std::string name;               ///< key that selects the convention; its row's label or phrase key
    std::vector<NamingItem> notes;  ///< mappings, searched in order
    /// Optional: the convention counts from the instrument's key note (jianpu). Its mappings
    /// then name the degrees of the octave from C4 (C4 = the key note) without octave marks.
    bool movable = false;

    // The record's row in its selection list (not part of the JSON form) ------------------
    /// Makes, labels and registers the row from `rowTemplate` under `parent`, whose toggle
    /// group keeps one row of the list on.
    void Initialize(const engine::ObjectTemplate& rowTemplate, engine::RectTransform* parent);
    /// Turns the row on or off by code; a real change runs the row's handler as a tap does.
    void SetTougleState(bool isOn);
    /// The row's change handler: selects this record when its row turns on.
    void OnToggleValueChanged(engine::Toggle& toggle);
    engine::Ref<engine::GameObject> settingsButton;

    /// The displayed name of a catalogue note name: the first mapping whose name equals it
    /// exactly (same letter case). None: logs the error and returns the empty text.
    std::string GetNoteName(const std::string& noteName) const;

    /// Equal catalogue data; the row reference, once there, is deliberately not compared.
    bool operator==(const NamingConventionProperty& other) const {
        return name == other.name && notes == other.notes && movable == other.movable;
    }
};
