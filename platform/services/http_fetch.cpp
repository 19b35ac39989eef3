// The remote configuration's HTTP fetch (libcurl), run on a worker thread.
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "platform/files/files.h"
#include "platform/log.h"
#include "platform/services/app_services.h"
#include "platform/services/remote_config.h"
#include "platform/services/settings.h"

namespace platform::services {

namespace {

// 1 << 20 is 1,048,576 bytes: a body of exactly that size is kept, one more byte ends the
// transfer.
constexpr std::size_t kMaxBody = 1 << 20;

// Initialises libcurl once per process, whichever thread asks first. The result is kept, so a
// failed start is reported to each later caller and not tried again.
CURLcode globalInit() {
    static std::once_flag once;
    static CURLcode code = CURLE_OK;
    std::call_once(once, [] { code = curl_global_init(CURL_GLOBAL_DEFAULT); });
    return code;
}

// State of one transfer, which the callbacks below reach through their user pointer. It sits on
// fetch's stack; that works because curl_easy_perform blocks and runs the callbacks before it
// returns. `canceled` must be set before the transfer starts, as onProgress dereferences it
// without a check.
struct Transfer {
    std::string body;
    bool tooLarge = false;
    std::optional<long> retryAfter;
    const std::atomic<bool>* canceled = nullptr;
};

// The body arrives in pieces, so the limit is tested against the sum before appending. With
// 1,048,000 bytes held, a piece of 1,000 would make 1,049,000 and is refused whole.
std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    if (t->body.size() + n > kMaxBody) {
        t->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    t->body.append(data, n);
    return n;
}

// Receives one header line per call, line ending included. "Retry-After: 120\r\n" matches whatever
// its case, is trimmed on both sides and stores 120; a negative value or one parseInt rejects
// stores nothing. It returns n for lines it ignores too, because any other count makes libcurl
// abort.
std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    std::string_view line(data, n);
    constexpr std::string_view name = "retry-after:";
    if (line.size() > name.size()) {
        bool match = true;
        for (std::size_t i = 0; i < name.size() && match; ++i)
            match = std::tolower(static_cast<unsigned char>(line[i])) == name[i];
        if (match) {
            std::string_view value = line.substr(name.size());
            while (!value.empty() && std::isspace(static_cast<unsigned char>(value.front())))
                value.remove_prefix(1);
            while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back())))
                value.remove_suffix(1);
            if (auto secs = files::parseInt(value); secs && *secs >= 0)
                t->retryAfter = static_cast<long>(*secs);
        }
    }
    return n;
}

// A nonzero return stops the transfer with CURLE_ABORTED_BY_CALLBACK, so the caller's flag and a
// worker pool shutdown both end as Canceled in fetch.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return (t->canceled->load() || WorkerPool::shuttingDown()) ? 1 : 0;
}

}  // namespace

HttpRemoteConfigBackend::HttpRemoteConfigBackend(std::string url, std::chrono::milliseconds timeout)
    : url_(std::move(url)), timeout_(timeout) {}

DependencyStatus HttpRemoteConfigBackend::checkDependencies() {
    if (globalInit() != CURLE_OK) return DependencyStatus::UnavailableOther;
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    if (!info || !info->protocols) return DependencyStatus::UnavailableMissing;
    // The protocol list is an array of names ended by a null pointer, hence the loop condition.
    for (const char* const* p = info->protocols; *p; ++p)
        if (std::string_view(*p) == "http") return DependencyStatus::Available;
    return DependencyStatus::UnavailableMissing;
}

// Works from its arguments alone, without touching the network. The status is judged before the
// body, so an error page is reported by its HTTP code and not as bad JSON.
FetchResult HttpRemoteConfigBackend::interpret(long httpStatus, std::string_view body,
                                               std::optional<long> retryAfter) {
    FetchResult r;
    if (httpStatus == 429) {
        r.outcome = FetchResult::Outcome::Throttled;
        // The wait is 60 s when the header gave none, otherwise held between 1 s and a day: 0
        // becomes 1, and 100000 becomes 86400.
        r.retryAfter = std::chrono::seconds(std::clamp<long>(retryAfter.value_or(60), 1, 24 * 3600));
        return r;
    }
    if (httpStatus < 200 || httpStatus >= 300) {
        r.reason = fmt::format("the server answered HTTP {}", httpStatus);
        return r;
    }
    // With exceptions off, a body that cannot be parsed, an empty one included, gives a discarded
    // value instead of a throw.
    auto json = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) {
        r.reason = "the response is not valid JSON";
        return r;
    }
    if (!json.is_object()) {
        r.reason = fmt::format("the response is a JSON {}, not an object", json.type_name());
        return r;
    }
    r.outcome = FetchResult::Outcome::Completed;
    r.values = std::move(json);
    return r;
}

FetchResult HttpRemoteConfigBackend::fetch(const std::atomic<bool>& canceled) {
    FetchResult failed;
    // An address given to the constructor wins; the setting is read on each fetch only when that
    // address is empty.
    const std::string url = url_.empty() ? setting(kRemoteConfigUrlSetting).value_or(std::string()) : url_;
    if (url.empty()) {
        failed.reason =
            fmt::format("no remote configuration address ({} is not set)", kRemoteConfigUrlSetting);
        return failed;
    }
    if (!isWebUrl(url)) {
        failed.reason = fmt::format("the remote configuration address \"{}\" is not an http(s) URL", url);
        return failed;
    }
    if (globalInit() != CURLE_OK) {
        failed.reason = "libcurl could not start";
        return failed;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        failed.reason = "libcurl could not start a transfer";
        return failed;
    }
    Transfer t;
    t.canceled = &canceled;
    const long ms = static_cast<long>(timeout_.count());
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are held to the same two protocols, so a server cannot send the transfer on to a
    // file: address.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    // This bounds the whole transfer, redirects included, not each request.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, ms);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, ms);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // timeouts without signals: we are on a worker thread
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "SpaceHub/1.0");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
    // libcurl calls the progress function only when NOPROGRESS is 0; without this line
    // cancellation would go unnoticed.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    // libcurl does not copy this list, so it has to outlive curl_easy_perform and is freed
    // afterwards.
    curl_slist* headers = curl_slist_append(nullptr, "Accept: application/json");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    // The status must be read before the cleanup below destroys the handle.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);

    if (code == CURLE_ABORTED_BY_CALLBACK) return {FetchResult::Outcome::Canceled, {}, {}, {}};
    if (code == CURLE_OPERATION_TIMEDOUT) {
        failed.reason = fmt::format("no answer from {} within {} ms", url, ms);
        return failed;
    }
    // Tested ahead of the general error because onBody's refusal also surfaces as a failed code,
    // whose text would speak of a write error and not of the size.
    if (t.tooLarge) {
        failed.reason = fmt::format("the response from {} is larger than {} bytes", url, kMaxBody);
        return failed;
    }
    if (code != CURLE_OK) {
        failed.reason = fmt::format("fetching {} failed: {}", url, curl_easy_strerror(code));
        return failed;
    }
    return interpret(status, t.body, t.retryAfter);
}

}  // namespace platform::services
