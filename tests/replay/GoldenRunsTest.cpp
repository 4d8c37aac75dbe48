// Every level's golden run, won by the hunter and kept under tests/golden, plays back to the
// same state at each of its five points: natively, under clang's sanitizers and in the browser
// build under node alike. A change to the rules that moves anything shows here; when the change
// is meant, build/native/tests/riverbite_golden_runs says what differs and, with --rewrite,
// records the runs afresh.
#include <gtest/gtest.h>

#include <string>

#include "support/GoldenRun.h"
#include "support/RunnerFixture.h"

namespace rb {
namespace {

using test::GoldenRun;
using test::RunnerFixture;

class GoldenRuns : public ::testing::TestWithParam<int> {};

TEST_P(GoldenRuns, PlayBackToTheSameStateAtEveryPoint) {
    const GoldenRun golden = test::readGolden(GetParam());
    ASSERT_TRUE(golden.run.result.won) << "a golden run is a win";
    RunnerFixture run;
    nlohmann::json command{
        {"do", "replay"}, {"run", runToJson(golden.run)}, {"hashes", golden.points}};
    const nlohmann::json answer = run.answer(command.dump());
    ASSERT_TRUE(answer["ok"].get<bool>())
        << answer["error"].get<std::string>() << "\n(riverbite_golden_runs " << GetParam()
        << " says what differs)";
    for (std::size_t k = 0; k < golden.points.size(); ++k) {
        const std::string frame = std::to_string(golden.points[k]);
        EXPECT_EQ(answer["value"]["hashes"][frame].get<std::string>(), golden.pointHashes[k])
            << "level " << GetParam() << ", after frame " << frame << " of "
            << golden.run.frameCount << " (riverbite_golden_runs " << GetParam()
            << " says what differs)";
    }
}

INSTANTIATE_TEST_SUITE_P(Level, GoldenRuns, ::testing::Range(1, 13));

}  // namespace
}  // namespace rb
