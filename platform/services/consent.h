#pragma once
// The user-consent SDK: asks whether this user must give consent for personalised ads,
// and shows the consent form.
//
// - ConsentInformation::update(params, cb) refreshes the consent status and whether a
//   form is available. ConsentForm::load(cb) loads the form; form->show(cb) shows it and
//   calls back once the user closed it: "Accept" makes the status Obtained (kept across
//   runs), "Dismiss" leaves it as it was (Required stays Required).
// - Every callback arrives on a worker thread, as the vendor SDK's do; the overloads
//   taking an owner pass it to the main thread instead and drop it if the owner is gone.
// - update() is called on the main thread; load() and show() may be called from the
//   callbacks' thread (the dialog itself is put up on the main thread).
//
// Backends: DialogConsentBackend (the app: a drawn dialog over everything; status kept in
// consent.json in the data folder; the internet must be reachable) and
// ScriptedConsentBackend (tests: statuses, errors and the user's choices scripted, every
// call recorded).

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ref.h"

namespace platform {
class Object;
}

namespace platform::services {

enum class DebugGeography { Disabled, EEA, NotEEA };
enum class ConsentStatus { Unknown, Required, NotRequired, Obtained };
std::string_view toString(ConsentStatus status);
std::string_view toString(DebugGeography geography);

struct ConsentDebugSettings {
    DebugGeography debugGeography = DebugGeography::Disabled;
    std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    ConsentDebugSettings consentDebugSettings;
};

struct FormError {
    int code = 0;  // 1 internal, 2 network, 3 invalid operation, 4 timeout
    std::string message;
};
using ErrorCallback = std::function<void(std::optional<FormError>)>;

// What the user did with a shown form.
enum class ConsentChoice { Accept, Dismiss };

class ConsentForm;
using FormCallback = std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)>;

class ConsentInformation {
public:
    static void update(const ConsentRequestParameters& params, ErrorCallback onUpdated);
    static void update(const ConsentRequestParameters& params, Ref<Object> owner, ErrorCallback onUpdated);
    static ConsentStatus consentStatus();
    static bool isConsentFormAvailable();
    // Forgets the status (kept consent included), as the SDK's reset.
    static void reset();
};

class ConsentForm : public std::enable_shared_from_this<ConsentForm> {
public:
    static void load(FormCallback onLoaded);
    static void load(Ref<Object> owner, FormCallback onLoaded);
    // A form is shown once; showing it again calls back with an error.
    void show(ErrorCallback onDismissed);
    void show(Ref<Object> owner, ErrorCallback onDismissed);

private:
    friend class ConsentSdk;
    ConsentForm() = default;
    std::mutex mutex_;
    bool used_ = false;
};

class ConsentBackend {
public:
    virtual ~ConsentBackend() = default;
    // Worker thread. Decides the status and the form's availability for `params`, from
    // `stored` (the status kept from earlier runs). nullopt error on success.
    struct Update {
        std::optional<FormError> error;
        ConsentStatus status = ConsentStatus::Unknown;
        bool formAvailable = false;
    };
    virtual Update update(const ConsentRequestParameters& params, ConsentStatus stored) = 0;
    // Worker thread.
    virtual std::optional<FormError> loadForm() = 0;
    // Puts the form up; `done` is called (any thread) with the user's choice or an error.
    virtual void present(std::function<void(std::optional<FormError>, ConsentChoice)> done) = 0;
    // Status kept across runs.
    virtual ConsentStatus loadStored() { return ConsentStatus::Unknown; }
    virtual void store(ConsentStatus) {}
    virtual void noteCall(std::string_view /*call*/) {}
};

// Process-wide SDK state; installServices sets the backend per engine.
class ConsentSdk {
public:
    static ConsentBackend& setBackend(std::shared_ptr<ConsentBackend> backend);
    static std::shared_ptr<ConsentBackend> backend();
    // Used by ConsentInformation / ConsentForm.
    static void runUpdate(const ConsentRequestParameters& params, ErrorCallback cb);
    static void runLoad(FormCallback cb);
    static void runShow(std::shared_ptr<ConsentForm> form, ErrorCallback cb);
    static ConsentStatus status();
    static bool formAvailable();
    static void reset();
};

// The app's consent: EEA users (the debug geography decides on a desktop, which counts as
// a test device) must consent until they accept; under-age users get no form.
class DialogConsentBackend : public ConsentBackend {
public:
    Update update(const ConsentRequestParameters& params, ConsentStatus stored) override;
    std::optional<FormError> loadForm() override;
    void present(std::function<void(std::optional<FormError>, ConsentChoice)> done) override;
    ConsentStatus loadStored() override;
    void store(ConsentStatus status) override;
};

class ScriptedConsentBackend : public ConsentBackend {
public:
    ConsentStatus status = ConsentStatus::Required;  // what update() reports (Obtained once accepted)
    bool formAvailable = true;
    std::optional<FormError> updateError;
    std::optional<FormError> loadError;
    std::optional<FormError> showError;

    // The user's answers to shown forms, in order. A form shown with no answer waiting
    // stays up (as a user who has not pressed anything yet) until one is pushed.
    void pushChoice(ConsentChoice choice);
    bool formShowing() const;

    Update update(const ConsentRequestParameters& params, ConsentStatus stored) override;
    std::optional<FormError> loadForm() override;
    void present(std::function<void(std::optional<FormError>, ConsentChoice)> done) override;
    ConsentStatus loadStored() override;
    void store(ConsentStatus status) override;
    void noteCall(std::string_view call) override;

    std::vector<std::string> calls() const;
    int count(std::string_view callPrefix) const;

private:
    mutable std::mutex mutex_;
    std::vector<ConsentChoice> choices_;
    std::function<void(std::optional<FormError>, ConsentChoice)> waiting_;
    std::vector<std::string> calls_;
    ConsentStatus stored_ = ConsentStatus::Unknown;
};

}  // namespace platform::services
