#include "platform/app/GameControllers.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "platform/core/Log.h"

GameControllers::~GameControllers() {
    CloseAll();
}

void GameControllers::Handle(const SDL_Event& event) {
    if (event.type == SDL_CONTROLLERDEVICEADDED) {
        // `which` is a device index here; an already open device (reported again after a
        // re-scan) keeps its one handle.
        SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
        if (controller == nullptr) {
            return;
        }
        if (std::find(open_.begin(), open_.end(), controller) != open_.end()) {
            SDL_GameControllerClose(controller);  // SDL counts opens: undo this one
            return;
        }
        open_.push_back(controller);
        const char* name = SDL_GameControllerName(controller);
        Log::Info(std::string("game controller: ") + (name != nullptr ? name : "unnamed"));
    } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
        // `which` is the instance id of the controller that went.
        SDL_GameController* gone = SDL_GameControllerFromInstanceID(event.cdevice.which);
        auto found = std::find(open_.begin(), open_.end(), gone);
        if (gone != nullptr && found != open_.end()) {
            SDL_GameControllerClose(gone);
            open_.erase(found);
        }
    }
}

void GameControllers::Rumble(float strength, int milliseconds) {
    const float clamped = std::clamp(std::isfinite(strength) ? strength : 0.0f, 0.0f, 1.0f);
    const auto level = static_cast<Uint16>(std::lround(clamped * 0xFFFF));
    for (SDL_GameController* controller : open_) {
        // A controller without motors answers with an error; that is not news to anyone.
        SDL_GameControllerRumble(controller, level, level, static_cast<Uint32>(milliseconds));
    }
}

void GameControllers::CloseAll() {
    for (SDL_GameController* controller : open_) {
        SDL_GameControllerClose(controller);
    }
    open_.clear();
}
