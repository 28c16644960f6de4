#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/AdService.h"

namespace platform {

// Adverts with no network: the outcome is a setting (`--ads finished|skipped|failed|unavailable`).
// Unavailable: nothing is ever ready and every Show fails.
//
// A shown advert stays "showing" until it completes. With auto-complete on (headless runs), the
// next Update() completes it with the configured outcome. With it off, the app draws its own
// advert while IsShowing() and calls Complete() when the player is done.
class LocalAdService : public AdService {
  public:
    enum class Outcome { Finished, Skipped, Failed, Unavailable };

    explicit LocalAdService(Outcome outcome = Outcome::Finished, bool autoComplete = true);

    // "finished", "skipped", "failed" or "unavailable"; empty for anything else.
    static std::optional<Outcome> ParseOutcome(std::string_view text);

    void SetOutcome(Outcome outcome) { outcome_ = outcome; }
    Outcome GetOutcome() const { return outcome_; }
    void SetAutoComplete(bool autoComplete) { autoComplete_ = autoComplete; }

    void Initialize(std::string_view gameId, bool testMode) override;
    bool IsInitialized() const override { return initialized_; }
    bool IsReady(std::string_view placement) const override;
    void Show(std::string_view placement, Callback callback) override;
    void Update() override;

    bool IsShowing() const { return showing_.has_value(); }
    std::string ShowingPlacement() const { return showing_ ? showing_->placement : std::string(); }
    // Ends the advert on screen with the configured outcome, or with `result`; the callback runs at
    // the next Update().
    void Complete();
    void Complete(AdResult result);

    const std::string& GameId() const { return gameId_; }
    bool TestMode() const { return testMode_; }
    bool AutoComplete() const { return autoComplete_; }
    int InitializeCount() const { return initializeCount_; }
    // The last Show's placement and its result: "finished", "skipped", "failed", or "showing"
    // while it runs; empty before the first Show.
    const std::string& LastRequest() const { return lastRequest_; }
    const std::string& LastResult() const { return lastResult_; }
    static const char* ResultName(AdResult result);

  private:
    struct Pending {
        std::string placement;
        Callback callback;
        AdResult result = AdResult::Failed;
    };

    AdResult ConfiguredResult() const;

    Outcome outcome_;
    bool autoComplete_;
    bool initialized_ = false;
    bool testMode_ = false;
    std::string gameId_;
    int initializeCount_ = 0;
    std::string lastRequest_, lastResult_;
    std::optional<Pending> showing_;
    std::vector<Pending> done_;  // results waiting for Update()
};

}  // namespace platform
