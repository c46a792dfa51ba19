#pragma once
// Copies the fields of one component into another of the same type, remapping references that
// point inside a copied tree to the matching objects of the copy. Used by template instantiation.
#include <cstddef>
#include <utility>
#include <vector>

class Component;
class GameObject;

// The objects of a copied tree and their copies. A scene keeps one for all its copies, so that
// making objects in play does not build a map each time.
class ObjectRemap {
  public:
    void Clear() { pairs_.clear(); }
    void Reserve(size_t count) { pairs_.reserve(count); }
    void Add(const GameObject* original, GameObject* copy) { pairs_.emplace_back(original, copy); }
    // Call once every pair is added, before Find.
    void Sort();
    // The copy of `original`, or null when it is not part of the copied tree.
    GameObject* Find(const GameObject* original) const;

  private:
    std::vector<std::pair<const GameObject*, GameObject*>> pairs_;
};

// Copies every field of `source` into `target` (same concrete type). A reference whose target
// object is a key of `remap` is pointed at the mapped object; others are copied unchanged.
void CopyFields(Component& source, Component& target, const ObjectRemap& remap);
