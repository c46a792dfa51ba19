#include "flow/BladeCollection.h"

#include <cstdint>

#include "flow/BladeCatalog.h"
#include "flow/GameManager.h"
#include "platform/io/SettingsStore.h"

namespace {
uint32_t OwnedBits() {
    // The shop never sets the sign bit (a catalog holds at most 31 blades): a negative value is
    // damage, not a collection. The first blade is owned whatever the store holds.
    const int stored = SettingsStore::GetInt(BladeCollection::kKeyOwned);
    return (stored < 0 ? 0u : static_cast<uint32_t>(stored)) | 1u;
}
bool InCatalog(int index, int count) {
    return index >= 0 && index < count && index < BladeCatalog::kMaxBlades;
}
}  // namespace

bool BladeCollection::IsOwned(int index, int count) {
    return InCatalog(index, count) && (OwnedBits() & (1u << index)) != 0;
}

int BladeCollection::Chosen(int count) {
    const int stored = SettingsStore::GetInt(kKeyChosen);
    return IsOwned(stored, count) ? stored : 0;
}

bool BladeCollection::Choose(int index, int count) {
    if (!IsOwned(index, count)) {
        return false;
    }
    SettingsStore::SetInt(kKeyChosen, index);
    OnBladeChosen.Raise(index);
    return true;
}

BladeCollection::BuyResult BladeCollection::Buy(int index, const BladeCatalog& catalog,
                                                GameManager& game) {
    if (!InCatalog(index, catalog.Count())) {
        return BuyResult::NO_SUCH_BLADE;
    }
    if (IsOwned(index, catalog.Count())) {
        Choose(index, catalog.Count());
        return BuyResult::CHOSEN;
    }
    const int price = catalog.At(index).price;
    if (price > game.coinsCount) {
        return BuyResult::TOO_FEW_COINS;
    }
    // The blade, its choice and the coins it cost are saved in one write.
    {
        SettingsStore::Batch purchase;
        SettingsStore::SetInt(kKeyOwned, static_cast<int>(OwnedBits() | (1u << index)));
        game.ReduceCoinsOnUpgrade(price);
        SettingsStore::SetInt(kKeyChosen, index);
    }
    OnBladeChosen.Raise(index);
    return BuyResult::BOUGHT;
}

int BladeCollection::NewlyAffordable(const BladeCatalog& catalog, int balanceBefore, int balance) {
    int found = -1;
    for (int i = 0; i < catalog.Count(); ++i) {
        const int price = catalog.At(i).price;
        const bool newly = price <= balance && price > balanceBefore;
        if (newly && !IsOwned(i, catalog.Count()) &&
            (found < 0 || price < catalog.At(found).price)) {
            found = i;
        }
    }
    return found;
}
