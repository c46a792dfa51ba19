/*
 * Runs the shop that takes the place of the title panel, where blades are browsed, bought and
 * chosen. Whether panelShop is active is the only record of the shop being open. Keys and taps end
 * in the same OnTap handlers, which move shownBlade or pass it to BladeCollection; Refresh then
 * redraws the texts, button, preview and badge from the catalog, the collection and the coin
 * balance. Awake has to measure the preview parts before the first Refresh, since ShowPreview
 * works from those measures.
 */
#include "ui/BladeShop.h"

#include <span>
#include <string_view>

#include "flow/BladeCatalog.h"
#include "flow/BladeCollection.h"
#include "flow/GameManager.h"
#include "flow/GameStateManager.h"
#include "flow/SoundManager.h"
#include "platform/core/AppCommands.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {
constexpr std::string_view kOpenKeys[] = {"s", "tab", "controller y"};
constexpr std::string_view kPreviousKeys[] = {"left", "a", "controller dpleft",
                                              "controller leftshoulder"};
constexpr std::string_view kNextKeys[] = {"right", "d", "controller dpright",
                                          "controller rightshoulder"};
// A controller's B backs out of the shop as Esc does (Back is already an Esc).
constexpr std::string_view kCloseKeys[] = {"controller b"};

std::string Coins(int amount) {
    return "$ " + std::to_string(amount);
}
}  // namespace

void BladeShop::RegisterMethods(ComponentType& type) {
    type.Method("OnTapOpen", &BladeShop::OnTapOpen);
    type.Method("OnTapClose", &BladeShop::OnTapClose);
    type.Method("OnTapPrevious", &BladeShop::OnTapPrevious);
    type.Method("OnTapNext", &BladeShop::OnTapNext);
    type.Method("OnTapAction", &BladeShop::OnTapAction);
}

void BladeShop::DeclareNeeds(ComponentType& type) {
    type.NeedsInstance<BladeCatalog>("add the template flow/Managers, which holds the blades");
    type.NeedsInstance<GameManager>("add the template flow/Managers, which holds the GameManager");
}

void BladeShop::Awake() {
    RegisterInstance();
    // The sizes and positions laid out in the scene are kept as the base for ShowPreview. They
    // must be read before it first changes them, and the guard, grip and pommel must be set and
    // carry a RectTransform, as they are dereferenced at once.
    RectTransform& guard = *previewGuard->GetComponent<RectTransform>();
    RectTransform& grip = *previewGrip->GetComponent<RectTransform>();
    guardWidth = guard.SizeDelta().x;
    gripLength = grip.SizeDelta().y;
    gripY = grip.AnchoredPosition().y;
    pommelY = previewPommel->GetComponent<RectTransform>()->AnchoredPosition().y;
}

void BladeShop::OnEnable() {
    // Paired with the Unsubscribe in OnDisable, so back commands arrive only while this component
    // is enabled.
    AppCommands::back.Subscribe(this, &BladeShop::OnBack);
}

void BladeShop::Start() {
    panelShop->SetActive(false);
    ShowBadge();
}

// Lights the badge when at least one blade is not owned and costs no more than the balance: with
// 300 coins, an unowned blade at 300 is enough. Without a catalog or GameManager the loop never
// runs and the badge goes dark. It is worked out at Start and on Refresh, not per frame.
void BladeShop::ShowBadge() {
    const BladeCatalog* catalog = BladeCatalog::Instance;
    const GameManager* game = GameManager::Instance;
    bool affordable = false;
    for (int i = 0; catalog != nullptr && game != nullptr && i < catalog->Count(); ++i) {
        affordable = affordable || (!BladeCollection::IsOwned(i, catalog->Count()) &&
                                    catalog->At(i).price <= game->coinsCount);
    }
    shopBadge->SetActive(affordable);
}

void BladeShop::OnDisable() {
    AppCommands::back.Unsubscribe(this, &BladeShop::OnBack);
}

void BladeShop::OnDestroy() {
    ClearInstance();
}

void BladeShop::Fields(FieldVisitor& v) {
    v.Field("panelShop", panelShop);
    v.Field("panelTitle", panelTitle);
    v.Field("shopBadge", shopBadge);
    v.Field("balanceText", balanceText);
    v.Field("nameText", nameText);
    v.Field("statusText", statusText);
    v.Field("pageText", pageText);
    v.Field("actionButton", actionButton);
    v.Field("actionText", actionText);
    v.Field("previewEdge", previewEdge);
    v.Field("previewGuard", previewGuard);
    v.Field("previewGrip", previewGrip);
    v.Field("previewPommel", previewPommel);
    v.Field("previewOutline", previewOutline);
    v.Field("shownBlade", shownBlade);
}

bool BladeShop::IsOpen() const {
    return panelShop->ActiveSelf();
}

bool BladeShop::IsShopOpen() {
    return Instance != nullptr && Instance->IsOpen();
}

void BladeShop::Update(float dt) {
    (void)dt;
    // The closed branch returns after opening, so the press that opens the shop cannot also browse
    // in the same frame.
    if (!IsOpen()) {
        // The shop opens from the title screen only, before the level is started.
        const bool onTitle = panelTitle->ActiveInHierarchy() && GameStateManager::Instance &&
                             GameStateManager::Instance->gameState == GAME_STATE::TITLE;
        if (onTitle && AnyKeyDown(kOpenKeys)) {
            OnTapOpen();
        }
        return;
    }
    // At most one action per frame: previous wins over next, and next over close.
    if (AnyKeyDown(kPreviousKeys)) {
        OnTapPrevious();
    } else if (AnyKeyDown(kNextKeys)) {
        OnTapNext();
    } else if (AnyKeyDown(kCloseKeys)) {
        OnTapClose();
    }
}

bool BladeShop::AnyKeyDown(std::span<const std::string_view> keys) {
    for (std::string_view key : keys) {
        if (Input::GetKeyDown(key)) {
            return true;
        }
    }
    return false;
}

void BladeShop::OnTapOpen() {
    const BladeCatalog* catalog = BladeCatalog::Require("BladeShop.OnTapOpen");
    if (catalog == nullptr) {
        return;
    }
    // Browsing starts at the blade in use. The index has to be set before Refresh, which looks up
    // the catalog with it.
    shownBlade = BladeCollection::Chosen(catalog->Count());
    panelTitle->SetActive(false);
    panelShop->SetActive(true);
    Refresh();
}

void BladeShop::OnTapClose() {
    // Without this test a close call on a shut shop would bring up the title panel, even in the
    // middle of a level.
    if (!IsOpen()) {
        return;
    }
    panelShop->SetActive(false);
    panelTitle->SetActive(true);
}

void BladeShop::OnBack(BackCommand& command) {
    if (IsOpen()) {
        OnTapClose();
        // Marks the command as used up only when it closed the shop; otherwise it is left
        // untouched.
        command.taken = true;
    }
}

void BladeShop::OnTapPrevious() {
    Browse(-1);
}

void BladeShop::OnTapNext() {
    Browse(1);
}

void BladeShop::Browse(int step) {
    const BladeCatalog* catalog = BladeCatalog::Require("BladeShop.Browse");
    if (catalog == nullptr || !IsOpen()) {
        return;
    }
    const int count = catalog->Count();
    // Wraps at both ends. In C++ the remainder of a negative number is negative, so count is added
    // before the second remainder: with 5 blades, stepping back from 0 gives -1, then 4, and
    // stepping on from 4 gives 5, then 0. The count must be above 0, as it is the divisor.
    shownBlade = ((shownBlade + step) % count + count) % count;
    Refresh();
}

void BladeShop::OnTapAction() {
    BladeCatalog* catalog = BladeCatalog::Require("BladeShop.OnTapAction");
    GameManager* game = GameManager::Require("BladeShop.OnTapAction");
    if (catalog == nullptr || game == nullptr || !IsOpen()) {
        return;
    }
    // BUY and CHOOSE both come through this call; the handler does not tell them apart and leaves
    // the outcome to Buy. Only BOUGHT plays the coin sound, while the redraw below follows any
    // result.
    const BladeCollection::BuyResult result = BladeCollection::Buy(shownBlade, *catalog, *game);
    if (result == BladeCollection::BuyResult::BOUGHT && SoundManager::Instance != nullptr) {
        SoundManager::Instance->PlaySfx(SoundManager::Instance->coinCollect);
    }
    Refresh();
}

void BladeShop::Refresh() {
    const BladeCatalog* catalog = BladeCatalog::Instance;
    const GameManager* game = GameManager::Instance;
    if (catalog == nullptr || game == nullptr) {
        return;
    }
    const int count = catalog->Count();
    const BladeLook& look = catalog->At(shownBlade);
    const bool owned = BladeCollection::IsOwned(shownBlade, count);
    const bool chosen = owned && BladeCollection::Chosen(count) == shownBlade;
    const int balance = game->coinsCount;

    balanceText->SetText(Coins(balance));
    nameText->SetText(look.name);
    pageText->SetText(std::to_string(shownBlade + 1) + " / " + std::to_string(count));
    // The cases run from narrowest to widest, since a chosen blade is also owned and an owned one
    // no longer depends on its price. For a blade at 300, a balance of 300 offers "BUY $ 300",
    // while 250 shows "NEED $ 50 MORE".
    if (chosen) {
        statusText->SetText("IN YOUR HAND");
        actionText->SetText("CHOSEN");
    } else if (owned) {
        statusText->SetText("OWNED");
        actionText->SetText("CHOOSE");
    } else if (look.price <= balance) {
        statusText->SetText(Coins(look.price));
        actionText->SetText("BUY " + Coins(look.price));
    } else {
        statusText->SetText(Coins(look.price));
        actionText->SetText("NEED " + Coins(look.price - balance) + " MORE");
    }
    // Off for the chosen blade, where there is nothing left to do, and for one that is neither
    // owned nor affordable.
    actionButton->interactable = !chosen && (owned || look.price <= balance);
    ShowPreview(look);
    // A purchase changes both the balance and the owned blades, so the badge is worked out again
    // here.
    ShowBadge();
}

void BladeShop::ShowPreview(const BladeLook& look) {
    previewEdge->color = look.bladeColor;
    previewGuard->color = look.guardColor;
    previewPommel->color = look.guardColor;
    previewGrip->color = look.gripColor;
    previewOutline->color = look.outlineColor;

    RectTransform& guard = *previewGuard->GetComponent<RectTransform>();
    // look.guardWidth is a factor on the measured width: 120 at 1.5 gives 180. Starting from the
    // measure rather than the current size keeps the factors from piling up as blades are browsed.
    guard.SetSizeDelta({guardWidth * look.guardWidth, guard.SizeDelta().y});
    const BladeLook::GripFit fit = look.FitGrip(gripLength);
    RectTransform& grip = *previewGrip->GetComponent<RectTransform>();
    grip.SetSizeDelta({grip.SizeDelta().x, fit.length});
    // The shifts are added to the positions measured in Awake, for the same reason, so showing a
    // blade twice gives the same picture.
    grip.SetAnchoredPosition({grip.AnchoredPosition().x, gripY + fit.middleShift});
    RectTransform& pommel = *previewPommel->GetComponent<RectTransform>();
    pommel.SetAnchoredPosition({pommel.AnchoredPosition().x, pommelY + fit.pommelShift});
}
