/*
 * Compares GameManager's earnings with `shown` on each update and rewrites the label only when the
 * two differ, so unchanged frames build no string.
 */
#include "ui/UILevelEarnings.h"

#include <string>

#include "flow/GameManager.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

void UILevelEarnings::Start() {
    shown = 0;
    earnedText->GetGameObject().SetActive(false);
}

void UILevelEarnings::Update(float dt) {
    (void)dt;
    const GameManager* game = GameManager::Instance;
    if (game == nullptr || game->coinsEarnedInThisLevel == shown) {
        return;
    }
    shown = game->coinsEarnedInThisLevel;
    earnedText->SetText("+ $" + std::to_string(shown));
    // An amount that drops back to 0 also counts as a change and hides the label again.
    earnedText->GetGameObject().SetActive(shown != 0);
}

void UILevelEarnings::Fields(FieldVisitor& v) {
    v.Field("earnedText", earnedText);
    v.Field("shown", shown);
}
