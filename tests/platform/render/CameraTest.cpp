/*
 * Checks how a camera maps points between world, viewport and screen, and which camera the active
 * scene offers as the main one. Each test starts with one camera at the origin, on an object
 * tagged MainCamera, and a 720 by 1280 screen. The mapping tests compare against hand-worked
 * points or send a point out and back. The last test switches components, objects and the scene on
 * and off in sequence, so each expectation depends on the lines before it.
 */
#include <cmath>

#include "platform/render/Camera.h"
#include "support/SceneFixture.h"

class CameraTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The camera takes its aspect from this size, so the expected values below use 720 / 1280
        // = 0.5625.
        Input::SetScreenSize({720.0f, 1280.0f});
        GameObject* object = Make("Main Camera");
        object->SetTag("MainCamera");
        camera = object->AddComponent<Camera>();
    }
    Camera* camera = nullptr;
};

TEST_F(CameraTest, WorldToViewportFollowsTheViewConventions) {
    // Half of a 60 degree vertical field of view. At distance 10 the view reaches 10 * tan(30) =
    // 5.77 up and 5.77 * 0.5625 = 3.25 to the side, which is where viewport 1 lies.
    const float tanHalf = std::tan(glm::radians(30.0f));
    const float aspect = 720.0f / 1280.0f;
    struct Case {
        glm::vec3 world;
        glm::vec3 viewport;
    };
    // Camera at the origin looking along +z: +x is right, +y is up, z is the distance ahead.
    const Case cases[] = {
        {{0, 0, 10}, {0.5f, 0.5f, 10}},
        {{10 * tanHalf * aspect, 0, 10}, {1.0f, 0.5f, 10}},
        {{0, -10 * tanHalf, 10}, {0.5f, 0.0f, 10}},
        {{-2.5f * tanHalf * aspect, 2.5f * tanHalf, 5}, {0.25f, 0.75f, 5}},
        {{0, 0, -4}, {0.5f, 0.5f, -4}},  // behind: negative z
    };
    for (const Case& c : cases) {
        const glm::vec3 v = camera->WorldToViewportPoint(c.world);
        EXPECT_NEAR(v.x, c.viewport.x, 1e-5f) << c.world.x << " " << c.world.y << " " << c.world.z;
        EXPECT_NEAR(v.y, c.viewport.y, 1e-5f);
        EXPECT_NEAR(v.z, c.viewport.z, 1e-5f);
    }
}

TEST_F(CameraTest, TurnedAndMovedCamerasRoundTrip) {
    Transform& t = camera->GetTransform();
    t.SetPosition({3.0f, 5.0f, -2.0f});
    t.SetEulerAngles({0.0f, 90.0f, 0.0f});  // yaw right: now looking along +x, right is -z
    EXPECT_NEAR(camera->WorldToViewportPoint({13.0f, 5.0f, -2.0f}).x, 0.5f, 1e-5f);
    // One unit towards -z is to the right of the turned camera, so x must pass the middle.
    EXPECT_GT(camera->WorldToViewportPoint({13.0f, 5.0f, -3.0f}).x, 0.5f);
    EXPECT_NEAR(camera->WorldToViewportPoint({13.0f, 5.0f, -2.0f}).z, 10.0f, 1e-4f);

    t.SetEulerAngles({20.0f, -12.0f, 0.0f});
    t.SetLocalScale({2.0f, 2.0f, 2.0f});  // scale does not change what a camera sees
    for (const glm::vec3 v : {glm::vec3(0.1f, 0.9f, 3.0f), glm::vec3(0.5f, 0.5f, 40.0f),
                              glm::vec3(0.8f, 0.3f, 12.0f)}) {
        const glm::vec3 back = camera->WorldToViewportPoint(camera->ViewportToWorldPoint(v));
        EXPECT_NEAR(back.x, v.x, 1e-4f);
        EXPECT_NEAR(back.y, v.y, 1e-4f);
        EXPECT_NEAR(back.z, v.z, 1e-3f);
    }
}

TEST_F(CameraTest, ViewportAndScreenPointsScaleByTheScreen) {
    // 0.25 * 720 = 180 and 0.5 * 1280 = 640, while the distance passes through unscaled.
    const glm::vec3 screen = camera->ViewportToScreenPoint({0.25f, 0.5f, 7.0f});
    EXPECT_EQ(screen, glm::vec3(180.0f, 640.0f, 7.0f));
    EXPECT_EQ(camera->ScreenToViewportPoint(screen), glm::vec3(0.25f, 0.5f, 7.0f));
    EXPECT_NEAR(camera->WorldToScreenPoint({0, 0, 10}).x, 360.0f, 1e-3f);
}

TEST_F(CameraTest, MainIsTheEnabledCameraOfTheActiveTaggedObject) {
    EXPECT_EQ(Camera::Main(), camera);
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    camera->SetEnabled(true);
    camera->GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);

    GameObject* other = Make("Other");
    other->SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), nullptr);  // tagged, but no camera on it
    Camera* second = other->AddComponent<Camera>();
    // The first camera's object is still inactive here, so the second is the only candidate.
    EXPECT_EQ(Camera::Main(), second);
    camera->GetGameObject().SetActive(true);
    EXPECT_EQ(Camera::Main(), camera);  // first in hierarchy order
    Scene::SetActive(nullptr);
    EXPECT_EQ(Camera::Main(), nullptr);
}
