#pragma once

#include <pugixml.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quaylo::profilexml {

// Finds a node's first child of a name, as pugixml's child() does, without scanning the earlier
// siblings on every call: a reader asks for hundreds of values, section by section. The children
// of a parent are indexed by name as far as the searches have reached, so each child is looked
// at once. A few parents are kept; the one used longest ago gives way to a new one.
class ElementFinder
{
public:
    pugi::xml_node child(pugi::xml_node parent, std::string_view name);

private:
    static constexpr std::size_t SlotCount = 64; // a power of two
    static constexpr std::size_t MaxNames = 48; // a parent with more names is searched plainly
    static constexpr std::size_t ParentCount = 8;

    struct Slot // plain data: a finder is made for every document read
    {
        const char *name = nullptr;
        std::uint32_t hash = 0;
        std::uint32_t epoch = 0; // the slot is in use when it matches its parent's epoch
        pugi::xml_node_struct *node = nullptr;
    };
    struct ParentIndex
    {
        std::size_t id = 0; // the parent's hash_value(), 0 for none
        pugi::xml_node next; // the first child not indexed yet
        std::uint32_t epoch = 0;
        std::size_t names = 0;
        std::uint64_t seen = 0; // a bit per hash of the names indexed: most misses need no probe
        bool overflow = false;
        std::uint64_t lastUse = 0;
        std::array<Slot, SlotCount> slots;
    };

    ParentIndex &indexOf(pugi::xml_node parent, std::size_t id);
    static std::uint64_t seenBit(std::uint32_t hash) { return std::uint64_t{1} << (hash >> 26); }
    static const Slot *find(const ParentIndex &index, std::string_view name, std::uint32_t hash);
    // Adds the first child of its name; false when the parent has too many names to index.
    static bool add(ParentIndex &index, pugi::xml_node node, const char *name, std::uint32_t hash);

    std::array<ParentIndex, ParentCount> m_parents{};
    ParentIndex *m_last = nullptr;
    std::uint64_t m_uses = 0;
    std::uint32_t m_epochs = 0;
};

} // namespace quaylo::profilexml
