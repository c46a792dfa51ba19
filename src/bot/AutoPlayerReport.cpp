// AutoPlayer's modes and its report: the names the command line and the report use, and what
// the run report says of the bot's level. The bot's frame is in AutoPlayer.cpp.
#include <cmath>

#include "bot/AutoPlayer.h"
#include "flow/GameManager.h"
#include "flow/GameStateManager.h"
#include "level/LevelData.h"
#include "platform/core/Scene.h"
#include "platform/io/SceneManager.h"
#include "platform/io/SettingsStore.h"

namespace {
const char* ModeName(BotMode mode) {
    switch (mode) {
        case BotMode::HEAD:
            return "head";
        case BotMode::BODY:
            return "body";
        case BotMode::MISS:
            return "miss";
    }
    return "head";
}
}  // namespace

bool AutoPlayer::ParseMode(std::string_view text, Mode& mode) {
    for (Mode each : {Mode::HEAD, Mode::BODY, Mode::MISS}) {
        if (text == ModeName(each)) {
            mode = each;
            return true;
        }
    }
    return false;
}

Json AutoPlayer::Report() const {
    return finished_ ? snapshot_ : Describe(SceneManager::ActiveScene());
}

Json AutoPlayer::Describe(Scene* scene) const {
    Json out = Json::object();
    out["mode"] = human_ ? "human:" + human_->name : std::string(ModeName(mode_));
    if (hand_) {
        out["seed"] = hand_->Seed();  // where the person's reactions and scatter were drawn from
    }
    out["level"] = level_;
    out["finished"] = finished_;
    out["endFrame"] = frame_;
    // Game time from the level's load (its title screen) to its end, or to now.
    out["seconds"] = std::round(static_cast<double>(levelSeconds_) * 10.0) / 10.0;
    DescribeLevel(scene, out);
    throwLog_.AddCounts(out);
    // What the bot measured of the blade: how far its tip hangs ahead of the root.
    out["bladeReach"] = std::round(static_cast<double>(sight_.BladeReach()) * 1000.0) / 1000.0;
    out["throwLog"] = throwLog_.Entries();
    return out;
}

void AutoPlayer::DescribeLevel(Scene* scene, Json& out) const {
    if (scene != nullptr && scene->Name() == level_ && GameStateManager::Instance != nullptr) {
        const GAME_STATE state = GameStateManager::Instance->gameState;
        out["state"] = EnumInfoOf(state).NameOf(static_cast<int>(state));
    } else {
        out["state"] = nullptr;
    }
    out["lives"] = LevelData::Instance != nullptr ? Json(LevelData::Instance->lives) : Json();
    out["coinsEarned"] = GameManager::Instance != nullptr
                             ? Json(GameManager::Instance->coinsEarnedInThisLevel)
                             : Json();
    out["coins"] = SettingsStore::GetInt("coins");
    out["storedLevel"] = SettingsStore::GetInt("levelNumber");
}
