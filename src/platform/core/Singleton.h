#pragma once
// The managers' static `Instance` field: set on creation (Awake), cleared on destruction when it
// still points at the component being destroyed. Callers that may outlive the manager (it was
// destroyed mid-level) reach it through Require, which says so instead of crashing.
#include <string>
#include <string_view>

#include "platform/core/Log.h"

template <class T>
class Singleton {
  public:
    static inline T* Instance = nullptr;

    // The instance; null, after one error line naming `caller` and the manager, when there is
    // none. The caller then skips its work: `if (auto* ui = UIManager::Require("...")) ...`.
    static T* Require(std::string_view caller) {
        if (Instance == nullptr) {
            Log::Error(std::string(caller) + ": there is no " + T::kTypeName +
                       " in the scene (it was destroyed, or the scene never had one); skipped");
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
