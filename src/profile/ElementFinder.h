#pragma once

#include <pugixml.hpp>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace quaylo::profilexml {

// A child's name with its hash, worked out once: the schema's names are known when the program is
// compiled. Siblings' names differ in length or in their first, middle or last letter often
// enough; equal hashes are told apart by comparing the names.
struct ElementName
{
    static constexpr std::uint32_t hashOf(std::string_view name)
    {
        if (name.empty())
            return 0;
        const auto at = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(name[i])); };
        return static_cast<std::uint32_t>(name.size()) * 0x9E3779B1u ^ at(0) * 0x85EBCA6Bu
               ^ at(name.size() / 2) * 0xC2B2AE35u ^ at(name.size() - 1) * 0x27D4EB2Fu;
    }

    constexpr explicit ElementName(std::string_view name) : text(name), hash(hashOf(name)) {}
    constexpr ElementName(std::string_view name, std::uint32_t nameHash) : text(name), hash(nameHash) {}

    std::string_view text;
    std::uint32_t hash = 0;
};

// Finds a node's first child of a name, as pugixml's child() does, without scanning the earlier
// siblings on every call: a reader asks for hundreds of values, section by section. The children
// of a parent are indexed by name as far as the searches have reached, so each child is looked
// at once. A few parents are kept; the one used longest ago gives way to a new one.
class ElementFinder
{
public:
    pugi::xml_node child(pugi::xml_node parent, const ElementName &name)
    {
        // Values are read in document order: the wanted child is nearly always the parent's next
        // one not looked at yet, of a name not seen before.
        ParentIndex *index = m_last;
        if (index && index->id == handle(parent) && !index->overflow && !(index->seen & seenBit(name.hash))
            && index->next) {
            const pugi::xml_node node = std::bit_cast<pugi::xml_node>(index->next);
            const char *nodeName = node.name();
            if (named(nodeName, name.text) && add(*index, index->next, nodeName, name.hash)) {
                index->next = handle(node.next_sibling());
                return node;
            }
        }
        return search(parent, name);
    }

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
        pugi::xml_node_struct *id = nullptr;   // the parent node's handle
        pugi::xml_node_struct *next = nullptr; // the first child not indexed yet
        std::uint32_t epoch = 0;
        std::size_t names = 0;
        std::uint64_t seen = 0; // a bit per hash of the names indexed: most misses need no probe
        bool overflow = false;
        std::uint64_t lastUse = 0;
        std::array<Slot, SlotCount> slots;
    };

    // A node is a handle of one pointer: its bits tell identity and emptiness without a call into
    // the library, which costs more than the rest of a lookup.
    static_assert(sizeof(pugi::xml_node) == sizeof(pugi::xml_node_struct *)
                  && std::is_trivially_copyable_v<pugi::xml_node>);
    static pugi::xml_node_struct *handle(pugi::xml_node node) { return std::bit_cast<pugi::xml_node_struct *>(node); }

    // The schema's names hold no '\0', so strncmp stops within the node's name or at its end, and
    // the byte after an equal prefix is in reach. The library's strncmp compares many bytes at a time.
    static bool named(const char *nodeName, std::string_view name)
    {
        return !name.empty() && *nodeName == name.front() && std::strncmp(nodeName, name.data(), name.size()) == 0
               && nodeName[name.size()] == '\0';
    }

    pugi::xml_node search(pugi::xml_node parent, const ElementName &name);
    ParentIndex &indexOf(pugi::xml_node parent);
    static std::uint64_t seenBit(std::uint32_t hash) { return std::uint64_t{1} << (hash >> 26); }
    static const Slot *find(const ParentIndex &index, std::string_view name, std::uint32_t hash);
    // Adds the first child of its name; false when the parent has too many names to index.
    static bool add(ParentIndex &index, pugi::xml_node_struct *node, const char *name, std::uint32_t hash)
    {
        if (index.names == MaxNames)
            return false;
        std::size_t i = hash & (SlotCount - 1);
        while (index.slots[i].epoch == index.epoch)
            i = (i + 1) & (SlotCount - 1);
        index.slots[i] = {name, hash, index.epoch, node};
        index.seen |= seenBit(hash);
        ++index.names;
        return true;
    }

    std::array<ParentIndex, ParentCount> m_parents{};
    ParentIndex *m_last = nullptr;
    std::uint64_t m_uses = 0;
    std::uint32_t m_epochs = 0;
};

} // namespace quaylo::profilexml
