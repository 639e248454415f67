/*
 * Drives a single easy handle through a multi handle of its own, alternating a step of work, a
 * question to the caller and a short wait until the transfer ends, fails or is refused.
 */
#include "platform/net/transfer_loop.h"

#include <memory>

namespace korvel {
namespace {

/// The easy handle is taken off again however the loop ends, so that its owner may clean it up.
class Multi {
public:
    explicit Multi(CURL* transfer) : transfer_(transfer) { curl_multi_add_handle(multi_.get(), transfer_); }
    // Runs before multi_ is destroyed, so the easy handle has left the multi handle by the time
    // that is cleaned up.
    ~Multi() { curl_multi_remove_handle(multi_.get(), transfer_); }
    Multi(const Multi&) = delete;
    Multi& operator=(const Multi&) = delete;

    CURLM* get() const { return multi_.get(); }

    CURLcode Result() const {
        int left = 0;
        while (const CURLMsg* message = curl_multi_info_read(multi_.get(), &left)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == transfer_)
                return message->data.result;
        }
        return CURLE_OK;
    }

private:
    const std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi_{curl_multi_init(), curl_multi_cleanup};
    CURL* const transfer_;
};

}  // namespace

CURLcode PerformInSlices(CURL* transfer, const std::function<bool()>& goOn) {
    const Multi multi(transfer);
    if (!multi.get())
        return CURLE_OUT_OF_MEMORY;
    for (;;) {
        int running = 0;
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK)
            return CURLE_FAILED_INIT;
        // Looked at before goOn is asked, so a transfer that has just finished reports its own
        // result even if the caller would now refuse.
        if (running == 0)
            return multi.Result();
        if (goOn && !goOn())
            return CURLE_ABORTED_BY_CALLBACK;
        // Returns early on socket activity, otherwise after 50 ms.
        if (curl_multi_poll(multi.get(), nullptr, 0, kTransferSliceMs, nullptr) != CURLM_OK)
            return CURLE_FAILED_INIT;
    }
}

}  // namespace korvel
