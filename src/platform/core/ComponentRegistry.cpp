/*
 * Keeps one map from registered name to type descriptor, which Add fills and Find and All read,
 * the latter in name order. It stores bare pointers to the descriptors that ComponentType::For
 * makes once and never frees.
 */
#include "platform/core/ComponentRegistry.h"

#include <map>
#include <string>

#include "platform/core/Component.h"

namespace {
std::map<std::string, const ComponentType*, std::less<>>& Types() {
    // Built on first use, so registration works however early it runs.
    static std::map<std::string, const ComponentType*, std::less<>> types;
    return types;
}
}  // namespace

const ComponentType::MethodCall* ComponentType::FindMethod(std::string_view name) const {
    const auto it = methods_.find(std::string(name));
    return it == methods_.end() ? nullptr : &it->second;
}

void ComponentRegistry::Add(ComponentType& type) {
    Types()[type.Name()] = &type;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    const auto it = Types().find(name);
    return it == Types().end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentRegistry::All() {
    std::vector<const ComponentType*> all;
    for (const auto& entry : Types()) {
        all.push_back(entry.second);
    }
    return all;
}
