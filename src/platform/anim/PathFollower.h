#pragma once
// Sits its object on a SplinePath at a fraction of the path's length, facing along it, and moves
// it on at `speed` when that is set. Placing sets the transform directly, like a teleport: nothing
// is swept along the way, so no trigger or contact is reported for the ground in between.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class SplinePath;

class PathFollower : public Component {
    STAIRBLADE_COMPONENT(PathFollower)

  public:
    Ref<SplinePath> path;
    // Where on the path the object sits, as a fraction of its length.
    float percent = 0.0f;
    // World units per second along the path (negative runs backwards); 0 stays put.
    float speed = 0.0f;
    // On an open path, a moving follower starts again from the other end instead of stopping.
    bool loop = false;
    // Turns the object so that its +z points along the path.
    bool alignToPath = true;

    // Places the object at `fraction` of the path now (see the header note); the fraction is
    // kept in `percent`. Does nothing but store it while there is no path.
    void SetPercent(float fraction);

    void Start() override;
    void Update(float dt) override;
    void Fields(FieldVisitor& v) override;

  private:
    void Place();
};
