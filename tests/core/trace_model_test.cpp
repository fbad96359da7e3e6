// The pile model the analysis fits whole traces with: where its waves come back and with which
// sign, worked out by hand from the characteristics on bare piles (no soil, no damping), and
// a fit that finds a toe's kind and time again on a record the model made itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "analysis/echo_scan.h"
#include "analysis/nelder_mead.h"
#include "analysis/trace_model.h"
#include "record/pile_record.h"

namespace kx {
namespace {

constexpr double kIntervalUs = 10;

// A bare pile whose toe's echo is back 1,000 µs after the blow.
TraceModel BarePile(ModelToe toe) {
    TraceModel m;
    m.travelUs = 1000;
    m.soilLoss = 0;
    m.toe = toe;
    m.toeDashpot = 0;
    return m;
}

// The samples of `v` other than `expected` (and the blow's own first) that are not zero.
std::vector<int> StrayWaves(const std::vector<double>& v, const std::vector<int>& expected) {
    std::vector<int> out;
    for (int i = 1; i < static_cast<int>(v.size()); ++i) {
        bool wanted = false;
        for (int e : expected) {
            wanted = wanted || i == e;
        }
        if (!wanted && std::fabs(v[i]) > 1e-9) {
            out.push_back(i);
        }
    }
    return out;
}

TEST(ImpulseResponse, TheToesEchoComesBackDoubledAtTheFreeHeadWithTheToesSign) {
    // The head velocity of a unit force is 1; a free toe sends the wave back as it came, a
    // fixed one inverted, and the free head doubles what comes back: +2 or -2 at the travel
    // time, then again at twice it (free: +2 again; fixed: the wave inverted twice, +2).
    struct Case {
        ModelToe toe;
        double first, second;
    } cases[] = {{ModelToe::kFree, 2.0, 2.0}, {ModelToe::kFixed, -2.0, 2.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.toe));
        const std::vector<double> v = ImpulseResponse(BarePile(c.toe), kIntervalUs, 250);
        EXPECT_NEAR(v[0], 1.0, 1e-12);
        EXPECT_NEAR(v[100], c.first, 1e-12);
        EXPECT_NEAR(v[200], c.second, 1e-12);
        EXPECT_EQ(StrayWaves(v, {100, 200}), std::vector<int>{});
    }
}

TEST(ImpulseResponse, ASpringToeGivesTheWaveBackUprightThenPullsItBack) {
    TraceModel m = BarePile(ModelToe::kSpring);
    m.toeDashpot = 0.3;
    m.toeSpringHz = 400;
    const std::vector<double> v = ImpulseResponse(m, kIntervalUs, 150);
    // The dashpot alone at first: (1 - 0.3) / (1 + 0.3) of the wave back, doubled.
    EXPECT_NEAR(v[100], 2 * 0.7 / 1.3, 0.05);
    double after = 0;
    for (int i = 101; i < 150; ++i) {
        after += v[i];
    }
    EXPECT_LT(after, 0.0);
}

TEST(ImpulseResponse, ANeckingsEchoesComeBackWhereTheCharacteristicsPutThem) {
    // A necking of half the impedance from 300 to 500 µs (one way, 150 to 250 µs down). Its top
    // sends a third of the wave back upright (the impedance falls) and 4/3 on; its far end sends
    // a third of that back inverted, -4/9, of which 2/3 gets up through the top: -8/27, doubled
    // at the head. The top's echo, sent down again by the free head (1/3), comes back from the
    // top once more at 600 µs: 1/9, doubled. What the top sends down again inside the necking
    // (-1/3 of -4/9) goes round once more: -1/3 of it at the far end, 2/3 through the top, back
    // at 700 µs. Nothing comes back between.
    TraceModel m = BarePile(ModelToe::kFree);
    m.changes = {{300, 500, 0.5}};
    const std::vector<double> v = ImpulseResponse(m, kIntervalUs, 101);
    EXPECT_NEAR(v[30], 2.0 / 3.0, 1e-12);
    EXPECT_NEAR(v[50], -16.0 / 27.0, 1e-12);
    EXPECT_NEAR(v[60], 2.0 / 9.0, 1e-12);
    EXPECT_NEAR(v[70], -16.0 / 243.0, 1e-12);
    EXPECT_GT(v[100], 0.0);  // the free toe's
    for (int i : StrayWaves(v, {30, 50, 60, 70, 80, 90, 100})) {
        ADD_FAILURE() << "a wave at " << i * kIntervalUs << " us";
    }
}

TEST(ImpulseResponse, TheShaftsSoilTakesItsShareOfTheToesEcho) {
    for (double loss : {0.3, 0.7}) {
        TraceModel m = BarePile(ModelToe::kFree);
        m.soilLoss = loss;
        m.soilSpringHz = 100;
        const std::vector<double> v = ImpulseResponse(m, kIntervalUs, 101);
        // The spring's pull spreads a little of the wave behind its front.
        EXPECT_NEAR(v[100] / v[0], 2 * (1 - loss), 0.15 * (1 - loss)) << loss;
    }
}

TEST(ImpulseResponse, AShorterRecordIsTheLongerOneCutShort) {
    // Only the joints whose waves can still reach the head before the record ends are worked
    // out: that must leave every sample the shorter record has as the longer one has it.
    TraceModel m = BarePile(ModelToe::kSpring);
    m.soilLoss = 0.6;
    m.smoothing = 0.3;
    m.toeDashpot = 0.4;
    m.changes = {{250, 420, 0.6}, {600, 700, 1.5}};
    const std::vector<double> longer = ImpulseResponse(m, kIntervalUs, 400);
    for (int count : {20, 61, 99, 150}) {
        const std::vector<double> shorter = ImpulseResponse(m, kIntervalUs, count);
        ASSERT_EQ(static_cast<int>(shorter.size()), count);
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(shorter[i], longer[i]) << count << " samples, sample " << i;
        }
    }
}

// The record the model makes of a half-sine blow of `pulseUs` on `m`, in counts, 20 samples of
// pre-trigger before it.
PileRecord ModelRecord(const TraceModel& m, double pulseUs, int count) {
    const std::vector<double> h = ImpulseResponse(m, kIntervalUs, count);
    const int pulse = static_cast<int>(pulseUs / kIntervalUs);
    PileRecord rec;
    rec.sampleCount = static_cast<int16_t>(count);
    rec.sampleIntervalUs = static_cast<int32_t>(kIntervalUs);
    rec.integrated = true;
    rec.waveAbsent[kStackedSlot] = false;
    for (int i = 20; i < count; ++i) {
        double v = 0;
        for (int k = 0; k <= pulse && k <= i - 20; ++k) {
            v += std::sin(std::numbers::pi * k / pulse) * h[i - 20 - k];
        }
        rec.waves[kStackedSlot][i] = static_cast<int32_t>(std::lround(1e5 * v));
    }
    return rec;
}

TEST(FitToeWhole, TellsTheToeOfARecordTheModelMadeAndFindsItsTime) {
    TraceModel truth = BarePile(ModelToe::kFree);
    truth.soilLoss = 0.5;
    truth.soilSpringHz = 250;
    truth.smoothing = 0.1;
    truth.toeDashpot = 0.2;
    const EchoScan scan = ScanEchoes(ModelRecord(truth, 500, 400));
    ASSERT_TRUE(scan.ok);
    const FitSpan span{scan.width, static_cast<int>(1300 / kIntervalUs)};
    const TraceFit free = FitToeWhole(scan, ModelToe::kFree, 1000, {}, span, 120);
    const TraceFit fixed = FitToeWhole(scan, ModelToe::kFixed, 1000, {}, span, 120);
    EXPECT_LT(free.residual * 10, fixed.residual);
    EXPECT_NEAR(free.model.soilLoss, 0.5, 0.1);
    // From 80 µs early, the toe's time free between 850 and 1,150 µs.
    const TraceFit timed = FitToeWhole(scan, ModelToe::kFree, 920, {}, span, 200, 850, 1150);
    EXPECT_NEAR(timed.model.travelUs, 1000, kIntervalUs);
}

TEST(FitScan, ALongRiseIsFittedAtACoarserRateThatKeepsTheBand) {
    // A 1.4 ms blow sampled every 10 µs rises over some 70 samples: fitted every fifth.
    TraceModel truth = BarePile(ModelToe::kFree);
    truth.travelUs = 5000;
    truth.soilLoss = 0.5;
    truth.toeDashpot = 0.2;
    const EchoScan scan = ScanEchoes(ModelRecord(truth, 1400, 1000));
    ASSERT_TRUE(scan.ok);
    const EchoScan fits = FitScan(scan);
    ASSERT_TRUE(fits.ok);
    const int step = static_cast<int>(fits.intervalUs / scan.intervalUs);
    EXPECT_GE(step, 2);
    EXPECT_LE(scan.width / step, 2 * kFitSamplesPerRise);
    EXPECT_EQ(fits.peak * step + scan.peak % step, scan.peak);
    double most = 0, apart = 0;
    for (int k = 0; k < fits.sampleCount; ++k) {
        const double fine = scan.band[scan.peak % step + k * step];
        most = std::max(most, std::fabs(fine));
        apart = std::max(apart, std::fabs(fits.band[k] - fine));
    }
    EXPECT_LT(apart, 0.02 * most);
    // The toe's time found at that rate, within a fine sample or two.
    const FitSpan span{fits.width, static_cast<int>(6000 / fits.intervalUs)};
    const TraceFit timed = FitToeWhole(fits, ModelToe::kFree, 4850, {}, span, 200, 4700, 5300);
    EXPECT_NEAR(timed.model.travelUs, 5000, 2 * kIntervalUs);
    // A short rise is fitted as it is.
    const EchoScan sharp = ScanEchoes(ModelRecord(truth, 300, 1000));
    EXPECT_EQ(FitScan(sharp).intervalUs, sharp.intervalUs);
}

TEST(MinimizeOnUnitCube, FindsAMinimumInsideAndOneOnTheBoundary) {
    const auto bowl = [](const std::vector<double>& x) {
        return (x[0] - 0.3) * (x[0] - 0.3) + 2 * (x[1] - 0.8) * (x[1] - 0.8);
    };
    const auto [inside, value] = MinimizeOnUnitCube(bowl, {0.5, 0.5}, 200);
    EXPECT_NEAR(inside[0], 0.3, 1e-3);
    EXPECT_NEAR(inside[1], 0.8, 1e-3);
    EXPECT_LT(value, 1e-6);
    // Its lowest point outside the cube: the search stays on the cube's face.
    const auto slope = [](const std::vector<double>& x) {
        return x[0] + (x[1] - 0.5) * (x[1] - 0.5);
    };
    const auto [edge, low] = MinimizeOnUnitCube(slope, {0.5, 0.2}, 200);
    EXPECT_NEAR(edge[0], 0.0, 1e-9);
    EXPECT_NEAR(edge[1], 0.5, 1e-3);
    EXPECT_GE(low, 0.0);
}

}  // namespace
}  // namespace kx
