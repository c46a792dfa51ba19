/*
 * Works out two sizes with plain integer and rounding arithmetic, keeping no state: the centred
 * 9:16 area inside a drawable, and the size a window should open with. Both raise sides below 1 to
 * 1, so no zero-sized result comes out.
 */
#include "platform/app/PlayArea.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

PlayArea PlayArea::Fit(glm::ivec2 drawable) {
    const glm::ivec2 whole = glm::max(drawable, glm::ivec2(1));
    PlayArea area;
    // Integer cross-multiplication decides the side that limits, so an exact 9:16 window gets
    // no bars from rounding.
    if (static_cast<long long>(whole.x) * kAspectHeight >=
        static_cast<long long>(whole.y) * kAspectWidth) {
        area.size.y = whole.y;
        // A 1920 x 1080 drawable is limited by its height: the width is 607.5, rounded to 608, and
        // the origin becomes (656, 0).
        area.size.x = std::clamp(static_cast<int>(std::lround(static_cast<double>(whole.y) *
                                                              kAspectWidth / kAspectHeight)),
                                 1, whole.x);
    } else {
        area.size.x = whole.x;
        area.size.y = std::clamp(static_cast<int>(std::lround(static_cast<double>(whole.x) *
                                                              kAspectHeight / kAspectWidth)),
                                 1, whole.y);
    }
    // An odd leftover pixel goes to the right or top bar, as the division drops the half.
    area.origin = (whole - area.size) / 2;
    return area;
}

glm::ivec2 PlayArea::WindowSize(glm::ivec2 asked, bool askedGiven, glm::ivec2 usable) {
    glm::ivec2 size = glm::max(asked, glm::ivec2(1));
    if (usable.x <= 0 || usable.y <= 0) {
        return size;
    }
    if (!askedGiven) {
        // However dense the screen: the same share of it, as a phone's portrait screen is whole.
        const int height = static_cast<int>(usable.y * 0.9);
        const int width = height * kAspectWidth / kAspectHeight;
        if (height >= 1 && width >= 1 && width <= usable.x) {
            return {width, height};
        }
    }
    if (size.x > usable.x || size.y > usable.y) {
        // The smaller ratio makes both sides fit: 720 x 1280 in 1920 x 1080 scales by 0.84375 to
        // 607 x 1080.
        const double fit = std::min(static_cast<double>(usable.x) / size.x,
                                    static_cast<double>(usable.y) / size.y);
        size = glm::max(glm::ivec2(static_cast<int>(size.x * fit), static_cast<int>(size.y * fit)),
                        glm::ivec2(1));
    }
    return size;
}
