#pragma once
// Checks that every component of a freshly read scene or template has what its type declares it
// needs (ComponentType::NeedsInstance / NeedsSibling), so that a scene holding a GameManager but
// no UIManager is refused at load and by --check instead of crashing on its first frame.
#include <string>

class Scene;

class NeedsCheck {
  public:
    // What the check covers: a whole scene (instances and siblings), or a template, whose
    // instances come from the scene it is placed in (siblings only).
    enum class Scope { SCENE, TEMPLATE };

    // False with `error` = "<label>: object \"Path\", component Type needs ... (fix)" for the
    // first component whose need is missing.
    static bool Check(const Scene& scene, const std::string& label, Scope scope,
                      std::string& error);
};
