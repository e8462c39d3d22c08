#include "StandInFixture.h"
#include "TestSocket.h"
#include "engine/core/Files.h"
#include "server/standin/Json.h"
#include "server/standin/Tokens.h"

#include <fmt/core.h>

#include <map>
#include <set>
#include <sstream>

using namespace StandIn;

namespace {

/// Values that differ from run to run, or that the full server makes by means of its own.
const std::set<std::string, std::less<>> Volatile = {
    "token", "refresh_token", "cursor",     "next_cursor", "cacheable_cursor", "create_time", "update_time",
    "id",    "session_id",    "message_id", "version",     "user_session_exp", "client_port"};
/// Fields of the recorded replies that the game never reads.
const std::set<std::string, std::less<>> Optional = {"cacheable_cursor", "edge_count"};

/// Where the two differ, or empty when `actual` has the shape, the texts and the numbers of `expected`.
std::string Difference(const Json& expected, const Json& actual, const std::string& where = "") {
    // Both have the same type from here on, which is why `actual` can be read below as an object
    // or array without another check.
    if (expected.Value.index() != actual.Value.index()) {
        return fmt::format("{}: {} instead of {}", where, WriteJson(actual), WriteJson(expected));
    }
    if (const JsonObject* object = expected.Object()) {
        for (const auto& [key, value] : *object) {
            const Json* mine = actual.Find(key);
            // A volatile field must be present although its value is not compared; only an
            // optional one may be absent.
            if (mine == nullptr) {
                if (!Optional.contains(key)) {
                    return fmt::format("{}.{} is missing", where, key);
                }
            } else if (!Volatile.contains(key)) {
                if (std::string difference = Difference(value, *mine, where + "." + key); !difference.empty()) {
                    return difference;
                }
            }
        }
        // The other direction: a field that the record lacks is a difference, even a volatile one.
        for (const auto& [key, value] : *actual.Object()) {
            if (!object->contains(key)) {
                return fmt::format("{}.{} is not expected", where, key);
            }
        }
        return "";
    }
    if (const JsonArray* array = expected.Array()) {
        if (array->size() != actual.Array()->size()) {
            return fmt::format("{}: {} instead of {}", where, WriteJson(actual), WriteJson(expected));
        }
        for (std::size_t i = 0; i < array->size(); ++i) {
            if (std::string difference = Difference((*array)[i], (*actual.Array())[i], fmt::format("{}[{}]", where, i));
                !difference.empty()) {
                return difference;
            }
        }
        return "";
    }
    // What is left are plain values, compared as they would be written.
    return WriteJson(expected) == WriteJson(actual)
               ? ""
               : fmt::format("{}: {} instead of {}", where, WriteJson(actual), WriteJson(expected));
}

std::string Replace(std::string text, const std::map<std::string, std::string>& names) {
    for (const auto& [from, to] : names) {
        // The search goes on behind the inserted text, so a replacement that contains its own key
        // is not replaced again.
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
            text.replace(at, from.size(), to);
        }
    }
    return text;
}

/// The recorded ids are replaced by ours, which may sort the other way: a channel names the smaller id first.
std::string Reorder(std::string text) {
    for (std::size_t at = text.find("4."); at != std::string::npos; at = text.find("4.", at + 1)) {
        // A channel is "4.", an id of 36 characters, a dot, a second id and a dot: the dots are at
        // offsets 38 and 75, and the ids start at 2 and 39. The checks are needed since "4." may
        // also occur in other text.
        if (at + 76 <= text.size() && text[at + 38] == '.' && text[at + 75] == '.' && IsUuid(text.substr(at + 2, 36)) &&
            IsUuid(text.substr(at + 39, 36)) && text.substr(at + 2, 36) > text.substr(at + 39, 36)) {
            // Swaps the 73 characters of both ids and the dot between them. The length stays the
            // same, so the search can go on from here.
            text.replace(at + 2, 73, text.substr(at + 39, 36) + "." + text.substr(at + 2, 36));
        }
    }
    return text;
}

// Does for the fields `user_id_one` and `user_id_two` what Reorder does for channels, at any
// depth. Both fields must be strings.
void ReorderPairs(Json& value) {
    if (auto* object = std::get_if<JsonObject>(&value.Value)) {
        const auto one = object->find("user_id_one");
        const auto two = object->find("user_id_two");
        if (one != object->end() && two != object->end() && *one->second.String() > *two->second.String()) {
            std::swap(one->second, two->second);
        }
        for (auto& [key, member] : *object) {
            ReorderPairs(member);
        }
    } else if (auto* array = std::get_if<JsonArray>(&value.Value)) {
        std::ranges::for_each(*array, ReorderPairs);
    }
}

/// A recorded value in our ids.
Json Ours(const Json& recorded, const std::map<std::string, std::string>& names) {
    // The value is translated as text, which also reaches ids inside longer strings. The order can
    // be put right only after the ids are ours.
    Json value = ParseJson(Reorder(Replace(WriteJson(recorded), names)));
    ReorderPairs(value);
    return value;
}

// Gives an empty text for a field that is absent or not a string, so callers need not check for
// optional fields.
std::string Text(const Json& line, std::string_view key) {
    const Json* value = line.Find(key);
    return value != nullptr && value->String() != nullptr ? *value->String() : "";
}

/// Storage versions are hashes of the server's own choice: learns which of ours stands for which recorded one.
void LearnVersions(const Json& expected, const Json& actual, std::map<std::string, std::string>& names) {
    // Values that do not match in type or length are passed over here; Difference reports them.
    if (expected.Value.index() != actual.Value.index()) {
        return;
    }
    if (const JsonObject* object = expected.Object()) {
        for (const auto& [key, value] : *object) {
            if (const Json* mine = actual.Find(key); mine != nullptr) {
                if (key == "version" && value.String() != nullptr && mine->String() != nullptr) {
                    names[*value.String()] = *mine->String();
                }
                LearnVersions(value, *mine, names);
            }
        }
    } else if (const JsonArray* array = expected.Array(); array != nullptr && array->size() == actual.Array()->size()) {
        for (std::size_t i = 0; i < array->size(); ++i) {
            LearnVersions((*array)[i], (*actual.Array())[i], names);
        }
    }
}

class ExchangesTest : public StandInFixture {
protected:
    /// Recorded ids and token placeholders, and what stands for them here.
    std::map<std::string, std::string> names;
    // By the name the record gives them; a socket stays open for later lines until one closes it.
    std::map<std::string, std::unique_ptr<TestSocket>> sockets;

    void Http(const Json& line, const std::string& name) {
        const std::string auth = Replace(Text(line, "auth"), names);
        const HttpReply reply = Ask(Text(line, "method"), Reorder(Replace(Text(line, "target"), names)),
                                    Replace(Text(line, "body"), names), auth);
        // Leaves only this method; the test itself looks for the failure and ends the story.
        ASSERT_EQ(reply.Status, *line.Find("status")->Number()) << reply.Body;
        if (const Json* text = line.Find("text")) {
            EXPECT_EQ(reply.Body, *text->String());
        } else if (const Json* expected = line.Find("reply"); expected != nullptr && !StatusOnly(name)) {
            const Json actual = ParseJson(reply.Body);
            EXPECT_EQ(Difference(Ours(*expected, names), actual), "") << reply.Body;
        }
        if (const Json* keeps = line.Find("keeps_token")) {
            const Json actual = ParseJson(reply.Body);
            const std::string token = *actual.Find("token")->String();
            // Later lines write "{token:NAME}" where this token belongs.
            names["{token:" + *keeps->String() + "}"] = token;
            // The claims are the part between the first and the last dot: for "aa.bbb.cc" that is
            // 3 characters from position 3.
            const std::string body = token.substr(token.find('.') + 1, token.rfind('.') - token.find('.') - 1);
            const Json claims = ParseJson(FromBase64Url(body).value());
            const Json* recorded = line.Find("claims");
            EXPECT_EQ(Text(claims, "usn"), Text(*recorded, "usn"));
            // From now on the recorded user id stands for the one this server has given out.
            names[Text(*recorded, "uid")] = Text(claims, "uid");
        }
    }

    static bool StatusOnly(const std::string& name) {
        // The full server's parser words its complaint its own way; the context and the rewritten chat history
        // have tests of their own.
        return name == "auth_body_not_json" || name.starts_with("rpc_context") || name.starts_with("history_newest") ||
               name.starts_with("history_limit");
    }

    void Lua(const Json& line) {
        // The outcome has either `raises` with the message or `returns` with the values.
        const Json outcome = ParseJson(Run(Replace(Text(line, "lua"), names)));
        const std::string name = Text(line, "case");
        if (const Json* raises = line.Find("raises")) {
            ASSERT_NE(outcome.Find("raises"), nullptr) << WriteJson(outcome);
            const std::string message = Text(outcome, "raises");
            // Here only the start of the message has to agree.
            if (name == "storage_unknown_owner") {
                EXPECT_THAT(message, testing::StartsWith("failed to write storage objects: "));
            } else {
                EXPECT_EQ(message, *raises->String());
            }
            return;
        }
        ASSERT_NE(outcome.Find("returns"), nullptr) << WriteJson(outcome);
        const JsonArray& expected = *line.Find("returns")->Array();
        const Json* values = outcome.Find("returns");
        // Anything but an array counts as no values, which matches an empty recorded list.
        const JsonArray actual = values->Array() != nullptr ? *values->Array() : JsonArray{};
        ASSERT_EQ(actual.size(), expected.size()) << WriteJson(outcome);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            // Each returned value is itself JSON within a string, while the record holds it
            // directly.
            const Json value = ParseJson(*actual[i].String());
            // The first three values change with each run, so only their types are compared.
            if (name == "uuid_and_time" && i < 3) {
                EXPECT_EQ(value.Value.index(), expected[i].Value.index());
                continue;
            }
            // Must come before the comparison, which translates with `names`. Later lines that
            // send a version back need it too.
            LearnVersions(expected[i], value, names);
            EXPECT_EQ(Difference(Ours(expected[i], names), value), "") << i;
        }
    }

    void Socket(const Json& line) {
        const std::string name = Text(line, "socket");
        if (const Json* open = line.Find("open")) {
            const std::string target = Replace(*open->String(), names);
            const int status = static_cast<int>(*line.Find("status")->Number());
            // 101 means that the server has switched to the socket protocol; any other status is
            // an expected refusal, and no socket is kept.
            if (status == 101) {
                sockets[name] = std::make_unique<TestSocket>(port, target);
            } else {
                EXPECT_EQ(TestSocket::OpeningStatus(port, target), status);
            }
        } else if (const Json* send = line.Find("send")) {
            sockets.at(name)->Send(Reorder(Replace(WriteJson(*send, {.EscapeMarkup = false}), names)));
        } else if (line.Find("close") != nullptr) {
            sockets.at(name)->Close();
        }
    }

    /// Each socket's frames, in any order, since presence events may come before or after the reply beside them.
    void Frames(const Json& line) {
        const Json* frames = line.Find("frames");
        if (frames == nullptr) {
            return;
        }
        for (const auto& [name, list] : *frames->Object()) {
            std::vector<Json> expected;
            for (const Json& frame : *list.Array()) {
                // Translated only now, so that ids learned from the reply of the same line are
                // known.
                expected.push_back(Ours(frame, names));
            }
            // Reads as many frames as are expected and strikes out the one each matches, so two
            // equal frames must both arrive. A surplus frame stays in the socket and turns up at
            // the next line that expects some there.
            for (std::size_t count = expected.size(); count > 0; --count) {
                const std::optional<std::string> frame = sockets.at(name)->Receive();
                ASSERT_TRUE(frame) << name << " is still waiting";
                const Json actual = ParseJson(*frame);
                const auto match = std::ranges::find_if(
                    expected, [&](const Json& wanted) { return Difference(wanted, actual).empty(); });
                ASSERT_NE(match, expected.end())
                    << name << " got " << *frame << "\nbut wanted e.g. " << WriteJson(expected.front()) << "\n"
                    << Difference(expected.front(), actual);
                expected.erase(match);
            }
        }
    }
};

} // namespace

TEST_F(ExchangesTest, AnswersTheRecordedStoryAsTheFullServerDid) {
    std::istringstream lines(Engine::Files::Read(VORN_STANDIN_DATA "/exchanges.jsonl"));
    for (std::string text; std::getline(lines, text);) {
        const Json line = ParseJson(text);
        const std::string name = Text(line, "case");
        SCOPED_TRACE(name);
        if (line.Find("method") != nullptr) {
            Http(line, name);
        } else if (line.Find("socket") != nullptr) {
            Socket(line);
        } else if (line.Find("lua") != nullptr) {
            Lua(line);
        }
        // Any kind of line can cause frames, even on sockets that it does not name.
        Frames(line);
        // Later lines need the names and sockets of this one, so they would fail without telling
        // anything new. A mere difference lets the story go on.
        if (HasFatalFailure()) {
            return;
        }
    }
}
