/*
 * Keeps ready-made copies of chosen objects, so that spawning and removing them during play can
 * reuse a copy. Prepare fills a pool, Take resets a copy to the original's values and wakes it,
 * and GiveBack retires it and puts it under an inactive holder object. A copy out in play is
 * listed in lent_ with its pool, which is how GiveBack recognises it. Resetting pairs the original
 * and the copy by position, so a copy whose components or children have changed is not taken back.
 */
#include "platform/core/InstancePools.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace {
// Objects and components of the biggest kept tree (a character with its bones).
constexpr size_t kResetRoom = 512;
}  // namespace

InstancePools::InstancePools(Scene& scene) : scene_(scene) {
    remap_.Reserve(kResetRoom);
    pairs_.reserve(kResetRoom);
}

// `count` is the total wanted, not an addition: asking for 5 when 3 have been made makes 2 more.
// Pools are found by the address of `original`, so it has to stay alive as long as they are used.
void InstancePools::Prepare(const GameObject& original, size_t count) {
    Pool* pool = Find(original);
    if (pool == nullptr) {
        pool = &pools_.emplace_back();
        pool->original = &original;
    }
    pool->ready.reserve(count);
    while (pool->made < count) {
        GameObject* copy = MakeCopy(*pool);
        pool->ready.emplace_back(copy);
    }
    size_t total = 0;
    for (const Pool& each : pools_) {
        total += each.made;
    }
    // Room for all copies to be out at once, so lending a prepared copy does not grow the list in
    // play.
    lent_.reserve(total);
}

void InstancePools::Prepare(const GameObject& original, size_t count, Transform& takenUnder) {
    Prepare(original, count);
    takenUnder.KeepChildRoom(count);
}

size_t InstancePools::Ready(const GameObject& original) const {
    const Pool* pool = Find(original);
    if (pool == nullptr) {
        return 0;
    }
    // A kept copy may have been freed by other means, which leaves its Ref empty, so the size of
    // the list is not the answer.
    return static_cast<size_t>(std::count_if(pool->ready.begin(), pool->ready.end(),
                                             [](const Ref<GameObject>& kept) { return kept; }));
}

size_t InstancePools::Made(const GameObject& original) const {
    const Pool* pool = Find(original);
    return pool != nullptr ? pool->made : 0;
}

// Says no while MakeCopy is running, so code that asks here before copying makes a real copy
// instead of taking one from the pool.
bool InstancePools::Keeps(const GameObject& original) const {
    return !making_ && Find(original) != nullptr;
}

GameObject* InstancePools::Take(const GameObject& original, Transform* parent) {
    // Needs a pool for `original`; ask Keeps first.
    Pool& pool = *Find(original);
    GameObject* copy = nullptr;
    while (copy == nullptr && !pool.ready.empty()) {
        copy = pool.ready.back().Get();
        pool.ready.pop_back();
    }
    if (copy == nullptr) {
        // An empty pool grows by one copy rather than failing.
        copy = MakeCopy(pool);
    }
    // A returned copy still holds the values of its last use, and the original may have changed
    // since. The reset comes before Wake so the components start from the original's values.
    Reset(original, *copy);
    JoinUpdates(*copy);
    // The pool is noted by index because its address changes when pools_ grows.
    lent_.push_back({Ref<GameObject>(copy), static_cast<size_t>(&pool - pools_.data())});
    scene_.Wake(*copy, parent);
    return copy;
}

// Takes a lent copy back. False means that `object` is not kept here, either because it was never
// lent or because its shape has changed, and its removal is left to the caller.
bool InstancePools::GiveBack(GameObject& object) {
    // Copies freed another way (with an object they were moved under) are no longer lent.
    std::erase_if(lent_, [&](const Lent& lent) {
        if (lent.object) {
            return false;
        }
        --pools_[lent.pool].made;
        return true;
    });
    const auto at = std::find_if(lent_.begin(), lent_.end(),
                                 [&](const Lent& lent) { return lent.object == &object; });
    if (at == lent_.end()) {
        return false;
    }
    // Looked up before the last entry overwrites *at. Filling the gap that way is fine because the
    // order of lent_ has no meaning.
    Pool& pool = pools_[at->pool];
    *at = lent_.back();
    lent_.pop_back();
    // A component or child added or removed in play would break the pairing by position in
    // ResetTree, so the pool lets the copy go and counts one fewer.
    if (!SameShape(*pool.original, object)) {
        --pool.made;
        return false;
    }
    Retire(object);
    object.GetTransform().SetParent(&holder_->GetTransform(), false);
    pool.ready.emplace_back(&object);
    return true;
}

// Whether `object` lies within a lent copy that GiveBack would accept. Nothing is changed here, so
// entries of freed copies can still be listed and are passed over.
bool InstancePools::GoesBack(const GameObject& object) const {
    return std::any_of(lent_.begin(), lent_.end(), [&](const Lent& lent) {
        const GameObject* copy = lent.object.Get();
        return copy != nullptr && object.GetTransform().IsChildOf(copy->GetTransform()) &&
               SameShape(*pools_[lent.pool].original, *copy);
    });
}

InstancePools::Pool* InstancePools::Find(const GameObject& original) {
    for (Pool& pool : pools_) {
        if (pool.original == &original) {
            return &pool;
        }
    }
    return nullptr;
}

const InstancePools::Pool* InstancePools::Find(const GameObject& original) const {
    return const_cast<InstancePools*>(this)->Find(original);
}

GameObject* InstancePools::MakeCopy(Pool& pool) {
    // The holder is made with the first copy. It is inactive, so nothing under it is active in the
    // hierarchy.
    if (!holder_) {
        holder_ = scene_.CreateObject("Kept Copies");
        holder_->SetActive(false);
        // Out of the roots: no search, save or report of the scene meets a kept copy. The
        // scene still owns it, and frees it with the rest.
        std::erase(scene_.roots_, &holder_->GetTransform());
    }
    making_ = true;
    GameObject* copy = scene_.Instantiate(*pool.original, &holder_->GetTransform());
    making_ = false;
    // Brings a new copy to the same state as one given back, so Take can treat both alike.
    Retire(*copy);
    Reset(*pool.original, *copy);
    ++pool.made;
    return copy;
}

// Works in three passes. The whole tree is entered in remap_ before any field is copied, as a
// field may refer to an object further down the tree; OnKept follows once all the components have
// their values, so it may look at its neighbours.
void InstancePools::Reset(const GameObject& original, GameObject& copy) {
    remap_.Clear();
    pairs_.clear();
    ResetTree(original, copy);
    remap_.Sort();
    for (auto& [source, target] : pairs_) {
        CopyFields(*source, *target, remap_);
    }
    for (auto& [source, target] : pairs_) {
        target->OnKept();
    }
}

// Needs trees of the same shape, since components and children are matched by index. The flags are
// written directly instead of through SetActive, which would send OnEnable and OnDisable.
void InstancePools::ResetTree(const GameObject& original, GameObject& copy) {
    remap_.Add(&original, &copy);
    copy.name_ = original.name_;
    copy.tag_ = original.tag_;
    copy.activeSelf_ = original.activeSelf_;
    const Transform& from = original.GetTransform();
    Transform& to = copy.GetTransform();
    to.localPosition_ = from.localPosition_;
    to.localRotation_ = from.localRotation_;
    to.localScale_ = from.localScale_;
    // The local values were set behind the transform's back, so its world values must be marked as
    // out of date.
    to.MarkWorldDirty();
    for (size_t i = 0; i < original.components_.size(); ++i) {
        Component& target = *copy.components_[i];
        target.enabled_ = original.components_[i]->enabled_;
        pairs_.emplace_back(original.components_[i].get(), &target);
    }
    const std::vector<Transform*>& children = from.Children();
    for (size_t i = 0; i < children.size(); ++i) {
        ResetTree(children[i]->GetGameObject(), to.Children()[i]->GetGameObject());
    }
}

// Ends an object's life without freeing it, children first: the systems hear that it was
// destroyed, and the scene forgets its components.
void InstancePools::Retire(GameObject& object) {
    for (Transform* child : object.GetTransform().Children()) {
        Retire(child->GetGameObject());
    }
    scene_.CallSystems([&](SceneSystem& system) { system.OnObjectDestroyed(object); });
    for (const auto& component : object.components_) {
        scene_.ForgetComponent(*component);
        component->Renew();
        // With these flags cleared the components count as never started, so the next Take can run
        // their lifecycle from the beginning.
        component->awoken_ = false;
        component->started_ = false;
        component->enableSent_ = false;
        component->destroyed_ = false;
        component->startQueued_ = false;
    }
    object.Renew();
    object.destroyPending_ = false;
}

// Puts the components back on the scene's update lists, parents before children. It must run once
// per Take, or a component would be listed twice.
void InstancePools::JoinUpdates(GameObject& object) {
    for (const auto& component : object.components_) {
        if (component->Type().HasUpdate()) {
            scene_.updaters_.push_back(component.get());
        }
        if (component->Type().HasLateUpdate()) {
            scene_.lateUpdaters_.push_back(component.get());
        }
    }
    for (Transform* child : object.GetTransform().Children()) {
        JoinUpdates(child->GetGameObject());
    }
}

// Compares component types in order and the child trees, with type descriptors told apart by
// address. Names and field values are left out because Reset overwrites them.
bool InstancePools::SameShape(const GameObject& original, const GameObject& copy) {
    if (original.components_.size() != copy.components_.size()) {
        return false;
    }
    for (size_t i = 0; i < original.components_.size(); ++i) {
        if (&original.components_[i]->Type() != &copy.components_[i]->Type()) {
            return false;
        }
    }
    const std::vector<Transform*>& from = original.GetTransform().Children();
    const std::vector<Transform*>& to = copy.GetTransform().Children();
    if (from.size() != to.size()) {
        return false;
    }
    for (size_t i = 0; i < from.size(); ++i) {
        if (!SameShape(from[i]->GetGameObject(), to[i]->GetGameObject())) {
            return false;
        }
    }
    return true;
}
