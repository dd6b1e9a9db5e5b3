#pragma once

#include "platform/Registry.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quaylo::platform {

// A registry held in memory, for tools that run without the machine's store and for component
// tests. It follows the rules of the real stores: names compared without letter case, values
// listed in the order first stored, missing keys reported.
class MemoryRegistry : public Registry
{
public:
    struct Node
    {
        std::string name;
        std::vector<std::pair<std::string, RegistryValue>> values;
        std::vector<std::unique_ptr<Node>> children;
    };

    RegistryStatus openKey(RegistryRoot root, const std::string &path, RegistryAccess access,
                                     bool, std::unique_ptr<RegistryKey> &key) override
    {
        key.reset();
        const auto parts = split(path);
        if (parts.empty())
            return RegistryStatus::NotFound;
        Node *node = &m_roots[root];
        for (const std::string &part : parts) {
            Node *child = find(*node, part);
            if (!child) {
                if (access != RegistryAccess::Write)
                    return RegistryStatus::NotFound;
                node->children.push_back(std::make_unique<Node>(Node{part, {}, {}}));
                child = node->children.back().get();
            }
            node = child;
        }
        key = std::make_unique<Key>(*this, root, parts, access);
        return RegistryStatus::Ok;
    }

    RegistryStatus deleteKey(RegistryRoot root, const std::string &path, bool) override
    {
        const auto parts = split(path);
        if (parts.empty())
            return RegistryStatus::AccessDenied;
        Node *parent = nodeAt(root, std::vector<std::string>(parts.begin(), parts.end() - 1));
        if (!parent)
            return RegistryStatus::NotFound;
        const auto it = std::find_if(parent->children.begin(), parent->children.end(),
                                     [&](const auto &child) { return same(child->name, parts.back()); });
        if (it == parent->children.end())
            return RegistryStatus::NotFound;
        parent->children.erase(it);
        return RegistryStatus::Ok;
    }

private:
    class Key : public RegistryKey
    {
    public:
        Key(MemoryRegistry &owner, RegistryRoot root, std::vector<std::string> parts,
            RegistryAccess access)
            : m_owner(owner), m_root(root), m_parts(std::move(parts)), m_access(access)
        {
        }

        RegistryStatus readValue(const std::string &name, RegistryValue &value) const override
        {
            Node *node = m_owner.nodeAt(m_root, m_parts);
            if (!node)
                return RegistryStatus::NotFound;
            for (const auto &[stored, content] : node->values) {
                if (same(stored, name)) {
                    value = content;
                    return RegistryStatus::Ok;
                }
            }
            return RegistryStatus::NotFound;
        }

        RegistryStatus writeValue(const std::string &name, const RegistryValue &value) override
        {
            if (m_access != RegistryAccess::Write)
                return RegistryStatus::AccessDenied;
            Node *node = m_owner.nodeAt(m_root, m_parts);
            if (!node)
                return RegistryStatus::NotFound;
            for (auto &[stored, content] : node->values) {
                if (same(stored, name)) {
                    content = value;
                    return RegistryStatus::Ok;
                }
            }
            node->values.emplace_back(name, value);
            return RegistryStatus::Ok;
        }

        RegistryStatus deleteValue(const std::string &name) override
        {
            if (m_access != RegistryAccess::Write)
                return RegistryStatus::AccessDenied;
            Node *node = m_owner.nodeAt(m_root, m_parts);
            if (!node)
                return RegistryStatus::NotFound;
            const auto erased = std::erase_if(node->values, [&](const auto &entry) { return same(entry.first, name); });
            return erased > 0 ? RegistryStatus::Ok : RegistryStatus::NotFound;
        }

        RegistryStatus valueNames(std::vector<std::string> &names) const override
        {
            names.clear();
            Node *node = m_owner.nodeAt(m_root, m_parts);
            if (!node)
                return RegistryStatus::NotFound;
            for (const auto &entry : node->values)
                names.push_back(entry.first);
            return RegistryStatus::Ok;
        }

        RegistryStatus subKeyNames(std::vector<std::string> &names) const override
        {
            names.clear();
            Node *node = m_owner.nodeAt(m_root, m_parts);
            if (!node)
                return RegistryStatus::NotFound;
            for (const auto &child : node->children)
                names.push_back(child->name);
            return RegistryStatus::Ok;
        }

    private:
        MemoryRegistry &m_owner;
        RegistryRoot m_root;
        std::vector<std::string> m_parts;
        RegistryAccess m_access;
    };

    static bool same(const std::string &a, const std::string &b)
    {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
               });
    }

    static std::vector<std::string> split(const std::string &path)
    {
        std::vector<std::string> parts;
        std::string part;
        for (const char c : path + '\\') {
            if (c == '\\') {
                if (!part.empty())
                    parts.push_back(part);
                part.clear();
            } else {
                part += c;
            }
        }
        return parts;
    }

    static Node *find(Node &node, const std::string &name)
    {
        for (const auto &child : node.children) {
            if (same(child->name, name))
                return child.get();
        }
        return nullptr;
    }

    Node *nodeAt(RegistryRoot root, const std::vector<std::string> &parts)
    {
        Node *node = &m_roots[root];
        for (const std::string &part : parts) {
            node = find(*node, part);
            if (!node)
                return nullptr;
        }
        return node;
    }

    std::map<RegistryRoot, Node> m_roots;
};

} // namespace quaylo::platform
