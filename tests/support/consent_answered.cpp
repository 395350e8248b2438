/*
 * Records the answers in two places, a settings flag and a JSON file; a failed write marks the
 * test failed but lets it continue.
 */
#include "support/consent_answered.h"

#include <gtest/gtest.h>

#include "ads/ad_services.h"
#include "platform/storage/durable_file.h"
#include "platform/storage/prefs.h"
#include "state/saved_keys.h"

namespace bv::test {

void AnswerConsentBefore(const std::filesystem::path& dataDir) {
    Prefs::SetInt(keys::kPolicyCheck, 1);
    EXPECT_TRUE(ReplaceFileDurably(dataDir / ads::kConsentFileName,
                                   R"({"status":3,"personalisedAds":false,"measurement":false})"));
}

}  // namespace bv::test
