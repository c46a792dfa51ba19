#pragma once
// The managers' static `Instance` field: set on creation (Awake), cleared on destruction when it
// still points at the component being destroyed.
template <class T>
class Singleton {
  public:
    static inline T* Instance = nullptr;

  protected:
    void RegisterInstance() { Instance = static_cast<T*>(this); }
    void ClearInstance() {
        if (Instance == static_cast<T*>(this)) {
            Instance = nullptr;
        }
    }
};
