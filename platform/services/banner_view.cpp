/*
 * Runs banner views from creation through loading to destruction, with each view's state in a
 * block shared with its pending load jobs. load asks the process-wide backend for an outcome at
 * once, then posts a delayed worker job that applies it and calls the handlers. A view goes from
 * Empty to Loading, then to Loaded or Failed, can load again, and ends in Destroyed. gViews lists
 * the views from construction to destruction for whoever draws them.
 */
#include "platform/services/banner_view.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/services/app_services.h"
#include "platform/services/drawn.h"
#include "platform/services/main_thread.h"
#include "platform/services/settings.h"
#include "platform/services/worker.h"

namespace platform::services {

// Owned jointly by the view and its pending load jobs, so a late result never touches a freed
// view. The mutex guards state, hidden, loadSeq and the handler lists; unitId, size and position
// are set in the constructor and read without it.
struct BannerView::Shared {
    std::mutex mutex;
    std::string unitId;
    AdSize size;
    AdPosition position;
    State state = State::Empty;
    bool hidden = false;
    std::uint64_t loadSeq = 0;
    std::vector<std::function<void()>> loaded;
    std::vector<std::function<void(const LoadAdError&)>> failed;
};

namespace {

std::mutex gBackendMutex;
std::shared_ptr<BannerBackend> gBackend;
// Holds plain pointers without a lock, so views must be created and destroyed on the main thread.
std::vector<const BannerView*> gViews;  // main thread

}  // namespace

// ---- the SDK's backend ----

BannerBackend& BannerAds::setBackend(std::shared_ptr<BannerBackend> backend) {
    std::lock_guard lock(gBackendMutex);
    gBackend = backend ? std::move(backend) : std::make_shared<ScriptedBannerBackend>();
    return *gBackend;
}

std::shared_ptr<BannerBackend> BannerAds::backend() {
    std::lock_guard lock(gBackendMutex);
    if (!gBackend) gBackend = std::make_shared<ScriptedBannerBackend>();
    return gBackend;
}

const std::vector<const BannerView*>& BannerAds::views() {
    return gViews;
}

// ---- views ----

BannerView::BannerView(std::string unitId, AdSize size, AdPosition position)
    : shared_(std::make_shared<Shared>()) {
    shared_->unitId = std::move(unitId);
    shared_->size = size;
    shared_->position = position;
    gViews.push_back(this);
    if (BannerAds::backend()->drawsPlaceholders()) ensureBannerPlaceholders();
    BannerAds::backend()->noteCall(
        fmt::format("create({}, {}, {})", shared_->unitId, toString(size), toString(position)));
}

BannerView::~BannerView() {
    // Repeating an earlier explicit destroy is harmless, as the second one returns at once. It
    // does not take the view off gViews, so that is done here.
    destroy();
    std::erase(gViews, this);
}

void BannerView::onAdLoaded(std::function<void()> handler) {
    std::lock_guard lock(shared_->mutex);
    // Handlers add up rather than replace one another. They are read when a result arrives, so one
    // added while a load is pending still hears it.
    shared_->loaded.push_back(std::move(handler));
}

void BannerView::onAdFailedToLoad(std::function<void(const LoadAdError&)> handler) {
    std::lock_guard lock(shared_->mutex);
    shared_->failed.push_back(std::move(handler));
}

void BannerView::onAdLoaded(Ref<Object> owner, std::function<void()> handler) {
    onAdLoaded(
        [main = MainThread::current(), owner, handler = std::move(handler)] { main.post(owner, handler); });
}

void BannerView::onAdFailedToLoad(Ref<Object> owner, std::function<void(const LoadAdError&)> handler) {
    // The error is copied into the posted function because the reference ends with this call,
    // while the handler runs later.
    onAdFailedToLoad([main = MainThread::current(), owner, handler = std::move(handler)](
                         const LoadAdError& e) { main.post(owner, [handler, e] { handler(e); }); });
}

void BannerView::load(const AdRequest&) {
    // Held for the whole call, so the note and the decision reach the same backend even if it is
    // replaced meanwhile.
    auto backend = BannerAds::backend();
    backend->noteCall("load");
    std::uint64_t seq = 0;
    {
        std::lock_guard lock(shared_->mutex);
        if (shared_->state == State::Destroyed) {
            log::warn("banner {}: load on a destroyed view; ignored", shared_->unitId);
            return;
        }
        shared_->state = State::Loading;
        // Numbers the loads so that only the latest one counts. After two quick loads the jobs
        // carry 1 and 2; the first finds loadSeq at 2 and returns without changing anything.
        seq = ++shared_->loadSeq;
    }
    // Called with the mutex released, because a backend that asks the view for state() or
    // isVisible() would otherwise deadlock.
    const BannerLoadOutcome outcome = backend->decide(*this);
    WorkerPool::postAfter(outcome.delaySeconds, [shared = shared_, seq, outcome] {
        // The handlers are copied under the lock and run after it is released, so a handler can
        // call back into the view without deadlocking.
        std::vector<std::function<void()>> loaded;
        std::vector<std::function<void(const LoadAdError&)>> failed;
        {
            std::lock_guard lock(shared->mutex);
            // A destroyed view, or one that was asked to load again, hears nothing of this.
            if (shared->state == State::Destroyed || shared->loadSeq != seq) return;
            shared->state = outcome.loaded ? State::Loaded : State::Failed;
            if (outcome.loaded)
                loaded = shared->loaded;
            else
                failed = shared->failed;
        }
        // Empty functions are skipped, since calling one would throw std::bad_function_call.
        for (auto& h : loaded)
            if (h) h();
        for (auto& h : failed)
            if (h) h(outcome.error);
    });
}

void BannerView::show() {
    BannerAds::backend()->noteCall("show");
    std::lock_guard lock(shared_->mutex);
    // The flag is separate from the load state and load does not reset it: a view hidden before
    // its ad arrives stays invisible until show is called.
    shared_->hidden = false;
}

void BannerView::hide() {
    BannerAds::backend()->noteCall("hide");
    std::lock_guard lock(shared_->mutex);
    shared_->hidden = true;
}

void BannerView::destroy() {
    {
        std::lock_guard lock(shared_->mutex);
        // A second call leaves here, so "destroy" is noted once per view.
        if (shared_->state == State::Destroyed) return;
        shared_->state = State::Destroyed;
        shared_->loaded.clear();
        shared_->failed.clear();
    }
    BannerAds::backend()->noteCall("destroy");
}

BannerView::State BannerView::state() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->state;
}

bool BannerView::isVisible() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->state == State::Loaded && !shared_->hidden;
}

const std::string& BannerView::unitId() const {
    // The reference points into the shared block and is good for as long as the view lives.
    return shared_->unitId;
}
AdSize BannerView::size() const {
    return shared_->size;
}
AdPosition BannerView::position() const {
    return shared_->position;
}
glm::vec4 BannerView::rect() const {
    return adRect(shared_->position, shared_->size);
}

// ---- backends ----

BannerLoadOutcome DesktopBannerBackend::decide(const BannerView&) {
    BannerLoadOutcome o;
    o.delaySeconds = loadSeconds;
    // Checked before the network, so a forced failure reports code 3 even when the internet is
    // unreachable.
    if (setting(kAdsFillSetting).value_or("") == "fail") {
        o.loaded = false;
        o.error = {3, "no fill"};
    } else if (!AppServices::internetReachable()) {
        o.loaded = false;
        o.error = {2, "network error: the internet is not reachable"};
    }
    return o;
}

BannerLoadOutcome ScriptedBannerBackend::decide(const BannerView&) {
    std::lock_guard lock(mutex_);
    BannerLoadOutcome o;
    o.delaySeconds = delaySeconds;
    if (offline_ || failures_ > 0) {
        // A load made while offline also uses up a scripted failure: after failNext(2), two
        // offline loads bring the count to 0, and the first load back online succeeds.
        if (failures_ > 0) --failures_;
        o.loaded = false;
        o.error = error_;
    }
    return o;
}

void ScriptedBannerBackend::noteCall(std::string_view call) {
    std::lock_guard lock(mutex_);
    calls_.emplace_back(call);
}

void ScriptedBannerBackend::failNext(int n, LoadAdError error) {
    std::lock_guard lock(mutex_);
    // Replaces the count instead of adding to it, so failNext(2) followed by failNext(1) leaves
    // one failure; a negative n counts as 0. The error set here is also the one offline loads
    // report.
    failures_ = std::max(n, 0);
    error_ = std::move(error);
}

void ScriptedBannerBackend::setOffline(bool offline) {
    std::lock_guard lock(mutex_);
    offline_ = offline;
}

std::vector<std::string> ScriptedBannerBackend::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

int ScriptedBannerBackend::count(std::string_view callPrefix) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const std::string& c) {
        // Matching by prefix lets "create" count the create calls whatever their arguments. substr
        // stops at the end of a shorter entry, which then does not match.
        return std::string_view(c).substr(0, callPrefix.size()) == callPrefix;
    }));
}

}  // namespace platform::services
