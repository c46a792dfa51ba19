/*
 * Turns a path such as "Hall/Door" into the single object it names, or into a message that tells
 * where the path stopped matching. Resolve chooses the starting objects by mode, refuses malformed
 * paths and insists on exactly one result. Match does the walk, one name per level, and gets the
 * wording of a miss from NoMatchHint.
 */
#include "platform/io/ScenePathResolver.h"

#include "platform/core/Scene.h"
#include "platform/io/JsonText.h"

namespace {

// Why `part` matched none of `names`, the objects at the place the path had `walked` to.
std::string NoMatchHint(std::string_view part, const std::string& walked,
                        const std::vector<std::string>& names) {
    // An empty walked means that the first name of the path already failed, which selects the
    // wording about top objects.
    const std::string near = JsonText::Closest(part, names);
    const std::string name(part);
    return (walked.empty() ? "no object at the top is named \"" + name + "\""
                           : "\"" + walked + "\" has no child \"" + name + "\"") +
           " (" + (near.empty() ? "" : "did you mean \"" + near + "\"? ") +
           (walked.empty() ? "the top objects: " : "its children: ") + JsonText::JoinNames(names) +
           ")";
}

}  // namespace

ScenePathResolver::ScenePathResolver(const Scene& scene, PathMode mode)
    : scene_(scene), mode_(mode) {}

std::vector<GameObject*> ScenePathResolver::Match(const std::vector<Transform*>& level,
                                                  std::string_view path, std::string& hint) {
    // Follows all objects that share a name, not just the first. With two "Hall" objects of which
    // one has a "Door", "Hall/Door" still gives one result.
    std::vector<const Transform*> candidates(level.begin(), level.end());
    std::string walked;
    while (true) {
        const size_t slash = path.find('/');
        // On the last part slash is npos, and substr then takes all that is left.
        const std::string_view part = path.substr(0, slash);
        std::vector<const Transform*> next;
        std::vector<std::string> names;
        for (const Transform* candidate : candidates) {
            if (candidate->GetGameObject().Name() == part) {
                next.push_back(candidate);
            }
            // Gathers the names at this level, matching or not, for the hint if none fits.
            names.push_back(candidate->GetGameObject().Name());
        }
        if (next.empty()) {
            hint = NoMatchHint(part, walked, names);
            return {};
        }
        // For "Hall/Door/Lock" this grows from "Hall" to "Hall/Door", so a missing "Lock" is
        // reported as a child that "Hall/Door" does not have.
        walked += (walked.empty() ? "" : "/") + std::string(part);
        if (slash == std::string_view::npos) {
            std::vector<GameObject*> found;
            for (const Transform* t : next) {
                found.push_back(&t->GetGameObject());
            }
            return found;
        }
        path = path.substr(slash + 1);
        candidates.clear();
        for (const Transform* t : next) {
            // If none of the matches has children, the next round has no candidates and ends with
            // the hint.
            candidates.insert(candidates.end(), t->Children().begin(), t->Children().end());
        }
    }
}

GameObject* ScenePathResolver::Resolve(std::string_view path, std::string& error) const {
    std::vector<Transform*> level = scene_.Roots();
    if (mode_ == PathMode::TEMPLATE) {
        if (level.empty()) {
            error = "the template has no root";
            return nullptr;
        }
        GameObject& root = level.front()->GetGameObject();
        // Special in a template only; in a scene "." is looked up like any other name.
        if (path == ".") {
            return &root;
        }
        // The root's own name is not part of the path: for a root "Bat" with a child "Wing", write
        // "Wing", not "Bat/Wing".
        level = root.GetTransform().Children();
    }
    // Refuses empty parts, as in "/Hall", "Hall/" or "Hall//Door". The test for an empty path must
    // stay first, since front() and back() need a character.
    if (path.empty() || path.front() == '/' || path.back() == '/' ||
        path.find("//") != std::string_view::npos) {
        error = "\"" + std::string(path) + "\" is not a path";
        return nullptr;
    }
    std::string hint;
    const std::vector<GameObject*> found = Match(level, path, hint);
    if (found.empty()) {
        error = "refers to \"" + std::string(path) + "\", but " + hint +
                (mode_ == PathMode::TEMPLATE
                     ? " (in a template, paths start below its root; \".\" is the root)"
                     : "");
        return nullptr;
    }
    // Counts objects that match the full path, so a name shared higher up does no harm if one
    // branch alone leads to the end.
    if (found.size() > 1) {
        error = "refers to \"" + std::string(path) + "\", which names " +
                std::to_string(found.size()) +
                " objects (siblings share a name; rename one so the path is unique)";
        return nullptr;
    }
    return found.front();
}
