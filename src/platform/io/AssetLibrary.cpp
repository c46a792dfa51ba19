/*
 * Maps a kind and a name to one shared object, running the loader registered for that kind on a
 * miss and caching what it returns. Loaders turn names into files through PathOf, so the assets
 * folder must be settled before they run, and changing it empties the cache. Loaders, cache and
 * chosen folder are function-local statics, so they exist as soon as static initialisers elsewhere
 * use them. A reset hook returns cache and folder to their starting state.
 */
#include "platform/io/AssetLibrary.h"

#include <filesystem>
#include <map>
#include <unordered_map>

#include "platform/core/EngineContext.h"
#include "platform/io/JsonText.h"

namespace {
std::map<std::string, AssetLibrary::Loader, std::less<>>& Loaders() {
    static std::map<std::string, AssetLibrary::Loader, std::less<>> loaders;
    return loaders;
}
std::unordered_map<std::string, std::shared_ptr<void>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<void>> cache;
    return cache;
}
std::string& ExplicitRoot() {
    static std::string root;
    return root;
}
}  // namespace

void AssetLibrary::RegisterLoader(std::string kind, Loader loader) {
    Loaders()[std::move(kind)] = std::move(loader);
}

std::shared_ptr<void> AssetLibrary::Load(std::string_view kind, const std::string& name,
                                         std::string& error) {
    // std::less<> on the map allows the lookup by string_view without building a string.
    const auto loader = Loaders().find(kind);
    if (loader == Loaders().end()) {
        error = "no loader for assets of kind \"" + std::string(kind) + "\"";
        return nullptr;
    }
    if (!IsSafeName(name)) {
        error = JsonText::Quote(name) + " is not a valid " + std::string(kind) +
                " name (use a relative name without \"..\")";
        return nullptr;
    }
    // The kind is part of the key, as in "mesh:Box", so equal names of different kinds stay apart
    // and the cast in Load<T> meets the right type.
    const std::string key = std::string(kind) + ":" + name;
    if (const auto cached = Cache().find(key); cached != Cache().end()) {
        return cached->second;
    }
    std::shared_ptr<void> asset = loader->second(name, error);
    // Failures are not remembered, so a later request runs the loader again.
    if (asset != nullptr) {
        Cache()[key] = asset;
    }
    return asset;
}

void AssetLibrary::ClearCache() {
    Cache().clear();
}

const std::string& AssetLibrary::Root() {
    static std::string found;
    if (!ExplicitRoot().empty()) {
        return ExplicitRoot();
    }
    // Only a folder that was found is kept; while there is none, each call searches again.
    if (found.empty()) {
        for (const char* candidate : {STAIRBLADE_SOURCE_ASSETS, STAIRBLADE_INSTALLED_ASSETS}) {
            std::error_code ignored;
            if (std::filesystem::is_directory(candidate, ignored)) {
                found = candidate;
                break;
            }
        }
    }
    return found;
}

void AssetLibrary::SetRoot(std::string root) {
    ExplicitRoot() = std::move(root);
    // Cached assets came from the old folder and would otherwise keep being returned.
    ClearCache();
}

std::string AssetLibrary::PathOf(std::string_view relative) {
    return Root() + "/" + std::string(relative);
}

bool AssetLibrary::IsSafeName(std::string_view name) {
    // Longer names are no file name the game ships, and would flood every message quoting them.
    constexpr size_t kMaxNameLength = 255;
    if (name.empty() || name.size() > kMaxNameLength || name.front() == '/' ||
        name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos) {
        return false;
    }
    while (!name.empty()) {
        const size_t slash = name.find('/');
        const std::string_view part = name.substr(0, slash);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        name = slash == std::string_view::npos ? std::string_view{} : name.substr(slash + 1);
        // Catches a trailing slash: "fx/" leaves an empty rest, which would end the loop as if the
        // name were complete. "fx/hit" passes as "fx", then "hit".
        if (slash != std::string_view::npos && name.empty()) {
            return false;
        }
    }
    return true;
}

namespace {
// The context's reset forgets loaded assets and a chosen assets folder; loaders stay registered.
[[maybe_unused]] const bool kResetHooked =
    EngineContext::AddResetHook([] { AssetLibrary::SetRoot(""); });
}  // namespace
