#pragma once
// The player's blades, as the settings store keeps them beside "coins" and "levelNumber":
// "bladesOwned" holds one bit per blade of the catalog (bit i: blade i is owned), "bladeChosen"
// the blade thrown in every level. The first blade is always owned. A stored value that is
// missing, of the wrong type or out of range reads as the first blade and costs nothing else:
// owned bits beyond the catalog (a later build with more blades wrote them) are kept as stored.
#include "platform/core/Event.h"

class BladeCatalog;
class GameManager;

class BladeCollection {
  public:
    static constexpr const char* kKeyOwned = "bladesOwned";
    static constexpr const char* kKeyChosen = "bladeChosen";

    enum class BuyResult { BOUGHT, CHOSEN, TOO_FEW_COINS, NO_SUCH_BLADE };

    // Whether blade `index` of a catalog of `count` blades is owned.
    static bool IsOwned(int index, int count);
    // The chosen blade: the stored one when it is a blade of the catalog and owned, else 0.
    static int Chosen(int count);
    // Chooses an owned blade and stores it; false (nothing stored) for a blade not owned.
    static bool Choose(int index, int count);
    // The shop's action on blade `index`: an owned blade is chosen; one not owned is bought when
    // the balance (game.coinsCount) covers its price, taken through
    // GameManager::ReduceCoinsOnUpgrade, then owned and chosen. Too few coins change nothing.
    static BuyResult Buy(int index, const BladeCatalog& catalog, GameManager& game);
    // The cheapest blade not owned that `balance` pays for but `balanceBefore` did not, or -1.
    static int NewlyAffordable(const BladeCatalog& catalog, int balanceBefore, int balance);

    // Raised with the blade's index when the chosen blade changes, so the blade in the level
    // takes its look at once.
    static inline Event<int> OnBladeChosen;
};
