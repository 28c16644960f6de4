/*
 * Keeps the process-wide advert service and the test-mode flag in function-local statics, built on
 * first use. Passing null to SetInstance() installs a fresh LocalAdService, so Instance() still
 * has an object to return.
 */
#include "platform/services/AdService.h"

#include "platform/services/LocalAdService.h"

namespace platform {

namespace {

std::unique_ptr<AdService>& Slot() {
    static std::unique_ptr<AdService> service = std::make_unique<LocalAdService>();
    return service;
}

bool& TestModeSlot() {
    static bool on = true;
    return on;
}

}  // namespace

AdService& AdService::Instance() { return *Slot(); }

bool AdService::TestModeSetting() { return TestModeSlot(); }
void AdService::SetTestModeSetting(bool on) { TestModeSlot() = on; }

void AdService::SetInstance(std::unique_ptr<AdService> service) {
    Slot() = service ? std::move(service) : std::make_unique<LocalAdService>();
}

}  // namespace platform
