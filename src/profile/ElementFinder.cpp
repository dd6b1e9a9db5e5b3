#include "profile/ElementFinder.h"

#include <algorithm>
#include <bit>
#include <string>

namespace quaylo::profilexml {

inline const ElementFinder::Slot *ElementFinder::find(const ParentIndex &index, std::string_view name,
                                                      std::uint32_t hash)
{
    if (!(index.seen & seenBit(hash)))
        return nullptr;
    for (std::size_t i = hash & (SlotCount - 1);; i = (i + 1) & (SlotCount - 1)) {
        const Slot &slot = index.slots[i];
        if (slot.epoch != index.epoch)
            return nullptr;
        if (slot.hash == hash && named(slot.name, name))
            return &slot;
    }
}

pugi::xml_node ElementFinder::search(pugi::xml_node parent, const ElementName &wanted)
{
    const std::string_view name = wanted.text;
    const std::uint32_t hash = wanted.hash;
    if (!handle(parent))
        return {};
    ParentIndex &index = m_last && m_last->id == handle(parent) ? *m_last : indexOf(parent);
    if (index.overflow)
        return parent.child(std::string(name).c_str());
    if (const Slot *slot = find(index, name, hash))
        return std::bit_cast<pugi::xml_node>(slot->node);
    // Not among the children seen so far: read on, indexing what passes, up to the first match.
    while (index.next) {
        const auto node = std::bit_cast<pugi::xml_node>(index.next);
        index.next = handle(node.next_sibling());
        const char *nodeName = node.name();
        if (!*nodeName)
            continue;
        const bool match = named(nodeName, name);
        const std::uint32_t nodeHash = match ? hash : ElementName::hashOf(nodeName);
        if (!match && find(index, nodeName, nodeHash))
            continue; // a later child of a name seen before
        if (!add(index, handle(node), nodeName, nodeHash)) {
            index.overflow = true;
            return parent.child(std::string(name).c_str());
        }
        if (match)
            return node;
    }
    return {};
}

ElementFinder::ParentIndex &ElementFinder::indexOf(pugi::xml_node parent)
{
    pugi::xml_node_struct *const id = handle(parent);
    // Only a change of parent counts as a use: the parent in use is always the latest.
    ++m_uses;
    for (ParentIndex &index : m_parents) {
        if (index.id == id) {
            index.lastUse = m_uses;
            m_last = &index;
            return index;
        }
    }
    ParentIndex &index = *std::min_element(m_parents.begin(), m_parents.end(),
                                           [](const ParentIndex &a, const ParentIndex &b) { return a.lastUse < b.lastUse; });
    index.id = id;
    index.next = handle(parent.first_child());
    index.epoch = ++m_epochs; // empties the slots without touching them
    index.names = 0;
    index.seen = 0;
    index.overflow = false;
    index.lastUse = m_uses;
    m_last = &index;
    return index;
}

} // namespace quaylo::profilexml
