#pragma once

#include "platform/Registry.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quaylo::fakes {

// An in-memory registry for component tests, with the same rules as the real stores: names
// compared without letter case, values kept in the order first stored, missing keys reported.
class MemoryRegistry : public platform::Registry
{
public:
    struct Node
    {
        std::string name;
        std::vector<std::pair<std::string, platform::RegistryValue>> values;
        std::vector<std::unique_ptr<Node>> children;
    };

    platform::RegistryStatus openKey(platform::RegistryRoot root, const std::string &path, platform::RegistryAccess access,
                                     bool, std::unique_ptr<platform::RegistryKey> &key) override
    {
        key.reset();
        const auto parts = split(path);
        if (parts.empty())
            return platform::RegistryStatus::NotFound;
        Node *node = &m_roots[root];
        for (const std::string &part : parts) {
            Node *child = find(*node, part);
            if (!child) {
                if (access != platform::RegistryAccess::Write)
                    return platform::RegistryStatus::NotFound;
                node->children.push_back(std::make_unique<Node>(Node{part, {}, {}}));
                child = node->children.back().get();
            }
            node = child;
        }
        key = std::make_unique<Key>(*this, root, parts, access);
        return platform::RegistryStatus::Ok;
    }

    platform::RegistryStatus deleteKey(platform::RegistryRoot root, const std::string &path, bool) override
    {
        const auto parts = split(path);
        if (parts.empty())
            return platform::RegistryStatus::AccessDenied;
        Node *parent = nodeAt(root, std::vector<std::string>(parts.begin(), parts.end() - 1));
        if (!parent)
            return platform::RegistryStatus::NotFound;
        const auto it = std::find_if(parent->children.begin(), parent->children.end(),
                                     [&](const auto &child) { return same(child->name, parts.back()); });
        if (it == parent->children.end())
            return platform::RegistryStatus::NotFound;
        parent->children.erase(it);
        return platform::RegistryStatus::Ok;
    }

private:
    class Key : public platform::RegistryKey
    {
    public:
        Key(MemoryRegistry &owner, platform::RegistryRoot root, std::vector<std::string> parts,
            platform::RegistryAccess access)
            : m_owner(owner), m_root(root), m_parts(std::move(parts)), m_access(access)
        {
        }

        platform::RegistryStatus readValue(const std::string &name, platform::RegistryValue &value) const override
        {
            Node *node = m_owner.nodeAt(m_root, m_parts);
            if (!node)
                return platform::RegistryStatus::NotFound;
            for (const auto &[stored, content] : node->values) {
                if (same(stored, name)) {
                    value = content;
                    return platform::RegistryStatus::Ok;
                }
            }
            return platform::RegistryStatus::NotFound;
        }

        platform::RegistryStatus writeValue(const std::string &name, const platform::RegistryValue &value) override
        {
            if (m_access != platform::RegistryAccess::Write)
                return platform::RegistryStatus::AccessDenied;
            Node *node = m_owner.nodeAt(m_root, m_parts);
            if (!node)
                return platform::RegistryStatus::NotFound;
            for (auto &[stored, content] : node->values) {
                if (same(stored, name)) {
                    content = value;
                    return platform::RegistryStatus::Ok;
                }
            }
            node->values.emplace_back(name, value);
            return platform::RegistryStatus::Ok;
        }

        platform::RegistryStatus deleteValue(const std::string &name) override
        {
            if (m_access != platform::RegistryAccess::Write)
                return platform::RegistryStatus::AccessDenied;
            Node *node = m_owner.nodeAt(m_root, m_parts);
            if (!node)
                return platform::RegistryStatus::NotFound;
            const auto erased = std::erase_if(node->values, [&](const auto &entry) { return same(entry.first, name); });
            return erased > 0 ? platform::RegistryStatus::Ok : platform::RegistryStatus::NotFound;
        }

        platform::RegistryStatus valueNames(std::vector<std::string> &names) const override
        {
            names.clear();
            Node *node = m_owner.nodeAt(m_root, m_parts);
            if (!node)
                return platform::RegistryStatus::NotFound;
            for (const auto &entry : node->values)
                names.push_back(entry.first);
            return platform::RegistryStatus::Ok;
        }

        platform::RegistryStatus subKeyNames(std::vector<std::string> &names) const override
        {
            names.clear();
            Node *node = m_owner.nodeAt(m_root, m_parts);
            if (!node)
                return platform::RegistryStatus::NotFound;
            for (const auto &child : node->children)
                names.push_back(child->name);
            return platform::RegistryStatus::Ok;
        }

    private:
        MemoryRegistry &m_owner;
        platform::RegistryRoot m_root;
        std::vector<std::string> m_parts;
        platform::RegistryAccess m_access;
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

    Node *nodeAt(platform::RegistryRoot root, const std::vector<std::string> &parts)
    {
        Node *node = &m_roots[root];
        for (const std::string &part : parts) {
            node = find(*node, part);
            if (!node)
                return nullptr;
        }
        return node;
    }

    std::map<platform::RegistryRoot, Node> m_roots;
};

} // namespace quaylo::fakes
