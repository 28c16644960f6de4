#pragma once

#include <functional>
#include <memory>
#include <string_view>

namespace platform {

enum class AdResult { Finished, Skipped, Failed };

// Full-screen adverts by placement name ("interstitial", "rewarded", ...). Results arrive through the
// callback, never from inside Show(): the app pumps Update() once a frame in real time, so a result
// can arrive while the game's time scale is 0.
class AdService {
  public:
    using Callback = std::function<void(AdResult)>;

    virtual ~AdService() = default;

    virtual void Initialize(std::string_view gameId, bool testMode) = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsReady(std::string_view placement) const = 0;
    // Not ready (or not initialised): the callback gets Failed.
    virtual void Show(std::string_view placement, Callback callback) = 0;
    // Delivers finished results; called by the app once a frame.
    virtual void Update() = 0;

    // The process-wide service: a LocalAdService that finishes every advert until the app
    // installs its own. Install before the game starts; references from before are invalidated.
    static AdService& Instance();
    static void SetInstance(std::unique_ptr<AdService> service);

    // Whether the game initialises its service in test mode: on for headless runs and tests
    // (the default), off in play. Set by the app before the game starts.
    static bool TestModeSetting();
    static void SetTestModeSetting(bool on);
};

}  // namespace platform
