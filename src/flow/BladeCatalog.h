#pragma once
// The blades the shop sells, in shop order (the first one is the blade every player starts
// with). Scene data, shared by the shop screen and the thrown blade's look.
#include <string>
#include <vector>

#include "flow/BladeLook.h"
#include "platform/core/Component.h"
#include "platform/core/Singleton.h"

class BladeCatalog : public Component, public Singleton<BladeCatalog> {
    STAIRBLADE_COMPONENT(BladeCatalog)
  public:
    // Owned blades are kept as the bits of one stored int, one bit per blade.
    static constexpr int kMaxBlades = 31;

    void Awake() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& visitor) override;
    // --check: one to kMaxBlades blades, the first free, prices never negative nor falling,
    // every blade named.
    void CheckContent(std::vector<std::string>& problems) const override;

    int Count() const { return static_cast<int>(blades.size()); }
    // The blade at `index`, or the first one for an index out of range (an empty catalog is
    // refused by --check).
    const BladeLook& At(int index) const;

    std::vector<BladeLook> blades;
};
