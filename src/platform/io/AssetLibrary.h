#pragma once
// Finds content by kind and name under the assets folder, loading each piece once and sharing it.
// Each module registers a loader for its kinds at start-up ("template", "material", "mesh",
// "sound", "clip" ...). Names are plain relative names without "..", checked before any file is
// opened, so scene data cannot reach outside the assets folder.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class AssetLibrary {
  public:
    // Loads the asset `name` of this kind; on failure returns null and sets `error` to a message
    // naming the file and what is wrong.
    using Loader =
        std::function<std::shared_ptr<void>(const std::string& name, std::string& error)>;

    static void RegisterLoader(std::string kind, Loader loader);
    // The shared asset, loaded on first request. Null with `error` set when the kind is unknown,
    // the name is not a safe relative name, or the loader failed.
    static std::shared_ptr<void> Load(std::string_view kind, const std::string& name,
                                      std::string& error);
    template <class T>
    static std::shared_ptr<T> Load(const std::string& name, std::string& error) {
        return std::static_pointer_cast<T>(Load(T::kAssetKind, name, error));
    }
    // Forgets every loaded asset (loaders stay registered).
    static void ClearCache();

    // The assets folder: set explicitly, else the source tree's during development, else the
    // installed one. Empty when none exists.
    static const std::string& Root();
    static void SetRoot(std::string root);
    // Root() + "/" + relative.
    static std::string PathOf(std::string_view relative);
    // True for names such as "enemy", "fx/hit" or "Enemy_Boss.json": at most 255 bytes, no
    // leading "/", no "\", no "." or ".." component, no empty component.
    static bool IsSafeName(std::string_view name);
};
