/*
 * Simulates adverts by moving each request from showing to done to its callback. Show puts an
 * accepted request on screen, Complete gives it a result and queues it, and Update delivers the
 * queue. Callbacks run only inside Update, never from Show or Complete. Initialize must come
 * first, or every Show is refused.
 */
#include "platform/services/LocalAdService.h"

#include <utility>

namespace platform {

LocalAdService::LocalAdService(Outcome outcome, bool autoComplete)
    : outcome_(outcome), autoComplete_(autoComplete) {}

std::optional<LocalAdService::Outcome> LocalAdService::ParseOutcome(std::string_view text) {
    if (text == "finished") return Outcome::Finished;
    if (text == "skipped") return Outcome::Skipped;
    if (text == "failed") return Outcome::Failed;
    if (text == "unavailable") return Outcome::Unavailable;
    return std::nullopt;
}

void LocalAdService::Initialize(std::string_view gameId, bool testMode) {
    gameId_ = gameId;
    testMode_ = testMode;
    initialized_ = true;
    ++initializeCount_;
}

const char* LocalAdService::ResultName(AdResult result) {
    switch (result) {
        case AdResult::Finished:
            return "finished";
        case AdResult::Skipped:
            return "skipped";
        case AdResult::Failed:
            return "failed";
    }
    return "failed";
}

bool LocalAdService::IsReady(std::string_view placement) const {
    // One advert at a time: while one is showing, nothing else is ready.
    return initialized_ && outcome_ != Outcome::Unavailable && !placement.empty() && !showing_;
}

void LocalAdService::Show(std::string_view placement, Callback callback) {
    Pending pending{std::string(placement), std::move(callback), AdResult::Failed};
    lastRequest_ = placement;
    if (!IsReady(placement)) {
        lastResult_ = ResultName(AdResult::Failed);
        // A refused request is queued too, so its callback still hears Failed, at the next Update.
        done_.push_back(std::move(pending));
        return;
    }
    lastResult_ = "showing";
    showing_ = std::move(pending);
}

// Read when the advert completes, so an outcome changed while it is showing still counts.
AdResult LocalAdService::ConfiguredResult() const {
    switch (outcome_) {
        case Outcome::Finished:
            return AdResult::Finished;
        case Outcome::Skipped:
            return AdResult::Skipped;
        case Outcome::Failed:
        case Outcome::Unavailable:
            return AdResult::Failed;
    }
    return AdResult::Failed;
}

void LocalAdService::Complete() { Complete(ConfiguredResult()); }

void LocalAdService::Complete(AdResult result) {
    // With nothing on screen this does nothing, so a second call cannot queue the callback twice.
    if (!showing_) return;
    showing_->result = result;
    lastResult_ = ResultName(result);
    done_.push_back(std::move(*showing_));
    showing_.reset();
}

void LocalAdService::Update() {
    // Completing before the queue is taken lets the same Update deliver this result.
    if (autoComplete_ && showing_) Complete();
    // A callback may show the next advert; that one waits for the next Update().
    std::vector<Pending> done = std::move(done_);
    // The member must be empty before callbacks run: a refused Show inside one appends here, not
    // to the list being looped over.
    done_.clear();
    for (Pending& pending : done) {
        if (pending.callback) pending.callback(pending.result);
    }
}

}  // namespace platform
