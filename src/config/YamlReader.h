#pragma once

#include "engine/core/Color.h"

#include <boost/describe/members.hpp>
#include <boost/mp11/algorithm.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace YAML {
class Node;
}

/// Fills records from YAML files, by their `BOOST_DESCRIBE_STRUCT` field lists. What a file does not name keeps its
/// value, so one file can be laid over another. A new kind of field needs one more overload of `Read`.
namespace YamlReader {

struct Entry;

/// A place in a file. Every problem is a `std::runtime_error` that reads "file:line: problem".
class Node {
public:
    static Node Load(const std::filesystem::path& file);

    /// Empty for a key without a value.
    std::string Text() const;

    /// The keys of a mapping with their values, in the file's order. None for a key without a value.
    std::vector<Entry> Entries() const;

    /// The items of a sequence. None for a key without a value.
    std::vector<Node> Items() const;

    [[noreturn]] void Fail(std::string_view problem) const;

private:
    Node(std::string file, const YAML::Node& node);

    std::string file;
    std::shared_ptr<const YAML::Node> node;
};

struct Entry {
    Node Key;
    Node Value;
};

/// A field whose key is a reserved word has an underscore after it.
constexpr std::string_view KeyOf(std::string_view field) {
    return field.ends_with('_') ? field.substr(0, field.size() - 1) : field;
}

inline void Read(const Node& node, std::string& text) {
    text = node.Text();
}

/// "true" or "false", in any case.
void Read(const Node& node, bool& value);
void Read(const Node& node, int& value);
/// Finite only.
void Read(const Node& node, float& value);
/// A text of 3, 4, 6 or 8 hexadecimal digits (RGB, RGBA, RRGGBB or RRGGBBAA) after an optional "#"; opaque without
/// an alpha part.
void Read(const Node& node, Engine::Color& color);

template <class Value>
void Read(const Node& node, std::optional<Value>& value) {
    if (!value) {
        value.emplace();
    }
    Read(node, *value);
}

/// Fills a copy, so that whoever shares the value before keeps it as it was.
template <class Value>
void Read(const Node& node, std::shared_ptr<Value>& value) {
    auto filled = value ? std::make_shared<Value>(*value) : std::make_shared<Value>();
    Read(node, *filled);
    value = std::move(filled);
}

template <class Value>
void Read(const Node& node, std::vector<Value>& list) {
    list.clear();
    for (const Node& item : node.Items()) {
        Read(item, list.emplace_back());
    }
}

template <class Value>
void Read(const Node& node, std::map<std::string, Value>& map) {
    for (const Entry& entry : node.Entries()) {
        Read(entry.Value, map[entry.Key.Text()]);
    }
}

template <class Record, class Fields = boost::describe::describe_members<Record, boost::describe::mod_public>>
void Read(const Node& node, Record& record) {
    for (const Entry& entry : node.Entries()) {
        const std::string key = entry.Key.Text();
        bool isKnown = false;
        boost::mp11::mp_for_each<Fields>([&](auto field) {
            if (key == KeyOf(field.name)) {
                Read(entry.Value, record.*field.pointer);
                isKnown = true;
            }
        });
        if (!isKnown) {
            entry.Key.Fail("unknown key \"" + key + "\"");
        }
    }
}

/// A failure may leave `record` partly filled.
template <class Record>
void Apply(const std::filesystem::path& file, Record& record) {
    Read(Node::Load(file), record);
}

} // namespace YamlReader
