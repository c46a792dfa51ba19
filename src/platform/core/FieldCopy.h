#pragma once
// Copies the fields of one component into another of the same type, remapping references that
// point inside a copied tree to the matching objects of the copy. Used by template instantiation.
#include <unordered_map>

class Component;
class GameObject;

using ObjectRemap = std::unordered_map<const GameObject*, GameObject*>;

// Copies every field of `source` into `target` (same concrete type). A reference whose target
// object is a key of `remap` is pointed at the mapped object; others are copied unchanged.
void CopyFields(Component& source, Component& target, const ObjectRemap& remap);
