/*
 * Tests consent at three levels: the update, load and show chain against a scripted backend, the
 * rules and the stored file of the dialog backend on its own, and the drawn dialog answered by
 * taps. Worker callbacks are awaited with WorkerPool::waitIdle(); owned callbacks and the dialog
 * also need a frame from h.step(). The tests that touch the consent file point the data folder at
 * a temporary directory and reset it at the end.
 */
#include "platform/services/consent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <thread>

#include "platform/engine/engine.h"
#include "platform/files/files.h"
#include "platform/files/test_support.h"
#include "platform/services/consent_dialog.h"
#include "platform/services/worker.h"
#include "platform/testing/harness.h"
#include "platform/ui/rect_transform.h"

namespace platform::services {
namespace {

using namespace std::chrono_literals;
using testing::Harness;

// The EEA geography is what makes the dialog backend ask for consent. The scripted backend ignores
// it and reports its own status.
ConsentRequestParameters eeaRequest() {
    ConsentRequestParameters p;
    p.consentDebugSettings.debugGeography = DebugGeography::EEA;
    p.consentDebugSettings.testDeviceHashedIds = {"TEST-DEVICE"};
    return p;
}

// The consent chain a start-up component runs: update, load the form while one is
// available, show it while consent is required, load again after each dismissal.
// Everything after update() runs on the SDK's threads.
struct Chain {
    // The counters are atomic because workers raise them while the test thread reads them. The
    // callbacks capture this, so a Chain has to outlive them; each test waits for the pool before
    // its chain goes out of scope.
    std::atomic<int> shows{0};
    std::atomic<int> offMain{0};  // callbacks that did not run on a worker
    std::atomic<int> errors{0};

    void start() {
        ConsentInformation::update(eeaRequest(), [this](std::optional<FormError> e) {
            note(e);
            if (!e && ConsentInformation::isConsentFormAvailable()) load();
        });
    }
    void load() {
        ConsentForm::load([this](std::shared_ptr<ConsentForm> form, std::optional<FormError> e) {
            note(e);
            if (e || !form) return;
            // This check ends the loop. After a Dismiss the status is still Required and the new
            // form is shown; after an Accept it is Obtained and the form just loaded goes unused.
            if (ConsentInformation::consentStatus() != ConsentStatus::Required) return;
            ++shows;
            form->show([this](std::optional<FormError> e2) {
                note(e2);
                // An error while showing stops the chain, so a backend that keeps failing cannot
                // make it loop forever.
                if (!e2) load();
            });
        });
    }
    // Called first in each callback, so the thread check covers failed answers as well.
    void note(const std::optional<FormError>& e) {
        if (!WorkerPool::onWorker()) ++offMain;
        if (e) ++errors;
    }
};

// The scripted backend goes in after the harness is up, so it replaces whatever backend was set by
// then. setBackend() also clears the status, so no consent carries over from one test to the next.
struct ConsentTest : ::testing::Test {
    Harness h;
    std::shared_ptr<ScriptedConsentBackend> sdk = std::make_shared<ScriptedConsentBackend>();
    void SetUp() override {
        h.loadBuilt("Boot", [](SceneBuilder& b) { b.object("Loader"); });
        ConsentSdk::setBackend(sdk);
    }
};

TEST_F(ConsentTest, TheFormComesBackAfterEachDismissalUntilConsentIsGiven) {
    // With the answers queued up front each form is answered as soon as it is shown, so a single
    // wait covers the whole chain: shown and dismissed twice, then shown and accepted.
    sdk->pushChoice(ConsentChoice::Dismiss);
    sdk->pushChoice(ConsentChoice::Dismiss);
    sdk->pushChoice(ConsentChoice::Accept);
    Chain chain;
    chain.start();
    ASSERT_TRUE(WorkerPool::waitIdle());
    EXPECT_EQ(chain.shows.load(), 3);
    EXPECT_EQ(chain.errors.load(), 0);
    EXPECT_EQ(chain.offMain.load(), 0) << "consent callbacks must arrive on the SDK's thread";
    EXPECT_EQ(ConsentInformation::consentStatus(), ConsentStatus::Obtained);
    EXPECT_EQ(sdk->count("show"), 3);
    EXPECT_EQ(sdk->count("loadForm"), 4);  // the last load finds consent obtained and stops

    // The next run remembers the consent: no form.
    Chain again;
    // The scripted status is still Required, but update() puts the stored Obtained first. The
    // chain therefore loads a form and stops at its status check.
    again.start();
    ASSERT_TRUE(WorkerPool::waitIdle());
    EXPECT_EQ(again.shows.load(), 0);
}

TEST_F(ConsentTest, AFormWithNoAnswerYetStaysUpUntilTheUserAnswers) {
    Chain chain;
    chain.start();
    // The pool goes idle although a form is up, because the backend holds the unanswered callback
    // and no worker waits for it.
    ASSERT_TRUE(WorkerPool::waitIdle());
    EXPECT_EQ(chain.shows.load(), 1);
    EXPECT_TRUE(sdk->formShowing());
    EXPECT_EQ(sdk->count("loadForm"), 1) << "nobody answered, so nothing may be loaded again";
    // Answers the waiting form from this thread, while the chain goes on in the pool. The queue
    // stays empty, so the second form waits in its turn.
    sdk->pushChoice(ConsentChoice::Dismiss);
    ASSERT_TRUE(WorkerPool::waitIdle());
    EXPECT_EQ(chain.shows.load(), 2);
    sdk->pushChoice(ConsentChoice::Accept);
    ASSERT_TRUE(WorkerPool::waitIdle());
    EXPECT_FALSE(sdk->formShowing());
    EXPECT_EQ(ConsentInformation::consentStatus(), ConsentStatus::Obtained);
}

TEST_F(ConsentTest, OutcomesOfTheChain) {
    struct Case {
        const char* name;
        ConsentStatus status;
        bool available;
        bool updateFails;
        bool loadFails;
        int shows;
        int errors;
    };
    // The first two cases stop for different reasons: "not required" loads a form and then does
    // not show it, while "no form available" never gets as far as loading.
    const Case cases[] = {
        {"not required", ConsentStatus::NotRequired, true, false, false, 0, 0},
        {"no form available", ConsentStatus::Required, false, false, false, 0, 0},
        {"update fails", ConsentStatus::Required, true, true, false, 0, 1},
        {"load fails", ConsentStatus::Required, true, false, true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new backend for each case starts with an empty call list and no stored consent, so the
        // counts below belong to this case alone.
        sdk = std::make_shared<ScriptedConsentBackend>();
        ConsentSdk::setBackend(sdk);
        sdk->status = c.status;
        sdk->formAvailable = c.available;
        if (c.updateFails) sdk->updateError = FormError{2, "network"};
        if (c.loadFails) sdk->loadError = FormError{1, "internal"};
        Chain chain;
        chain.start();
        ASSERT_TRUE(WorkerPool::waitIdle());
        EXPECT_EQ(chain.shows.load(), c.shows);
        EXPECT_EQ(chain.errors.load(), c.errors);
        // The call is noted before the load is tried, so a load that fails still counts as 1.
        // After a failed update or without a form the chain does not ask, which gives 0.
        EXPECT_EQ(sdk->count("loadForm"), c.available && !c.updateFails ? 1 : 0);
    }
}

TEST_F(ConsentTest, AFormIsShownOnceAndOwnedCallbacksReachTheMainThreadWhileTheOwnerLives) {
    std::shared_ptr<ConsentForm> form;
    // The empty callback is allowed, as runUpdate() tests it before calling. Calling from this
    // thread also records the main-thread link that the owned callbacks below are posted through.
    ConsentInformation::update(eeaRequest(), {});
    ASSERT_TRUE(WorkerPool::waitIdle());
    ConsentForm::load([&](std::shared_ptr<ConsentForm> f, std::optional<FormError>) { form = std::move(f); });
    ASSERT_TRUE(WorkerPool::waitIdle());
    ASSERT_TRUE(form);

    GameObject* loader = h.find("Loader");
    // One choice is enough for the two show() calls, because the second is turned away before it
    // reaches the backend.
    sdk->pushChoice(ConsentChoice::Dismiss);
    std::thread::id where;
    std::optional<FormError> first, second;
    bool firstCalled = false, secondCalled = false;
    form->show(Ref<Object>(loader), [&](std::optional<FormError> e) {
        firstCalled = true;
        first = e;
        where = std::this_thread::get_id();
    });
    form->show(Ref<Object>(loader), [&](std::optional<FormError> e) {
        secondCalled = true;
        second = e;
    });
    ASSERT_TRUE(WorkerPool::waitIdle());
    // An idle pool means that the answers have been posted, but they run only when the next frame
    // drains the queue.
    EXPECT_FALSE(firstCalled) << "an owned callback must wait for the main thread";
    h.step();
    ASSERT_TRUE(firstCalled && secondCalled);
    EXPECT_FALSE(first.has_value());
    ASSERT_TRUE(second.has_value()) << "showing a used form must fail";
    // 3 is the code for an invalid operation, the same one a load gets when no form is available.
    EXPECT_EQ(second->code, 3);
    EXPECT_EQ(where, std::this_thread::get_id());

    // With the owner gone, the answer is dropped.
    bool late = false;
    ConsentForm::load(Ref<Object>(loader),
                      [&](std::shared_ptr<ConsentForm>, std::optional<FormError>) { late = true; });
    destroy(*loader);
    h.step();
    ASSERT_TRUE(WorkerPool::waitIdle());
    h.step();
    EXPECT_FALSE(late);
}

TEST(ConsentRules, WhoMustConsent) {
    struct Case {
        const char* name;
        DebugGeography geography;
        bool underAge;
        ConsentStatus stored;
        ConsentStatus status;
        bool form;
    };
    // The "under age" row uses the EEA on purpose: it shows that age is decided before geography,
    // which alone would give Required.
    const Case cases[] = {
        {"EEA", DebugGeography::EEA, false, ConsentStatus::Unknown, ConsentStatus::Required, true},
        {"EEA, consent kept", DebugGeography::EEA, false, ConsentStatus::Obtained, ConsentStatus::Obtained,
         true},
        {"outside the EEA", DebugGeography::NotEEA, false, ConsentStatus::Unknown, ConsentStatus::NotRequired,
         false},
        {"no debug geography", DebugGeography::Disabled, false, ConsentStatus::Unknown,
         ConsentStatus::NotRequired, false},
        {"under age", DebugGeography::EEA, true, ConsentStatus::Unknown, ConsentStatus::NotRequired, false},
    };
    Harness h;  // reachability comes from the recording app services: reachable
    DialogConsentBackend backend;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConsentRequestParameters p;
        p.tagForUnderAgeOfConsent = c.underAge;
        p.consentDebugSettings.debugGeography = c.geography;
        // Called directly, without the SDK or the pool, so the result is there at once and depends
        // only on the arguments and on reachability.
        const auto u = backend.update(p, c.stored);
        EXPECT_FALSE(u.error.has_value());
        EXPECT_EQ(u.status, c.status);
        EXPECT_EQ(u.formAvailable, c.form);
    }
}

TEST(ConsentRules, AKeptConsentFileThatIsDamagedMeansAskingAgain) {
    testsupport::TempDir dir;
    files::setDataFolder(dir.path());
    DialogConsentBackend backend;
    // The texts fail at different tests in loadStored(): "{broken" does not parse, "[]" is valid
    // JSON but no object, and {"status": 3} holds a number where a string is needed.
    for (const char* text : {"{broken", "[]", R"({"status": 3})", ""}) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(files::atomicWrite(dir / "consent.json", text));
        EXPECT_EQ(backend.loadStored(), ConsentStatus::Unknown);
    }
    // Overwrites the damaged file, so consent can be kept again afterwards.
    backend.store(ConsentStatus::Obtained);
    EXPECT_EQ(backend.loadStored(), ConsentStatus::Obtained);
    // The data folder is a global setting and must not stay pointed at this test's directory.
    files::setDataFolder({});
}

TEST(ConsentDialog, IsDrawnOverThePausedGameDismissalLeavesConsentRequiredAndAcceptingIsKept) {
    testsupport::TempDir dir;
    files::setDataFolder(dir.path());
    {
        // The harness lives in an inner scope, so the file checks at the end run after the engine
        // is gone, as a later start of the app would find things.
        Harness h;
        h.loadBuilt("Boot", [](SceneBuilder& b) { b.object("Loader"); });
        ConsentSdk::setBackend(std::make_shared<DialogConsentBackend>());
        // Made with the scene loaded, so runUpdate() records the link through which present()
        // later posts the dialog.
        ConsentInformation::update(eeaRequest(), {});
        ASSERT_TRUE(WorkerPool::waitIdle());
        ASSERT_EQ(ConsentInformation::consentStatus(), ConsentStatus::Required);

        // Loads and shows a form, then presses `button` on the dialog.
        auto answer = [&](const char* button) {
            std::shared_ptr<ConsentForm> form;
            ConsentForm::load(
                [&](std::shared_ptr<ConsentForm> f, std::optional<FormError>) { form = std::move(f); });
            ASSERT_TRUE(WorkerPool::waitIdle());
            ASSERT_TRUE(form);
            // Atomic because the callback sets it on a worker. error is written before it and read
            // only once the pool is idle.
            std::atomic<bool> done{false};
            std::optional<FormError> error;
            form->show([&](std::optional<FormError> e) {
                error = e;
                done = true;
            });
            h.step(2);  // the dialog goes up on the main thread
            ASSERT_TRUE(consentDialogRoot());
            EXPECT_TRUE(h.engine().paused());

            h.tap({20, 20});  // outside the buttons: nothing
            h.step();
            EXPECT_TRUE(consentDialogRoot());
            GameObject* b = h.find(std::string("Consent Form/Panel/") + button);
            ASSERT_TRUE(b);
            // Turning the button's local origin into a screen point keeps the tap on the button if
            // the layout changes.
            h.tap(static_cast<const ui::RectTransform&>(b->transform())
                      .localPointToScreenPoint({0, 0}, nullptr));
            EXPECT_FALSE(consentDialogRoot());
            // The tap is handled on the main thread, but the dismissal callback takes one more
            // trip through the pool, so done and error are read only after this wait.
            ASSERT_TRUE(WorkerPool::waitIdle());
            EXPECT_TRUE(done.load());
            EXPECT_FALSE(error.has_value());
            h.step();
            EXPECT_FALSE(h.engine().paused());
        };

        answer("Dismiss");
        EXPECT_EQ(ConsentInformation::consentStatus(), ConsentStatus::Required);
        // Dismiss stores nothing, so there is no file yet and a new backend reads Unknown.
        EXPECT_NE(DialogConsentBackend().loadStored(), ConsentStatus::Obtained);
        answer("Accept");
        EXPECT_EQ(ConsentInformation::consentStatus(), ConsentStatus::Obtained);
    }
    EXPECT_TRUE(files::exists(dir / "consent.json"));
    // The backend has no fields of its own, so a new instance can know of the consent only from
    // the file.
    EXPECT_EQ(DialogConsentBackend().loadStored(), ConsentStatus::Obtained);
    files::setDataFolder({});
}

}  // namespace
}  // namespace platform::services
