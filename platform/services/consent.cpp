/*
 * Keeps the process-wide consent state and runs update, load and show against the backend that is
 * set. The public classes forward to ConsentSdk, which notes the call on the backend and answers
 * through WorkerPool; the owner overloads post that answer on to the main thread. Order matters:
 * update() sets the main-thread link, the status and the form availability that load() and show()
 * rely on, and a loaded form is used up by one show(). One backend draws a dialog and keeps
 * consent in a file, the other answers from scripted values.
 */
#include "platform/services/consent.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/files/files.h"
#include "platform/log.h"
#include "platform/services/app_services.h"
#include "platform/services/consent_dialog.h"
#include "platform/services/main_thread.h"
#include "platform/services/worker.h"

namespace platform::services {

namespace {

// The mutex guards all the other fields, which the main thread and workers both use. It is not
// held while a backend method or a callback runs, so those may call back into ConsentSdk without
// locking it twice.
struct SdkState {
    std::mutex mutex;
    std::shared_ptr<ConsentBackend> backend;
    ConsentStatus status = ConsentStatus::Unknown;
    bool formAvailable = false;
    MainThread main;  // the world update() was called in: where forms are put up
};

// Created on first use. C++ makes that initialisation thread-safe, so the first caller may be on
// any thread.
SdkState& sdk() {
    static SdkState s;
    return s;
}

// Hands out a shared_ptr copy, so a job that is still running keeps its backend alive when
// setBackend() replaces it. If none was set, a scripted backend is created and kept.
std::shared_ptr<ConsentBackend> currentBackend() {
    auto& s = sdk();
    std::lock_guard lock(s.mutex);
    if (!s.backend) s.backend = std::make_shared<ScriptedConsentBackend>();
    return s.backend;
}

// The copy is an empty link until runUpdate() has been called from a thread that has one, and
// again after setBackend().
MainThread mainThread() {
    auto& s = sdk();
    std::lock_guard lock(s.mutex);
    return s.main;
}

// Wraps a worker-thread callback so it runs on the main thread while `owner` lives.
ErrorCallback onMain(Ref<Object> owner, ErrorCallback cb) {
    // The link is read when the wrapper is made, not when it is called. A wrapper made before the
    // first update() keeps its empty link even after update() has set one.
    return [main = mainThread(), owner, cb = std::move(cb)](std::optional<FormError> e) {
        if (!main.post(owner, [cb, e] { cb(e); }))
            log::warn("consent: callback dropped: no world to deliver it to");
    };
}

}  // namespace

std::string_view toString(ConsentStatus s) {
    switch (s) {
        case ConsentStatus::Unknown:
            return "unknown";
        case ConsentStatus::Required:
            return "required";
        case ConsentStatus::NotRequired:
            return "not required";
        case ConsentStatus::Obtained:
            return "obtained";
    }
    // Reached only by a value that is none of the enumerators. Without a default case the compiler
    // can still warn when a new enumerator is not handled above.
    return "?";
}

std::string_view toString(DebugGeography g) {
    switch (g) {
        case DebugGeography::Disabled:
            return "disabled";
        case DebugGeography::EEA:
            return "EEA";
        case DebugGeography::NotEEA:
            return "not EEA";
    }
    return "?";
}

// ---- SDK ----

ConsentBackend& ConsentSdk::setBackend(std::shared_ptr<ConsentBackend> backend) {
    auto& s = sdk();
    std::lock_guard lock(s.mutex);
    // Null selects a fresh scripted backend, so the reference returned below always has an object
    // behind it.
    s.backend = backend ? std::move(backend) : std::make_shared<ScriptedConsentBackend>();
    // What the previous backend reported no longer applies. Consent kept by the new backend shows
    // up in status() only after the next update() has read it.
    s.status = ConsentStatus::Unknown;
    s.formAvailable = false;
    s.main = MainThread();
    return *s.backend;
}

std::shared_ptr<ConsentBackend> ConsentSdk::backend() {
    return currentBackend();
}

void ConsentSdk::runUpdate(const ConsentRequestParameters& params, ErrorCallback cb) {
    auto backend = currentBackend();
    {
        auto& s = sdk();
        MainThread here = MainThread::current();
        std::lock_guard lock(s.mutex);
        // A call from a thread without a link leaves the earlier one in place instead of clearing
        // it.
        if (here) s.main = here;
    }
    backend->noteCall(fmt::format(
        "update({}, {} test devices, under age {})", toString(params.consentDebugSettings.debugGeography),
        params.consentDebugSettings.testDeviceHashedIds.size(), params.tagForUnderAgeOfConsent));
    // The job copies params, because the caller's reference may be gone by the time a worker gets
    // to it.
    WorkerPool::post([backend, params, cb = std::move(cb)] {
        const ConsentBackend::Update u = backend->update(params, backend->loadStored());
        // A failed update leaves the last known state alone: a user who was at Obtained stays
        // there when the network is down.
        if (!u.error) {
            auto& s = sdk();
            std::lock_guard lock(s.mutex);
            s.status = u.status;
            s.formAvailable = u.formAvailable;
        }
        // Runs after the state is written and the lock released. The callback may ask for status()
        // or formAvailable(), which lock the same non-recursive mutex.
        if (cb) cb(u.error);
    });
}

void ConsentSdk::runLoad(FormCallback cb) {
    auto backend = currentBackend();
    backend->noteCall("loadForm");
    WorkerPool::post([backend, cb = std::move(cb)] {
        std::optional<FormError> error;
        // Checked when the job runs and not when load() was called, so an update that finishes in
        // between counts.
        if (!formAvailable())
            error = FormError{3, "no consent form is available: update the consent information first"};
        else
            error = backend->loadForm();
        std::shared_ptr<ConsentForm> form;
        // The constructor is private and make_shared could not reach it, so the form is made with
        // new here, where ConsentSdk is a friend. After an error the form stays null: the callback
        // gets one or the other.
        if (!error) form = std::shared_ptr<ConsentForm>(new ConsentForm());
        if (cb) cb(std::move(form), error);
    });
}

void ConsentSdk::runShow(std::shared_ptr<ConsentForm> form, ErrorCallback cb) {
    auto backend = currentBackend();
    backend->noteCall("show");
    bool used = false;
    {
        // Reading and setting the flag under one lock means that two threads showing the same form
        // cannot both find it unused. The form counts as used even if presenting it then fails, so
        // another try needs a new load.
        std::lock_guard lock(form->mutex_);
        used = form->used_;
        form->used_ = true;
    }
    // The backend may answer on any thread, such as the main thread when a dialog button is
    // pressed. Going through the pool brings the callback to a worker in each case, also for the
    // early error below.
    auto finish = [cb = std::move(cb)](std::optional<FormError> e) {
        WorkerPool::post([cb, e] {
            if (cb) cb(e);
        });
    };
    if (used) return finish(FormError{3, "this consent form was already shown; load a new one"});
    // The backend may keep this answer waiting (a form nobody has answered yet): it must
    // not keep its own backend alive through it.
    std::weak_ptr<ConsentBackend> weak = backend;
    backend->present([weak, finish](std::optional<FormError> error, ConsentChoice choice) {
        // Accept alone changes the status. After Dismiss a status of Required is still Required,
        // so a caller that checks it will ask again.
        if (!error && choice == ConsentChoice::Accept) {
            {
                auto& s = sdk();
                std::lock_guard lock(s.mutex);
                s.status = ConsentStatus::Obtained;
            }
            // Nothing is stored if the backend was replaced and freed while the form was up.
            if (auto b = weak.lock()) b->store(ConsentStatus::Obtained);
        }
        // Comes last, so a callback that follows an Accept already reads Obtained.
        finish(error);
    });
}

ConsentStatus ConsentSdk::status() {
    auto& s = sdk();
    std::lock_guard lock(s.mutex);
    return s.status;
}

bool ConsentSdk::formAvailable() {
    auto& s = sdk();
    std::lock_guard lock(s.mutex);
    return s.formAvailable;
}

// Both copies have to go. If the backend kept a stored Obtained, the next update() would bring the
// consent straight back.
void ConsentSdk::reset() {
    auto backend = currentBackend();
    {
        auto& s = sdk();
        std::lock_guard lock(s.mutex);
        s.status = ConsentStatus::Unknown;
        s.formAvailable = false;
    }
    backend->store(ConsentStatus::Unknown);
}

// ---- the public face ----

void ConsentInformation::update(const ConsentRequestParameters& params, ErrorCallback onUpdated) {
    ConsentSdk::runUpdate(params, std::move(onUpdated));
}

void ConsentInformation::update(const ConsentRequestParameters& params, Ref<Object> owner,
                                ErrorCallback onUpdated) {
    // The main-thread link is taken by runUpdate, before the callback can need it.
    ConsentSdk::runUpdate(params, [owner, onUpdated = std::move(onUpdated)](std::optional<FormError> e) {
        // The wrapper is made only now, when the answer is in, so it picks up the link that
        // runUpdate() has set. Made before that call, it would hold an empty link on the first
        // update.
        onMain(owner, onUpdated)(e);
    });
}

ConsentStatus ConsentInformation::consentStatus() {
    return ConsentSdk::status();
}
bool ConsentInformation::isConsentFormAvailable() {
    return ConsentSdk::formAvailable();
}
void ConsentInformation::reset() {
    ConsentSdk::reset();
}

void ConsentForm::load(FormCallback onLoaded) {
    ConsentSdk::runLoad(std::move(onLoaded));
}

void ConsentForm::load(Ref<Object> owner, FormCallback onLoaded) {
    // Here the link is copied before the work starts, so an owned load relies on an earlier
    // update() having set it.
    ConsentSdk::runLoad([main = mainThread(), owner, onLoaded = std::move(onLoaded)](
                            std::shared_ptr<ConsentForm> form, std::optional<FormError> e) {
        if (!main.post(owner, [onLoaded, form, e] { onLoaded(form, e); }))
            log::warn("consent: callback dropped: no world to deliver it to");
    });
}

// shared_from_this() needs a form that a shared_ptr already owns, which is how runLoad() hands
// them out.
void ConsentForm::show(ErrorCallback onDismissed) {
    ConsentSdk::runShow(shared_from_this(), std::move(onDismissed));
}

void ConsentForm::show(Ref<Object> owner, ErrorCallback onDismissed) {
    ConsentSdk::runShow(shared_from_this(), onMain(owner, std::move(onDismissed)));
}

// ---- the app's backend ----

ConsentBackend::Update DialogConsentBackend::update(const ConsentRequestParameters& params,
                                                    ConsentStatus stored) {
    Update u;
    if (!AppServices::internetReachable()) {
        u.error = FormError{2, "network error: the consent information could not be refreshed"};
        return u;
    }
    const auto& debug = params.consentDebugSettings;
    if (!debug.testDeviceHashedIds.empty())
        log::info("consent: this desktop counts as a test device ({} ids listed)",
                  debug.testDeviceHashedIds.size());
    // Tested before the geography, so an under-age user in the EEA gets NotRequired and no form.
    if (params.tagForUnderAgeOfConsent) {
        u.status = ConsentStatus::NotRequired;
        u.formAvailable = false;
        return u;
    }
    if (debug.debugGeography == DebugGeography::EEA) {
        // The stored status counts only in this branch: outside the EEA, a stored Obtained still
        // gives NotRequired.
        u.status = stored == ConsentStatus::Obtained ? ConsentStatus::Obtained : ConsentStatus::Required;
        // Stays true after consent was obtained, so an available form does not by itself mean that
        // the user must be asked.
        u.formAvailable = true;
    } else {
        u.status = ConsentStatus::NotRequired;
        u.formAvailable = false;
    }
    return u;
}

std::optional<FormError> DialogConsentBackend::loadForm() {
    if (!AppServices::internetReachable())
        return FormError{2, "network error: the consent form could not be loaded"};
    return std::nullopt;
}

void DialogConsentBackend::present(std::function<void(std::optional<FormError>, ConsentChoice)> done) {
    const bool posted =
        mainThread().post([done] { openConsentDialog([done](ConsentChoice c) { done(std::nullopt, c); }); });
    // If the post fails no dialog will come up, so the caller is answered at once. The choice is
    // only a filler, since runShow() looks at it only when there is no error.
    if (!posted) done(FormError{1, "no window to show the consent form in"}, ConsentChoice::Dismiss);
}

ConsentStatus DialogConsentBackend::loadStored() {
    const auto file = files::dataFolder() / "consent.json";
    // A missing file is the normal state before any consent was stored, so it gives Unknown
    // without a warning.
    if (!files::exists(file)) return ConsentStatus::Unknown;
    const auto text = files::readAll(file);
    if (!text) return ConsentStatus::Unknown;
    // With the last argument false, broken text does not throw but gives a discarded value, which
    // the is_object() test below turns away.
    const auto json = nlohmann::json::parse(*text, nullptr, false);
    // The order of the tests matters: json is const, and operator[] on a const object must not be
    // given a key that is missing.
    if (!json.is_object() || !json.contains("status") || !json["status"].is_string()) {
        log::warn("consent: {} is damaged; consent will be asked again", file.string());
        return ConsentStatus::Unknown;
    }
    return json["status"].get<std::string>() == "obtained" ? ConsentStatus::Obtained : ConsentStatus::Unknown;
}

void DialogConsentBackend::store(ConsentStatus status) {
    // Only Obtained is worth keeping. Required and NotRequired are written as "unknown" because
    // update() works them out anew each time.
    const nlohmann::json json{{"status", status == ConsentStatus::Obtained ? "obtained" : "unknown"}};
    files::atomicWrite(files::dataFolder() / "consent.json", json.dump());
}

// ---- scripted ----

void ScriptedConsentBackend::pushChoice(ConsentChoice choice) {
    // Answers the form that is up, or else queues the choice for a later one. The callback is
    // moved out and called after unlocking, because an Accept leads through runShow() back into
    // store(), which takes the same mutex.
    std::function<void(std::optional<FormError>, ConsentChoice)> answer;
    {
        std::lock_guard lock(mutex_);
        if (waiting_) {
            answer = std::move(waiting_);
            // A moved-from std::function has an unspecified state; this assignment is what makes
            // formShowing() report false.
            waiting_ = nullptr;
        } else {
            choices_.push_back(choice);
        }
    }
    if (answer) answer(std::nullopt, choice);
}

bool ScriptedConsentBackend::formShowing() const {
    std::lock_guard lock(mutex_);
    return static_cast<bool>(waiting_);
}

ConsentBackend::Update ScriptedConsentBackend::update(const ConsentRequestParameters& params,
                                                      ConsentStatus stored) {
    Update u;
    u.error = updateError;
    u.formAvailable = formAvailable && !params.tagForUnderAgeOfConsent;
    // Stored consent beats the scripted status: with status at Required and stored at Obtained the
    // result is Obtained, so a second run does not ask again.
    u.status = stored == ConsentStatus::Obtained ? ConsentStatus::Obtained : status;
    return u;
}

std::optional<FormError> ScriptedConsentBackend::loadForm() {
    return loadError;
}

void ScriptedConsentBackend::present(std::function<void(std::optional<FormError>, ConsentChoice)> done) {
    // A scripted error answers before the queue is looked at, so no queued choice is used up.
    if (showError) return done(showError, ConsentChoice::Dismiss);
    ConsentChoice choice;
    {
        std::lock_guard lock(mutex_);
        if (choices_.empty()) {
            if (waiting_) {
                // One form at a time, as on a phone.
                done(FormError{3, "a consent form is already showing"}, ConsentChoice::Dismiss);
                return;
            }
            // Held here and not in a waiting worker, so the pool can go idle while a form is up.
            waiting_ = std::move(done);
            return;
        }
        choice = choices_.front();
        choices_.erase(choices_.begin());
    }
    // Called without the lock, because an accepted form reaches store() from inside this call.
    done(std::nullopt, choice);
}

ConsentStatus ScriptedConsentBackend::loadStored() {
    std::lock_guard lock(mutex_);
    return stored_;
}

void ScriptedConsentBackend::store(ConsentStatus s) {
    std::lock_guard lock(mutex_);
    stored_ = s;
}

void ScriptedConsentBackend::noteCall(std::string_view call) {
    std::lock_guard lock(mutex_);
    calls_.emplace_back(call);
}

std::vector<std::string> ScriptedConsentBackend::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

// Matches by prefix since some calls are noted with their arguments: "update" finds "update(EEA, 1
// test devices, under age false)". In the same way "load" would count "loadForm".
int ScriptedConsentBackend::count(std::string_view callPrefix) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const std::string& c) {
        // substr() stops at the end of a shorter call, which then simply compares unequal.
        return std::string_view(c).substr(0, callPrefix.size()) == callPrefix;
    }));
}

}  // namespace platform::services
