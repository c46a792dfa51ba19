#pragma once
// Finds the objects that paths in a scene or template file name ("Canvas/Title", or in a
// template "Model/Head" below its root and "." for the root), with messages that name the
// nearest object when nothing matches. Used by SceneBuilder for references and overrides.
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/FieldJsonReader.h"

class GameObject;
class Scene;
class Transform;

class ScenePathResolver final : public ReferenceResolver {
  public:
    // How paths are read: from the scene's roots, or relative to the template's root.
    enum class PathMode { SCENE, TEMPLATE };

    // `scene` must outlive the resolver; its objects may still be added while it is used.
    ScenePathResolver(const Scene& scene, PathMode mode);

    GameObject* Resolve(std::string_view path, std::string& error) const override;

    // The objects at `path` below `level` (a list of siblings); none with `hint` saying which
    // part of the path matched nothing, and the nearest name there.
    static std::vector<GameObject*> Match(const std::vector<Transform*>& level,
                                          std::string_view path, std::string& hint);

  private:
    const Scene& scene_;
    PathMode mode_;
};
