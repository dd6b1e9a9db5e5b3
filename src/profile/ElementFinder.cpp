#include "profile/ElementFinder.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace quaylo::profilexml {

namespace {

// Siblings' names differ in length or in their first, middle or last letter often enough; equal
// hashes are told apart by comparing the names.
std::uint32_t hashOf(std::string_view name)
{
    if (name.empty())
        return 0;
    const auto at = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(name[i])); };
    return static_cast<std::uint32_t>(name.size()) * 0x9E3779B1u ^ at(0) * 0x85EBCA6Bu ^ at(name.size() / 2) * 0xC2B2AE35u
           ^ at(name.size() - 1) * 0x27D4EB2Fu;
}

// The schema's names hold no '\0', so strncmp stops within the node's name or at its end, and the
// byte after an equal prefix is in reach. The library's strncmp compares many bytes at a time.
bool named(const char *nodeName, std::string_view name)
{
    return !name.empty() && *nodeName == name.front() && std::strncmp(nodeName, name.data(), name.size()) == 0
           && nodeName[name.size()] == '\0';
}

} // namespace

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

inline bool ElementFinder::add(ParentIndex &index, pugi::xml_node node, const char *name, std::uint32_t hash)
{
    if (index.names == MaxNames)
        return false;
    std::size_t i = hash & (SlotCount - 1);
    while (index.slots[i].epoch == index.epoch)
        i = (i + 1) & (SlotCount - 1);
    index.slots[i] = {name, hash, index.epoch, node.internal_object()};
    index.seen |= seenBit(hash);
    ++index.names;
    return true;
}

pugi::xml_node ElementFinder::child(pugi::xml_node parent, std::string_view name)
{
    const std::size_t id = parent.hash_value();
    if (id == 0)
        return {}; // no parent
    ParentIndex &index = m_last && m_last->id == id ? *m_last : indexOf(parent, id);
    if (index.overflow)
        return parent.child(std::string(name).c_str());
    const std::uint32_t hash = hashOf(name);
    if (const Slot *slot = find(index, name, hash))
        return pugi::xml_node(slot->node);
    // Not among the children seen so far: read on, indexing what passes, up to the first match.
    // Values are read in document order, so that is nearly always the next child.
    while (index.next) {
        const pugi::xml_node node = index.next;
        index.next = node.next_sibling();
        const char *nodeName = node.name();
        if (!*nodeName)
            continue;
        const bool match = named(nodeName, name);
        const std::uint32_t nodeHash = match ? hash : hashOf(nodeName);
        if (!match && find(index, nodeName, nodeHash))
            continue; // a later child of a name seen before
        if (!add(index, node, nodeName, nodeHash)) {
            index.overflow = true;
            return parent.child(std::string(name).c_str());
        }
        if (match)
            return node;
    }
    return {};
}

ElementFinder::ParentIndex &ElementFinder::indexOf(pugi::xml_node parent, std::size_t id)
{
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
    index.next = parent.first_child();
    index.epoch = ++m_epochs; // empties the slots without touching them
    index.names = 0;
    index.seen = 0;
    index.overflow = false;
    index.lastUse = m_uses;
    m_last = &index;
    return index;
}

} // namespace quaylo::profilexml
