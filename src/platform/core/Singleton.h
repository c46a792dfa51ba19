#pragma once
// The managers' static `Instance` field: set on creation (Awake), cleared on destruction when it
// still points at the component being destroyed. Callers that may outlive the manager (it was
// destroyed mid-level) reach it through Require, which says so instead of crashing.
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/Event.h"
#include "platform/core/Log.h"

// Require's error line for `manager`, named by `caller`, which then skips its work.
inline void ReportMissingManager(std::string_view caller, std::string_view manager) {
    Log::Error(std::string(caller) + ": there is no " + std::string(manager) +
               " in the scene (it was destroyed, or the scene never had one); skipped");
}

// How a lower game folder calls a manager of a higher one, which it may not include: the manager
// listens to `event` from its Awake to its OnDestroy, the span its Instance is set, and the caller
// raises it. With no one listening the caller gets Require's line, as it would from Require.
template <class... Params, class... Args>
void RaiseForManager(const Event<Params...>& event, std::string_view caller,
                     std::string_view manager, Args&&... args) {
    if (event.Count() == 0) {
        ReportMissingManager(caller, manager);
        return;
    }
    event.Raise(std::forward<Args>(args)...);
}

template <class T>
class Singleton {
  public:
    static inline T* Instance = nullptr;

    // The instance; null, after one error line naming `caller` and the manager, when there is
    // none. The caller then skips its work: `if (auto* ui = UIManager::Require("...")) ...`.
    static T* Require(std::string_view caller) {
        if (Instance == nullptr) {
            ReportMissingManager(caller, T::kTypeName);
        }
        return Instance;
    }

  protected:
    void RegisterInstance() { Instance = static_cast<T*>(this); }
    void ClearInstance() {
        if (Instance == static_cast<T*>(this)) {
            Instance = nullptr;
        }
    }
};
