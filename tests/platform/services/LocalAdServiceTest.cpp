/*
 * Drives the local advert service through its cycle: parse an outcome setting, initialize, show a
 * placement, then call Update to receive the result. Callbacks store results in locals, so a test
 * can see both that Show left them empty and that a following Update filled them. The
 * parameterized suite covers the accepted settings; the other tests cover rejected settings,
 * showing too early, completion by hand and showing again from a callback.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/services/LocalAdService.h"

namespace {

using platform::AdResult;
using platform::LocalAdService;
using Outcome = platform::LocalAdService::Outcome;

struct OutcomeCase {
    // Also becomes the test name suffix, so it may hold only letters, digits and underscores.
    const char* setting;
    bool ready;
    AdResult result;
};

class AdOutcome : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(AdOutcome, SettingDecidesReadinessAndResult) {
    const auto outcome = LocalAdService::ParseOutcome(GetParam().setting);
    ASSERT_TRUE(outcome);
    LocalAdService ads(*outcome);
    EXPECT_FALSE(ads.IsReady("interstitial")) << "nothing is ready before Initialize";
    ads.Initialize("1234567", true);
    EXPECT_EQ(ads.IsReady("interstitial"), GetParam().ready);

    std::optional<AdResult> result;
    ads.Show("interstitial", [&](AdResult r) { result = r; });
    EXPECT_FALSE(result) << "results never arrive inside Show";
    ads.Update();
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, GetParam().result);
}

// "failed" and "unavailable" both end in Failed; they differ in that "failed" reports ready first.
INSTANTIATE_TEST_SUITE_P(Settings, AdOutcome,
                         ::testing::Values(OutcomeCase{"finished", true, AdResult::Finished},
                                           OutcomeCase{"skipped", true, AdResult::Skipped},
                                           OutcomeCase{"failed", true, AdResult::Failed},
                                           OutcomeCase{"unavailable", false, AdResult::Failed}),
                         [](const auto& info) { return std::string(info.param.setting); });

TEST(LocalAdService, UnknownSettingIsRejected) {
    // Matching is exact, so a capital letter or a trailing space makes a setting unknown.
    for (const char* bad : {"", "Finished", "yes", "finished "})
        EXPECT_FALSE(LocalAdService::ParseOutcome(bad));
}

TEST(LocalAdService, ShowBeforeInitializeFails) {
    LocalAdService ads;
    std::optional<AdResult> result;
    ads.Show("interstitial", [&](AdResult r) { result = r; });
    ads.Update();
    EXPECT_EQ(result, AdResult::Failed);
}

TEST(LocalAdService, WithoutAutoCompleteTheAdvertStaysUntilCompleted) {
    LocalAdService ads(Outcome::Finished, false);
    ads.Initialize("1234567", false);
    std::vector<AdResult> results;
    ads.Show("rewarded", [&](AdResult r) { results.push_back(r); });
    ads.Update();
    EXPECT_TRUE(ads.IsShowing());
    EXPECT_EQ(ads.ShowingPlacement(), "rewarded");
    EXPECT_FALSE(ads.IsReady("interstitial")) << "one advert at a time";

    ads.Show("interstitial", [&](AdResult r) { results.push_back(r); });  // while another is on screen
    ads.Update();
    // The refused request gets its Failed on the next Update, while the rewarded advert's own
    // result is still pending.
    ASSERT_EQ(results, std::vector<AdResult>{AdResult::Failed});

    ads.Complete(AdResult::Skipped);  // the player closed it early
    EXPECT_FALSE(ads.IsShowing());
    ads.Update();
    EXPECT_EQ(results, (std::vector<AdResult>{AdResult::Failed, AdResult::Skipped}));
}

TEST(LocalAdService, CallbackMayShowTheNextAdvert) {
    LocalAdService ads;
    ads.Initialize("1234567", true);
    int calls = 0;
    ads.Show("interstitial", [&](AdResult) {
        ++calls;
        // A request made inside a callback waits for a later Update: calls is 1 after the first
        // Update and 2 after the second.
        ads.Show("interstitial", [&](AdResult) { ++calls; });
    });
    ads.Update();
    EXPECT_EQ(calls, 1);
    ads.Update();
    EXPECT_EQ(calls, 2);
}

}  // namespace
