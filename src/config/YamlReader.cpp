#include "config/YamlReader.h"

#include "engine/core/Files.h"

#include <fmt/core.h>
#include <yaml-cpp/yaml.h>

#include <set>
#include <stdexcept>
#include <utility>

namespace YamlReader {
namespace {

std::runtime_error Problem(std::string_view file, const YAML::Mark& where, std::string_view problem) {
    return std::runtime_error(fmt::format("{}:{}: {}", file, where.line + 1, problem));
}

} // namespace

Node::Node(std::string file, const YAML::Node& node)
    : file(std::move(file)), node(std::make_shared<YAML::Node>(node)) {}

Node Node::Load(const std::filesystem::path& file) {
    try {
        return {file, YAML::Load(Engine::Files::Read(file))};
    } catch (const YAML::Exception& error) {
        throw Problem(file.string(), error.mark, error.msg);
    } catch (const std::filesystem::filesystem_error& error) {
        throw std::runtime_error(fmt::format("{}: {}", file.string(), error.code().message()));
    }
}

std::string Node::Text() const {
    if (node->IsNull()) {
        return "";
    }
    if (!node->IsScalar()) {
        Fail("expected a text");
    }
    return node->Scalar();
}

std::vector<Entry> Node::Entries() const {
    if (!node->IsMap() && !node->IsNull()) {
        Fail("expected keys with values");
    }
    std::vector<Entry> entries;
    std::set<std::string> seen;
    for (const auto& pair : *node) {
        const Node key(file, pair.first);
        if (!seen.insert(key.Text()).second) {
            key.Fail(fmt::format("repeated key \"{}\"", key.Text()));
        }
        entries.push_back({key, Node(file, pair.second)});
    }
    return entries;
}

std::vector<Node> Node::Items() const {
    if (!node->IsSequence() && !node->IsNull()) {
        Fail("expected a list");
    }
    std::vector<Node> items;
    for (const auto& item : *node) {
        items.push_back(Node(file, item));
    }
    return items;
}

void Node::Fail(std::string_view problem) const {
    throw Problem(file, node->Mark(), problem);
}

} // namespace YamlReader
