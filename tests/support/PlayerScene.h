#pragma once
// Builds, in code, the player's part of a level on top of FlowScene: the level data, the player
// root with its blade (collider, kinematic body, renderer, fracture, aim line), the input reader,
// the respawn with a blade template, the start position, the camera with its follow, the ground
// and the boundary, plus the popup and score-text spawner that contact resolution feeds. For
// tests of the player; the real level scenes are tested in tests/play and tests/player.
#include <memory>
#include <string>

#include "FlowScene.h"
#include "level/LevelData.h"
#include "platform/anim/CameraFollow.h"
#include "platform/anim/MeshFracture.h"
#include "platform/core/Core.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/CameraController.h"
#include "player/CommonData.h"
#include "player/Controls.h"
#include "player/PlayerCollider.h"
#include "player/PlayerControl.h"
#include "player/PlayerFlip.h"
#include "player/PlayerLives.h"
#include "player/PlayerObjectModel.h"
#include "player/PlayerSetPos.h"
#include "player/PlayerShoot.h"
#include "ui/PlayerLivesUI.h"
#include "ui/TextUI.h"
#include "ui/UIScoreText.h"
#include "ui/UIScoreTextSpawner.h"

struct PlayerScene {
    static constexpr float kBladeScale = 0.3f;
    static constexpr float kBoundaryX = 6.0f;

    FlowScene flow;
    LevelData* level = nullptr;
    GameObject* root = nullptr;
    PlayerControl* control = nullptr;
    PlayerFlip* flip = nullptr;
    PlayerShoot* shoot = nullptr;
    PlayerSetPos* setPos = nullptr;
    GameObject* blade = nullptr;
    Controls* controls = nullptr;
    PlayerLives* lives = nullptr;
    CommonData* common = nullptr;
    GameObject* camera = nullptr;
    CameraFollow* follow = nullptr;
    CameraController* cameraController = nullptr;
    GameObject* ground = nullptr;
    Text* popup = nullptr;
    UIScoreTextSpawner* scoreTexts = nullptr;
    std::shared_ptr<ObjectTemplate> bladeTemplate;
    std::shared_ptr<ObjectTemplate> scoreTemplate;
    Asset<Material> deadMat;
    Asset<Material> liveMat;

    // The blade as the template builds it: the tip along its local +y, which the stair-direction
    // orientation (180, 90, 0) turns to the root's local -y, the throw direction.
    GameObject* MakeBlade(Scene& scene, Transform* parent) const {
        GameObject* model = scene.CreateObject("Blade", parent);
        // The spin turns the knife about its middle: the tip reaches 0.17 ahead of the root.
        model->GetTransform().SetLocalPosition({0.0f, 0.072f, 0.0f});
        model->GetTransform().SetLocalEulerAngles({180.0f, 90.0f, 0.0f});
        model->GetTransform().SetLocalScale(glm::vec3(kBladeScale));
        auto* modelComponent = model->AddComponent<PlayerObjectModel>();
        model->AddComponent<PlayerCollider>();
        auto* body = model->AddComponent<Rigidbody>();
        body->SetKinematic(true);
        body->SetUseGravity(false);
        auto* box = model->AddComponent<BoxCollider>();
        box->SetSize({0.08f, 1.16f, 0.2f});
        box->SetCenter({0.0f, 0.24f, 0.0f});
        auto* renderer = model->AddComponent<MeshRenderer>();
        renderer->mesh = {"Box", Mesh::Box()};
        renderer->sharedMaterial = liveMat;
        model->AddComponent<MeshFracture>();
        GameObject* grip = scene.CreateObject("Grip", &model->GetTransform());
        auto* gripRenderer = grip->AddComponent<MeshRenderer>();
        gripRenderer->mesh = {"Box", Mesh::Box()};
        gripRenderer->sharedMaterial = liveMat;
        GameObject* aim = scene.CreateObject("AimLine", &model->GetTransform());
        auto* dot = aim->AddComponent<MeshRenderer>();
        dot->mesh = {"Sphere", Mesh::Sphere()};
        dot->sharedMaterial = liveMat;
        aim->SetActive(false);
        modelComponent->aimLine = aim;
        return model;
    }

    // Builds everything in `scene`; every Awake/OnEnable runs once it is all wired, as in a load.
    void Build(Scene& scene) {
        deadMat = {"Dead", std::make_shared<Material>()};
        deadMat->color = Color{0.2f, 0.2f, 0.2f, 1.0f};
        liveMat = {"Live", std::make_shared<Material>()};

        bladeTemplate = std::make_shared<ObjectTemplate>("Blade");
        MakeBlade(bladeTemplate->Holder(), nullptr);
        scoreTemplate = std::make_shared<ObjectTemplate>("ScoreText");
        GameObject* scoreRoot = scoreTemplate->Holder().CreateObject("ScoreText");
        scoreRoot->AddComponent<RectTransform>();
        scoreRoot->AddComponent<UIScoreText>()->valueText = scoreRoot->AddComponent<Text>();

        scene.SuspendLifecycle();
        flow.Build(scene);
        flow.sound->throwKnife = FlowScene::Clip("throwKnife");
        flow.sound->hitMultiple = FlowScene::Clip("hitMultiple");

        level = scene.CreateObject("Level")->AddComponent<LevelData>();
        level->deadMat = deadMat;

        GameObject* managers = scene.CreateObject("PlayerManagers");
        controls = managers->AddComponent<Controls>();
        lives = managers->AddComponent<PlayerLives>();
        common = managers->AddComponent<CommonData>();
        // As in the scenes: high enough that the resting blade's tip clears the ground.
        common->playerStartPos = {-0.35f, 0.45f, -0.1f};

        root = scene.CreateObject("Player");
        root->GetTransform().SetPosition(common->playerStartPos);
        control = root->AddComponent<PlayerControl>();
        flip = root->AddComponent<PlayerFlip>();
        shoot = root->AddComponent<PlayerShoot>();
        setPos = root->AddComponent<PlayerSetPos>();
        blade = MakeBlade(scene, &root->GetTransform());
        lives->startModel = blade;
        lives->prefabModel = {"Blade", bladeTemplate};

        camera = scene.CreateObject("Main Camera");
        camera->SetTag("MainCamera");
        camera->GetTransform().SetPosition({-0.65f, 0.87f, -2.225f});
        camera->AddComponent<Camera>();
        follow = camera->AddComponent<CameraFollow>();
        follow->target = &root->GetTransform();
        cameraController = camera->AddComponent<CameraController>();

        ground = scene.CreateObject("Ground");
        ground->SetTag("Ground");
        ground->GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        ground->AddComponent<BoxCollider>()->SetSize({40.0f, 1.0f, 40.0f});
        GameObject* boundary = scene.CreateObject("Boundary");
        for (float x : {-kBoundaryX, kBoundaryX}) {
            GameObject* side = scene.CreateObject("Side", &boundary->GetTransform());
            side->SetTag("Boundary");
            side->GetTransform().SetPosition({x, 4.0f, 0.0f});
            auto* trigger = side->AddComponent<BoxCollider>();
            trigger->SetSize({1.0f, 20.0f, 20.0f});
            trigger->SetTrigger(true);
        }
        GameObject* top = scene.CreateObject("Top", &boundary->GetTransform());
        top->SetTag("Boundary");
        top->GetTransform().SetPosition({0.0f, 9.0f, 0.0f});
        auto* topTrigger = top->AddComponent<BoxCollider>();
        topTrigger->SetSize({13.0f, 1.0f, 20.0f});
        topTrigger->SetTrigger(true);

        Transform* canvas = &scene.Find("Canvas")->GetTransform();
        // The tutorial hand and its text, which the goal hit hides.
        GameObject* hand = scene.CreateObject("TutorialHand", canvas);
        flow.ui->tutorialHand = hand->AddComponent<RectTransform>();
        flow.ui->tutorialText = FlowScene::Label(scene, "TutorialText", canvas);
        GameObject* popupObject = scene.CreateObject("Popup", canvas);
        auto* popupRect = popupObject->AddComponent<RectTransform>();
        popup = popupObject->AddComponent<Text>();
        auto* textUi = popupObject->AddComponent<TextUI>();
        textUi->text = popupRect;
        textUi->textLabel = popup;
        GameObject* spawner = scene.CreateObject("ScoreTexts", canvas);
        spawner->AddComponent<RectTransform>();
        scoreTexts = spawner->AddComponent<UIScoreTextSpawner>();
        scoreTexts->textPrefab = {"ScoreText", scoreTemplate};
        // The lives display the life counter marks on each miss.
        scene.CreateObject("LivesCrosses", canvas)->AddComponent<PlayerLivesUI>();
        scene.ResumeLifecycle();
    }

    PlayerObjectModel* Model() const {
        GameObject* knife = lives->currentKnife.Get();
        return knife != nullptr ? knife->GetComponent<PlayerObjectModel>() : nullptr;
    }
    // The texts of the floating scores made so far, in order.
    std::vector<std::string> ScoreTexts() const {
        std::vector<std::string> texts;
        for (Transform* child : scoreTexts->GetTransform().Children()) {
            texts.push_back(child->GetGameObject().GetComponent<Text>()->text);
        }
        return texts;
    }
};
