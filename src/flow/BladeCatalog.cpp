/*
 * Publishes the scene's blade list as the shared instance from Awake until OnDestroy, reports
 * content mistakes as lines of text, and looks blades up by index with a fallback to the first.
 */
#include "flow/BladeCatalog.h"

#include "platform/core/Fields.h"

void BladeCatalog::Awake() {
    RegisterInstance();
}

void BladeCatalog::OnDestroy() {
    ClearInstance();
}

void BladeCatalog::Fields(FieldVisitor& v) {
    v.Field("blades", blades);
}

void BladeCatalog::CheckContent(std::vector<std::string>& problems) const {
    // A wrong count ends the check here, since the code below reads blades.front(), which an empty
    // list does not have.
    if (blades.empty() || Count() > kMaxBlades) {
        problems.push_back("blades holds " + std::to_string(Count()) + " blades (give 1 to " +
                           std::to_string(kMaxBlades) + ": the first is the starting blade)");
        return;
    }
    if (blades.front().price != 0) {
        problems.push_back("blades[0].price is " + std::to_string(blades.front().price) +
                           " (the starting blade is owned from the start: make it 0)");
    }
    for (int i = 0; i < Count(); ++i) {
        const BladeLook& blade = blades[static_cast<size_t>(i)];
        const std::string where = "blades[" + std::to_string(i) + "]";
        if (blade.name.empty()) {
            problems.push_back(where + ".name is empty (the shop shows it: give the blade a name)");
        }
        if (blade.price < 0) {
            // Each price is compared with its direct neighbour only, and equal prices pass: 0, 50,
            // 50, 40 reports blade 3 alone.
            problems.push_back(where + ".price is negative (a price is 0 or more coins)");
        } else if (i > 0 && blade.price < blades[static_cast<size_t>(i) - 1].price) {
            problems.push_back(where + ".price is below the blade before it (the shop lists " +
                               "blades from cheapest to dearest)");
        }
    }
}

const BladeLook& BladeCatalog::At(int index) const {
    // With 3 blades, -1 and 3 both give blade 0.
    return index >= 0 && index < Count() ? blades[static_cast<size_t>(index)] : blades.front();
}
