#pragma once
// TextTranslator: placed beside a text widget whose authored text is a phrase key; on its
// first frame it replaces the text by the key's translation in the current language, once (a
// later change of language does not translate again). A key without a translation leaves the
// widget without text.

#include "engine/core/component.h"
#include "engine/ui/text.h"

class TextTranslator : public engine::Component {
public:
    /// Set in the scene; the Text on this object when not set.
    engine::Ref<engine::Text> textToTranslate;

protected:
    void Start() override;
};
