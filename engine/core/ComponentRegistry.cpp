/*
 * Maps type names to factories, so that components can be made from the names alone.
 */
#include "engine/core/ComponentRegistry.h"

namespace engine {

void ComponentRegistry::Register(std::string typeName, Factory factory) {
    factories_[std::move(typeName)] = std::move(factory);
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view typeName) const {
    auto it = factories_.find(typeName);
    // An empty factory counts as unknown here, since calling an empty std::function throws. Has
    // still reports such a name.
    if (it == factories_.end() || !it->second) return nullptr;
    return it->second();
}

bool ComponentRegistry::Has(std::string_view typeName) const {
    return factories_.find(typeName) != factories_.end();
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> out;
    out.reserve(factories_.size());
    // The map is ordered, so the names come out sorted.
    for (const auto& [name, factory] : factories_) out.push_back(name);
    return out;
}

}  // namespace engine
