/*
 * Runs web requests through a single curl multi handle that is moved on once a frame. `Add` turns
 * a request into a `Transfer` with its own easy handle. `Update` then lets curl work, during which
 * the two callbacks fill the transfer's response, and resolves the promises of those that ended. A
 * transfer that fails also resolves its promise, with a message in place of a status. curl keeps
 * raw pointers into each `Transfer`, so a handle has to leave the multi handle before its transfer
 * is destroyed.
 */
#include "engine/net/detail/WebTransfers.h"

#include "engine/core/Errors.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <utility>

namespace Engine::Detail {
namespace {

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    return first == std::string_view::npos ? "" : text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// curl calls this once for each header line, with no terminating zero, so the length must be
// given. Returning anything but the full size would abort the transfer. The blank line that ends
// the headers matches neither case and is passed over.
std::size_t TakeHeaderLine(char* data, std::size_t size, std::size_t count, void* target) {
    auto& response = *static_cast<WebResponse*>(target);
    const std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        // Whatever came before was an interim answer.
        response.Headers.clear();
        // In "HTTP/1.1 404 Not Found" the spaces are found at 8 and 12, which leaves "Not Found".
        // A status line without a phrase gives an empty message.
        const std::size_t code = line.find(' ');
        const std::size_t reason = code == std::string_view::npos ? code : line.find(' ', code + 1);
        response.StatusMessage = reason == std::string_view::npos ? "" : Trim(line.substr(reason + 1));
    } else if (const std::size_t colon = line.find(':'); colon != std::string_view::npos) {
        // Splits at the first colon, so a value may hold colons of its own. `Trim` also takes off
        // the line ending that curl leaves on.
        response.Headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    }
    return size * count;
}

std::size_t TakeBody(char* data, std::size_t size, std::size_t count, void* target) {
    // A body arrives in pieces of any size, zero bytes included, so it is appended by length.
    static_cast<WebResponse*>(target)->Body.append(data, size * count);
    return size * count;
}

/// In curl's form, which has "Name;" for an empty value, since "Name:" would remove the header.
std::string HeaderLine(const std::string& name, const std::string& value) {
    const auto breaks = [](const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; };
    // A line break would begin another header, and a colon or semicolon in the name would change
    // how curl reads the line.
    if (name.empty() || name.find_first_of(":; ") != std::string::npos || breaks(name) || breaks(value)) {
        throw ArgumentError("the header \"" + name + "\" would break the request");
    }
    return value.empty() ? name + ";" : name + ": " + value;
}

long Milliseconds(double seconds) {
    return static_cast<long>(std::clamp(seconds, 0.0, 1e9) * 1000);
}

} // namespace

// Folds only the ASCII letters, whatever the locale. Names of different lengths are never equal.
bool IsSameName(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::ranges::equal(a, b, [&](char x, char y) { return lower(x) == lower(y); });
}

WebTransfers& WebTransfers::Current() {
    static Ref<WebTransfers> instance;
    if (!instance) {
        SceneObject& object = Scene::Create("WebTransfers");
        object.Flags = HideFlags::HideAndDontSave;
        object.SurvivesSceneChanges = true;
        instance = object.AddComponent<WebTransfers>();
    }
    return *instance;
}

WebTransfers::WebTransfers() : multi(nullptr, curl_multi_cleanup) {
    // Being static, this runs once in the process, and later components reuse its result.
    static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
    multi.reset(initialised == CURLE_OK ? curl_multi_init() : nullptr);
    if (!multi) {
        throw InvalidOperationError("cannot set up web requests");
    }
}

WebTransfers::~WebTransfers() {
    Drop();
}

void WebTransfers::Add(const WebRequest& request, const Promise<WebResponse>& result) {
    auto transfer = std::make_unique<Transfer>();
    transfer->Result = result;
    CURL* easy = transfer->Easy.get();
    if (easy == nullptr) {
        throw InvalidOperationError("cannot make a web request");
    }

    bool hasContentType = false;
    for (const auto& [name, value] : request.Headers) {
        transfer->Headers.reset(curl_slist_append(transfer->Headers.release(), HeaderLine(name, value).c_str()));
        hasContentType = hasContentType || IsSameName(name, "Content-Type");
    }
    // curl would add a form's content type to a body, and hold a larger body back until the server agrees.
    for (const char* unwanted : {hasContentType ? nullptr : "Content-Type:", "Expect:"}) {
        // Null when the caller gave a content type of their own, which must then stay.
        if (unwanted != nullptr) {
            // `curl_slist_append` returns the head of the same list, so `release` has to come
            // first, or `reset` would free the list just extended.
            transfer->Headers.reset(curl_slist_append(transfer->Headers.release(), unwanted));
        }
    }

    curl_easy_setopt(easy, CURLOPT_URL, request.Url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    if (request.Method == "GET") {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else if (request.Method == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else if (request.Method != "POST") {
        // Changes only the verb. For a "PUT" with a body, the post fields below supply the
        // content.
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.Method.c_str());
    }
    if (request.Method == "POST" || !request.Body.empty()) {
        // The size must be set before the body: `COPYPOSTFIELDS` copies at once, and without a
        // size it would stop at the first zero byte. An empty "POST" also comes through here,
        // which is what makes it a POST.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.Body.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.Body.c_str());
    }
    // curl does not copy this list, so the transfer keeps it for as long as the handle is in use.
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->Headers.get());
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(request.ConnectTimeout));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(request.Timeout));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps curl from using signals for its timeouts, which does not work with several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->ErrorText.data());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, TakeHeaderLine);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer->Response);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, TakeBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer->Response);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());

    if (curl_multi_add_handle(multi.get(), easy) != CURLM_OK) {
        throw InvalidOperationError("cannot start a web request");
    }
    // Moves only the pointer. The `Transfer` stays where it is, so the addresses given to curl
    // above still hold.
    transfers.push_back(std::move(transfer));
    AskForAFrame();
}

void WebTransfers::Update() {
    if (transfers.empty()) {
        return;
    }
    int running = 0;
    // Does what is possible without waiting, and calls `TakeHeaderLine` and `TakeBody` from in
    // here.
    curl_multi_perform(multi.get(), &running);

    std::vector<std::unique_ptr<Transfer>> ended;
    int left = 0;
    while (const CURLMsg* message = curl_multi_info_read(multi.get(), &left)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        // Both values are read before the handle is removed, because the message is no longer
        // valid after that.
        const CURLcode outcome = message->data.result;
        CURL* easy = message->easy_handle;
        curl_multi_remove_handle(multi.get(), easy);
        const auto found =
            std::ranges::find(transfers, easy, [](const auto& transfer) { return transfer->Easy.get(); });
        if (found == transfers.end()) {
            continue;
        }
        Transfer& transfer = **found;
        if (outcome == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            transfer.Response.Status = static_cast<int>(status);
        } else {
            const char* detail = transfer.ErrorText.front() != '\0' ? transfer.ErrorText.data() : nullptr;
            // Replaces the whole response, so headers and body received before the failure are
            // dropped. curl may leave the error text empty, and the general text for the code is
            // used then.
            transfer.Response = {.StatusMessage = detail != nullptr ? detail : curl_easy_strerror(outcome)};
        }
        ended.push_back(std::move(*found));
        transfers.erase(found);
    }
    // Only now, since a callback may start another request.
    for (const auto& transfer : ended) {
        transfer->Result.Resolve(std::move(transfer->Response));
    }
    // Comes after the callbacks, so that requests they started are counted too.
    AskForAFrame();
}

void WebTransfers::AskForAFrame() const {
    // Their sockets are looked at only in frames.
    if (!transfers.empty()) {
        MainLoop::WakeAt(Time::Now());
    }
}

void WebTransfers::Drop() {
    for (const auto& transfer : transfers) {
        // Must come before `clear`, which cleans up the easy handles: curl wants them out of the
        // multi handle first.
        curl_multi_remove_handle(multi.get(), transfer->Easy.get());
    }
    transfers.clear();
}

} // namespace Engine::Detail
