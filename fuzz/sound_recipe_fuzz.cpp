// Sound recipes: any text is a recipe within its limits or a refusal with a message. Short
// recipes are synthesised too, so the synthesiser meets every shape the reader lets through.
#include <string>

#include "FuzzSupport.h"
#include "platform/audio/SoundRecipe.h"
#include "platform/audio/SoundSynthesizer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuietLog();
    SoundRecipe recipe;
    std::string error;
    if (!SoundRecipe::Parse(FuzzText(data, size), "fuzz.json", recipe, error)) {
        if (error.empty()) {
            __builtin_trap();
        }
        return 0;
    }
    float sounding = 0.0f;
    for (const SoundRecipe::Layer& layer : recipe.layers) {
        sounding += layer.duration * static_cast<float>(layer.repeatCount);
    }
    // Long sounds are legal but slow to make; the budget they respect is checked by the reader.
    if ((sounding + recipe.Length()) * static_cast<float>(recipe.sampleRate) < 50000.0f) {
        SoundSynthesizer::Render(recipe);
    }
    return 0;
}
