// What showing drawn things in play costs: renderers shown for the first time after the scene's
// first frame join the draw lists in room kept ahead.
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"
#include "support/AllocationCounter.h"
#include "support/SceneFixture.h"

namespace {

class RenderAllocationTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Make("Camera")->AddComponent<Camera>();  // a scene that draws has its lists from the start
        // What a level's build gives the scene's own lists: room among the roots, for starts
        // and for the walks down a tree.
        std::vector<GameObject*> gone;
        for (int i = 0; i < 40; ++i) {
            gone.push_back(Make("Gone"));
            Make("Child", &gone.back()->GetTransform())->AddComponent<Light>();
        }
        GameObject* level = Make("Level");
        for (GameObject* object : gone) {
            object->GetTransform().SetParent(&level->GetTransform());
        }
        level->SetActive(false);
        level->SetActive(true);
        scene->DestroyImmediate(level);
    }};

TEST_F(RenderAllocationTest, RenderersHiddenAtTheStartAreShownInPlayInRoomKeptAhead) {
    GameObject* hidden = Make("Hidden");
    hidden->SetActive(false);  // never listed before play
    for (int i = 0; i < 12; ++i) {
        Make("Part", &hidden->GetTransform())->AddComponent<MeshRenderer>();
    }
    Step();
    const long before = AllocationCounter::Count();
    hidden->SetActive(true);
    Step();
    EXPECT_EQ(AllocationCounter::Count() - before, 0);
    EXPECT_EQ(RenderWorld::Of(*scene)->Renderers().size(), 12u);
    EXPECT_EQ(RenderWorld::Of(*scene)->DrawSlots().size(), 12u);
}

}  // namespace
