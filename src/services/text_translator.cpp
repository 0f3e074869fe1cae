/*
 * Translates in place: the widget's current text is the key, so a second run would look up the
 * translation instead of the key.
 */
#include "services/text_translator.h"

#include "engine/core/engine.h"
#include "engine/platform/log.h"

void TextTranslator::Start() {
    engine::Text* text = textToTranslate.get();
    if (!text) text = GetComponent<engine::Text>();
    if (!text) {
        engine::Log::Error("The TextTranslator on '" + gameObject().name() + "' has no text to translate");
        return;
    }
    text->SetText(engine::Engine::Current().localization().Text(text->text()));
}
