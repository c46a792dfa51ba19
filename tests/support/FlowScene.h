#pragma once
// Builds, in code, the part of a level scene that the game flow needs: the bus, the state holder,
// the progress keeper, the sound manager with its two sources, and a minimal canvas with the four
// screens and every label UIManager and UILevelDisplay write. For tests of the flow and the
// screens; the real level scenes are tested in tests/play.
#include <memory>
#include <string>
#include <vector>

#include "flow/EventManager.h"
#include "flow/GameManager.h"
#include "flow/GameStateManager.h"
#include "flow/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"
#include "platform/io/SettingsStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/UILevelDisplay.h"
#include "ui/UIManager.h"

struct FlowScene {
    GameStateManager* state = nullptr;
    GameManager* game = nullptr;
    SoundManager* sound = nullptr;
    UIManager* ui = nullptr;
    UILevelDisplay* levels = nullptr;
    std::vector<Image*> markers;

    // A short click, so the sources have something to play.
    static Asset<AudioClip> Clip(const std::string& name) {
        return {name, std::make_shared<AudioClip>(name, 22050, std::vector<int16_t>(2205, 8000))};
    }

    // Builds everything in `scene`; every Awake/OnEnable runs once it is all wired, as in a load.
    void Build(Scene& scene) {
        scene.SuspendLifecycle();
        scene.CreateObject("Bus")->AddComponent<EventManager>();
        GameObject* managers = scene.CreateObject("Managers");
        state = managers->AddComponent<GameStateManager>();
        game = managers->AddComponent<GameManager>();

        GameObject* soundObject = scene.CreateObject("Sound");
        sound = soundObject->AddComponent<SoundManager>();
        auto* sfx =
            scene.CreateObject("Sfx", &soundObject->GetTransform())->AddComponent<AudioSource>();
        sfx->playOnAwake = false;
        auto* bgm =
            scene.CreateObject("Bgm", &soundObject->GetTransform())->AddComponent<AudioSource>();
        bgm->playOnAwake = false;
        sound->sfxSource = sfx;
        sound->bgmSource = bgm;
        sound->win = Clip("win");

        GameObject* canvas = scene.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        ui = canvas->AddComponent<UIManager>();
        levels = canvas->AddComponent<UILevelDisplay>();
        Transform* root = &canvas->GetTransform();
        ui->panelTitle = Panel(scene, "Title", root, true);
        ui->panelGameplay = Panel(scene, "Gameplay", root, false);
        ui->panelClear = Panel(scene, "Clear", root, false);
        ui->panelGameOver = Panel(scene, "GameOver", root, false);
        Transform* title = &ui->panelTitle->GetTransform();
        Transform* hud = &ui->panelGameplay->GetTransform();
        Transform* clear = &ui->panelClear->GetTransform();
        ui->levelText = Label(scene, "Level", title);
        ui->coinsTextTitle = Label(scene, "CoinsTitle", title);
        ui->coinsText = Label(scene, "Coins", hud);
        ui->goalCoinsCountText = Label(scene, "Earned", clear);
        ui->multipleValueTextOnClear = Label(scene, "Multiplier", clear);
        ui->gameOverTitle = Label(scene, "Headline", &ui->panelGameOver->GetTransform());
        GameObject* hand = scene.CreateObject("Hand", root);
        hand->SetActive(false);
        ui->touchHandForCursorPos = hand->AddComponent<RectTransform>();

        levels->level1 = Label(scene, "L1", title);
        levels->level2 = Label(scene, "L2", title);
        levels->level3 = Label(scene, "L3", title);
        levels->level4 = Label(scene, "L4", title);
        for (int i = 0; i < 4; ++i) {
            GameObject* marker = scene.CreateObject("Marker" + std::to_string(i), title);
            marker->AddComponent<RectTransform>();
            markers.push_back(marker->AddComponent<Image>());
            markers.back()->raycastTarget = false;  // as on the title screen: only drawn
            levels->levelImages.emplace_back(markers.back());
        }
        levels->inGameStartLevelText = Label(scene, "Current", hud);
        levels->inGameNextLevelText = Label(scene, "Next", hud);
        scene.ResumeLifecycle();
    }

    static GameObject* Panel(Scene& scene, const char* name, Transform* parent, bool active) {
        GameObject* panel = scene.CreateObject(name, parent);
        panel->AddComponent<RectTransform>();
        panel->SetActive(active);
        return panel;
    }
    static Text* Label(Scene& scene, const char* name, Transform* parent) {
        GameObject* label = scene.CreateObject(name, parent);
        label->AddComponent<RectTransform>();
        return label->AddComponent<Text>();
    }
};
