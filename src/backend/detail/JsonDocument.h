#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Json::Detail {

enum class Kind { Null, Boolean, Number, String, Array, Object };

/// One value of a `Document`. The values lie in the order of the text, so those inside this one follow it directly.
struct Node {
    Kind Type;
    /// How many nodes this value takes up, itself included.
    std::uint32_t Span = 1;
    /// Empty unless the value is a member of an object.
    std::string_view Name;
    /// A string without its escapes; a number or a boolean as written.
    std::string_view Text;

    template <class Visit>
    void ForEachChild(Visit&& visit) const {
        for (const Node* child = this + 1; child != this + Span; child += child->Span) {
            visit(*child);
        }
    }

    std::size_t CountChildren() const {
        std::size_t count = 0;
        ForEachChild([&](const Node&) { ++count; });
        return count;
    }

    /// The last member of that name, or null.
    const Node* Find(std::string_view name) const {
        const Node* found = nullptr;
        ForEachChild([&](const Node& member) {
            if (member.Name == name) {
                found = &member;
            }
        });
        return found;
    }
};

/// A parsed text.
class Document {
public:
    /// Raises when the text is not JSON or is nested too deeply.
    explicit Document(std::string_view text);
    Document(const Document&) = delete;

    const Node& Root() const { return nodes.front(); }

private:
    /// False, with `mayRetry`, when only a number too large stopped it; raises for anything else.
    bool Parse(bool mayRetry);

    /// What the nodes' texts point into.
    std::string characters;
    std::vector<Node> nodes;
};

} // namespace Json::Detail
