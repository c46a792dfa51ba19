/*
 * Turns SDL window and app events into four independent flags, from which IsPaused() derives the
 * state. Undoing one cause therefore does not resume the game while another still holds.
 */
#include "platform/app/WindowActivity.h"

#include <SDL.h>

bool WindowActivity::Handle(const SDL_Event& event) {
    // Comparing before and after reports only real changes: minimising a window already paused for
    // lost focus returns false.
    const bool wasPaused = IsPaused();
    switch (event.type) {
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focused_ = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focused_ = true;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimized_ = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    minimized_ = false;
                    break;
                case SDL_WINDOWEVENT_HIDDEN:
                    hidden_ = true;
                    break;
                case SDL_WINDOWEVENT_SHOWN:
                    hidden_ = false;
                    break;
                default:
                    break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        // Both events of the pair set the same flag, so the second changes nothing and Handle
        // returns false for it.
        case SDL_APP_DIDENTERBACKGROUND:
            background_ = true;
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            background_ = false;
            break;
        default:
            break;
    }
    return wasPaused != IsPaused();
}
