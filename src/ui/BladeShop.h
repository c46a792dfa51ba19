#pragma once
// The blade shop, opened from the title screen: one blade at a time with its look, name and
// price, arrows to browse, one action (buy, choose, or the coins still needed) and a way back.
// Buying goes through BladeCollection, which takes the coins through GameManager.
// Every control answers touch and mouse; keys and a controller reach them too: S or Tab (a
// controller's Y) opens the shop from the title, Left / Right (the d-pad, the shoulders) browse,
// Enter / Space (A) is the action, which is the shop's default button, and Esc (B, Back) closes.
#include <span>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Singleton.h"

class Button;
class GameObject;
class Image;
class Text;
struct BackCommand;
struct BladeLook;

class BladeShop : public Component, public Singleton<BladeShop> {
    STAIRBLADE_COMPONENT(BladeShop)
  public:
    static void RegisterMethods(ComponentType& type);
    static void DeclareNeeds(ComponentType& type);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    // The keys and controller buttons of the shop (and the one that opens it).
    void Update(float dt) override;
    void OnDisable() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& visitor) override;

    // The SHOP control of the title screen: shows the shop on the chosen blade.
    void OnTapOpen();
    // The back control: hides the shop and shows the title screen again.
    void OnTapClose();
    // The arrows: the blade before / after the one shown, round the end of the list.
    void OnTapPrevious();
    void OnTapNext();
    // The action control: buys the blade shown, or chooses it when owned.
    void OnTapAction();
    // Back (Esc) while the shop is open closes it, and is taken.
    void OnBack(BackCommand& command);

    bool IsOpen() const;
    // Whether a shop is showing; presses on it are not play.
    static bool IsShopOpen();

    Ref<GameObject> panelShop;
    Ref<GameObject> panelTitle;
    // The dot on the title screen's SHOP control: shown while a blade not owned is affordable.
    Ref<GameObject> shopBadge;
    Ref<Text> balanceText;
    Ref<Text> nameText;
    Ref<Text> statusText;
    Ref<Text> pageText;
    Ref<Button> actionButton;
    Ref<Text> actionText;
    // The blade drawn large: its edge, guard, grip and pommel images and the rim behind it.
    Ref<Image> previewEdge;
    Ref<Image> previewGuard;
    Ref<Image> previewGrip;
    Ref<Image> previewPommel;
    Ref<Image> previewOutline;
    // The blade on show (an index of the catalog).
    int shownBlade = 0;

  private:
    // Writes every label, the action and the preview for the blade on show.
    void Refresh();
    void ShowBadge();
    void ShowPreview(const BladeLook& look);
    void Browse(int step);
    // Whether a key of `keys` went down this frame.
    static bool AnyKeyDown(std::span<const std::string_view> keys);

    // The preview's own sizes, which the blade's shape multipliers scale.
    float guardWidth = 0.0f;
    float gripLength = 0.0f;
    float pommelY = 0.0f;
    float gripY = 0.0f;
};
