#pragma once

#include "engine/core/Component.h"
#include "engine/net/WebRequest.h"

#include <curl/curl.h>

#include <array>
#include <memory>
#include <string_view>
#include <vector>

namespace Engine::Detail {

/// Header names are compared so.
bool IsSameName(std::string_view a, std::string_view b);

/// The exchanges in flight, on a hidden object that survives scene changes. Each `Update` moves them on as far as
/// their sockets allow, and settles those that have ended.
///
/// Polled by the frame rather than awaited on a thread of its own: curl's handles and the promises then stay on the
/// main thread, and nothing has to outlive a `Runtime`. While exchanges are in flight, a window at rest is asked for
/// a frame every sixtieth of a second.
class WebTransfers final : public Component {
public:
    /// The one of the live `Runtime`, made on first use.
    static WebTransfers& Current();

    WebTransfers();
    ~WebTransfers() override;

    void Add(const WebRequest& request, const Promise<WebResponse>& result);

private:
    struct Transfer {
        Promise<WebResponse> Result;
        WebResponse Response;
        std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> Easy{curl_easy_init(), curl_easy_cleanup};
        std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> Headers{nullptr, curl_slist_free_all};
        std::array<char, CURL_ERROR_SIZE> ErrorText{};
    };

    void Update() override;
    void OnTeardown() override { Drop(); }
    /// Of a window at rest, while exchanges are in flight.
    void AskForAFrame() const;

    /// Forgets every exchange in flight; their promises never settle.
    void Drop();

    std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi;
    std::vector<std::unique_ptr<Transfer>> transfers;
};

} // namespace Engine::Detail
