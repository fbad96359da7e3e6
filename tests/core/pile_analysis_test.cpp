// Worked values of the analysis aids: the toe, defects and impedance profile found on synthetic
// piles whose truth is known. How well
// they do over many piles is measured by the evaluation program (bench/evaluation), not here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "analysis/pile_analysis.h"
#include "synth_test_util.h"

namespace kx {
namespace {

using synth::Defect;
using synth::SynthOptions;
using synth::ToeCondition;

// A pile as the field starts from it: the generator's length kept, the speed a nominal
// 3,800 m/s, the markers cleared.
PileRecord FieldRecord(SynthOptions o) {
    PileRecord rec = test::LoadedSynthRecord(o);
    rec.waveSpeed = 3800.0f;
    rec.pileTopTimeUs = 0;
    rec.pileBottomTimeUs = 0;
    rec.defectTimeUs = 0.0f;
    return rec;
}

SynthOptions Pile(double length, double speed, ToeCondition toe, double noise) {
    SynthOptions o;
    o.pile.lengthM = length;
    o.pile.speedMps = speed;
    o.pile.toe = toe;
    o.noise = noise;
    return o;
}

// A pile of the field model as the evaluation drew it: all it takes to make its record again.
struct DrawnPile {
    ToeCondition toe;
    double length, speed, noise;
    int intervalUs;
    uint32_t seed;
    std::vector<synth::Defect> defects;
    synth::FieldOptions field;
};

PileRecord DrawnRecord(const DrawnPile& p) {
    SynthOptions o = Pile(p.length, p.speed, p.toe, p.noise);
    o.intervalUs = p.intervalUs;
    o.seed = p.seed;
    o.pile.defects = p.defects;
    o.field = p.field;
    return FieldRecord(o);
}

// A free-toed pile of the field model as the demo site makes them: the shaft's soil takes a
// third of the toe echo, a 0.7 ms blow, a little noise, offset and drift.
SynthOptions SitePile(double length, double speed, int intervalUs) {
    SynthOptions o = Pile(length, speed, ToeCondition::kFree, 0.004);
    o.intervalUs = intervalUs;
    o.field.enabled = true;
    o.field.soilLoss = 0.35;
    o.field.pulseMs = 0.7;
    o.field.offset = 0.004;
    o.field.drift = 0.006;
    return o;
}

TEST(FindPileToe, FindsTheToeOfACleanPileToTheSample) {
    struct Case {
        double length, speed;
        ToeCondition toe;
    } cases[] = {{12, 4000, ToeCondition::kFree},
                 {9, 3200, ToeCondition::kFixed},
                 {18, 4400, ToeCondition::kFree}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " m at " << c.speed << " m/s");
        const PileRecord rec = FieldRecord(Pile(c.length, c.speed, c.toe, 0.0));
        const PileToe toe = FindPileToe(rec);
        ASSERT_TRUE(toe.timeUs);
        EXPECT_NEAR(*toe.timeUs, 2e6 * c.length / c.speed, rec.sampleIntervalUs);
        EXPECT_GT(toe.confidence, 0.9);
    }
}

// A strong necking's two ends each send the blow back, and the wave that goes down again from
// the head to the other end comes back at the sum of their times with their product: here
// (a necking of 0.35 at 6.2 m in 10.46 m) a fifth after the toe's echo and stronger than it.
// It is no toe.
TEST(FindPileToe, NotTheEchoOfADefectsTwoEnds) {
    SynthOptions o = Pile(10.46, 4185, ToeCondition::kFree, 0.003);
    o.field.enabled = true;
    o.field.soilLoss = 0.5;
    o.field.pulseMs = 0.5;
    o.pile.defects = {{6.2, 0.74, 0.35}};
    const PileToe toe = FindPileToe(FieldRecord(o));
    ASSERT_TRUE(toe.timeUs);
    const double truth = 2e6 * 10.46 / 4185;
    EXPECT_NEAR(*toe.timeUs, truth, 0.01 * truth);
}

// A necking of 0.63 at 18.9 m of a 23.9 m pile in soil sends back an echo as strong as the
// toe's, and both lie where the toe can be. The necking's comes back again, inverted, where it
// ends; the toe's does not. The toe is the later one, and the necking is then found too.
TEST(FindPileToe, NotADeepChangesEchoAsStrongAsTheToes) {
    SynthOptions o = Pile(23.862, 3705.4, ToeCondition::kFree, 0.0083);
    o.intervalUs = 25;
    o.seed = 3536238524u;
    o.pile.defects = {{18.869, 2.154, 0.634}};
    synth::FieldOptions& f = o.field;
    f.enabled = true;
    f.soilLoss = 0.437;
    f.soilLayers = {1.45, 1.17, 1.81};
    f.soilSpringHz = 230;
    f.toeDashpot = 0.487;
    f.q = 70.7;
    f.speedGradient = -0.0381;
    f.pulse = synth::PulseShape::kHaversine;
    f.pulseMs = 1.438;
    f.doubleHit = 0.1;
    f.resonanceHz = 23071;
    f.antiAlias = 0.771;
    f.pretrigger = 17;
    f.offset = 0.0094;
    f.drift = -0.0072;
    const PileAnalysis a = AnalyzePile(FieldRecord(o));
    ASSERT_TRUE(a.toe.timeUs);
    const double truth = 13131;  // two-way travel time with the speed falling with depth
    EXPECT_NEAR(*a.toe.timeUs, truth, 0.01 * truth);
    ASSERT_EQ(a.defects.size(), 1u);
    EXPECT_EQ(a.defects[0].kind, DefectKind::kNecking);
    EXPECT_NEAR(a.defects[0].depthM, 18.87, 0.3);
}

TEST(FindPileToe, WithoutALengthTakesTheStrongestEchoAfterTheBlow) {
    PileRecord rec = FieldRecord(Pile(10, 3600, ToeCondition::kFree, 0.005));
    rec.pileLength = 0.0f;
    rec.waveSpeed = 0.0f;
    const PileToe toe = FindPileToe(rec);
    ASSERT_TRUE(toe.timeUs);
    EXPECT_NEAR(*toe.timeUs, 2e6 * 10 / 3600, rec.sampleIntervalUs);
}

TEST(FindPileToe, NothingInATraceWithoutABlow) {
    PileRecord rec;
    rec.sampleCount = 1024;
    rec.sampleIntervalUs = 20;
    rec.pileLength = 10;
    EXPECT_FALSE(FindPileToe(rec).timeUs);  // all zero
    rec.waves[kStackedSlot].fill(-5);
    const PileAnalysis a = AnalyzePile(rec);
    EXPECT_FALSE(a.toe.timeUs);
    EXPECT_TRUE(a.defects.empty());
    EXPECT_TRUE(a.impedance.values.empty());
}

TEST(FindDefects, AnIntactPileHasNone) {
    for (const ToeCondition toe : {ToeCondition::kFree, ToeCondition::kFixed}) {
        for (const double noise : {0.0, 0.03}) {
            const PileRecord rec = FieldRecord(Pile(16, 3700, toe, noise));
            EXPECT_TRUE(FindDefects(rec).empty()) << "noise " << noise;
        }
    }
}

TEST(FindDefects, ANeckingAndABulgeAtTheirDepthsWithTheirRatios) {
    struct Case {
        Defect defect;
        DefectKind kind;
    } cases[] = {{{4.5, 1.5, 0.6}, DefectKind::kNecking}, {{7.0, 1.0, 1.6}, DefectKind::kBulge}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "defect ratio " << c.defect.ratio);
        SynthOptions o = Pile(12, 3900, ToeCondition::kFree, 0.01);
        o.pile.defects = {c.defect};
        const std::vector<PileDefect> found = FindDefects(FieldRecord(o));
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].kind, c.kind);
        EXPECT_NEAR(found[0].depthM, c.defect.depthM, 0.1);
        EXPECT_NEAR(found[0].timeUs, 2e6 * c.defect.depthM / 3900, 20.0);
        ASSERT_TRUE(found[0].ratio);
        EXPECT_NEAR(*found[0].ratio, c.defect.ratio, 0.05 * c.defect.ratio);
    }
}

// The soil's pull is read from the trace just after the blow. Where the hammer has hit twice,
// the second hit lies there and hides it; read a rise later, the soil is still seen, and with
// it the fading a deep change's echo has on its way back (otherwise undone by nothing: a
// necking of 0.6 at 16 m read about 0.85).
TEST(ScanEchoes, TheSoilsPullIsReadPastASecondHit) {
    struct Case {
        double soilLoss;
        unsigned seed;
    } cases[] = {{0.5, 2}, {0.65, 2}, {0.65, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.soilLoss << " taken, seed " << c.seed);
        SynthOptions o = Pile(24, 3500, ToeCondition::kFree, 0.01);
        o.intervalUs = 40;
        o.seed = c.seed;
        o.field.enabled = true;
        o.field.soilLoss = c.soilLoss;
        o.field.pulseMs = 1.0;
        o.field.doubleHit = 1.0;
        o.pile.defects = {{16, 2, 0.6}};
        const PileRecord rec = FieldRecord(o);
        EXPECT_GT(LostToSoil(ScanEchoes(rec), 2e6 * 24 / 3500), 0.3);
        const PileAnalysis a = AnalyzePile(rec);
        const auto necking = std::find_if(a.defects.begin(), a.defects.end(), [](const auto& d) {
            return d.kind == DefectKind::kNecking && std::fabs(d.depthM - 16) < 0.3;
        });
        ASSERT_NE(necking, a.defects.end());
        ASSERT_TRUE(necking->ratio);
        EXPECT_NEAR(*necking->ratio, 0.6, 0.15);
    }
}

// A bulge just below the head: its start comes back on the blow's tail, its far end clear of
// it. Judged against the trace around it, tail included, the start passed for a wiggle, and
// the far end was reported as a necking of its own.
TEST(FindDefects, AShallowBulgesStartOnTheBlowsTailIsFoundWithItsFarEnd) {
    struct Case {
        const char* what;
        DrawnPile pile;
    } cases[] = {
        {"1.9 m, 1.21, light soil",
         {ToeCondition::kFixed,
          11.864,
          4098.4,
          0.0028,
          20,
          413689765u,
          {{1.889, 0.969, 1.214, 0}},
          {.enabled = true,
           .soilLoss = 0.279,
           .soilLayers = {},
           .soilSpringHz = 400,
           .toeDashpot = 0.257,
           .toeSpringHz = 410,
           .q = 79.86,
           .pulse = synth::PulseShape::kHalfSine,
           .pulseMs = 0.703,
           .pulseSpread = 0.03,
           .resonanceHz = 20497,
           .antiAlias = 0.6433,
           .pretrigger = 7,
           .offset = 0.0068}}},
        {"1.7 m, 1.34, half the toe echo taken, a double hit",
         {ToeCondition::kFixed,
          6.876,
          3387.4,
          0.0133,
          10,
          3709977213u,
          {{1.715, 2.376, 1.336, 0}},
          {.enabled = true,
           .soilLoss = 0.545,
           .soilLayers = {0.890, 1.623, 0.577},
           .soilSpringHz = 305,
           .toeDashpot = 0.249,
           .toeSpringHz = 167,
           .q = 41.14,
           .speedGradient = -0.0245,
           .pulse = synth::PulseShape::kHalfSine,
           .pulseMs = 0.780,
           .pulseSpread = 0.08,
           .doubleHit = 0.1,
           .resonanceHz = 15638,
           .antiAlias = 0.8167,
           .pretrigger = 23,
           .offset = 0.0013,
           .drift = 0.0177}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PileAnalysis a = AnalyzePile(DrawnRecord(c.pile));
        ASSERT_TRUE(a.toe.timeUs);
        ASSERT_EQ(a.defects.size(), 1u);
        EXPECT_EQ(a.defects[0].kind, DefectKind::kBulge);
        EXPECT_NEAR(a.defects[0].depthM, c.pile.defects[0].depthM, 0.3);
        EXPECT_GT(a.defects[0].endUs, a.defects[0].timeUs);
    }
}

// A scan as ScanEchoes leaves it, with the arrivals given: a blow rising over 10 samples of
// 20 µs, no fading.
EchoScan ScanOf(std::vector<Arrival> arrivals) {
    EchoScan scan;
    scan.ok = true;
    scan.sampleCount = 1024;
    scan.intervalUs = 20;
    scan.peak = 20;
    scan.width = 10;
    scan.noise = 0.001;
    for (Arrival& a : arrivals) {
        a.index = scan.peak + static_cast<int>(a.timeUs / scan.intervalUs);
        a.sigmas = std::fabs(a.amplitude) / scan.noise;
        a.insideBlow = a.timeUs < 1.5 * scan.width * scan.intervalUs;
    }
    scan.arrivals = std::move(arrivals);
    return scan;
}

Arrival At(double timeUs, double amplitude) {
    Arrival a;
    a.timeUs = timeUs;
    a.amplitude = amplitude;
    return a;
}

// Where the soil along the shaft changes from strong to weak and back, the trace swings
// slowly; the band-pass leaves a broad wave there that matches the blow a little. It is no
// bulge: the blow's likeness explains little of the trace around it.
TEST(FindDefects, NoneWhereOnlyTheSoilsLayersChange) {
    struct Case {
        double length, soilLoss, pulseMs;
    } cases[] = {{12, 0.6, 1.2}, {16, 0.6, 1.2}, {16, 0.4, 1.5}, {22, 0.6, 1.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " m, " << c.soilLoss << " taken, a blow of "
                                        << c.pulseMs << " ms");
        SynthOptions o = Pile(c.length, 4000, ToeCondition::kFree, 0.01);
        o.intervalUs = c.length >= 20 ? 40 : 20;
        o.seed = 5;
        o.field.enabled = true;
        o.field.soilLoss = c.soilLoss;
        o.field.soilLayers = {2.0, 0.5, 1.0};
        o.field.pulseMs = c.pulseMs;
        const PileAnalysis a = AnalyzePile(FieldRecord(o));
        ASSERT_TRUE(a.toe.timeUs);
        EXPECT_NEAR(*a.toe.timeUs, 2e6 * c.length / 4000, 0.01 * 2e6 * c.length / 4000);
        for (const PileDefect& d : a.defects) {
            ADD_FAILURE() << (d.kind == DefectKind::kNecking ? "necking" : "bulge") << " at "
                          << d.depthM << " m";
        }
    }
}

TEST(PickDefects, EchoesOfEchoesAreSetAsideButNoEchoIsItsOwn) {
    // 1 mm per µs: 2 m per 1,000 µs of two-way time.
    struct Case {
        const char* what;
        std::vector<Arrival> arrivals;
        std::vector<double> expectedUs;
    } cases[] = {
        // A strong wave inside the blow (where the blow's shape is not the template's) once
        // made every later wave of its sign look like its own echo.
        {"a strong wave inside the blow",
         {At(150, 1.2), At(2400, 0.34), At(3000, -0.26)},
         {150, 2400}},
        // The necking's echo comes back down once more: at twice its time, its square's size.
        {"the echo of a necking's echo", {At(2000, 0.4), At(2600, -0.3), At(4000, 0.09)}, {2000}},
        // Two changes: down to one, back, down to the other, and the other way round.
        {"the echo of two changes", {At(1500, 0.3), At(2500, 0.3), At(4000, 0.12)}, {1500, 2500}},
        {"a wave too big for an echo of echoes", {At(2000, 0.3), At(4000, 0.3)}, {2000, 4000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<double> found;
        for (const PileDefect& d : PickDefects(ScanOf(c.arrivals), 9000, 1e-3)) {
            found.push_back(d.timeUs);
        }
        EXPECT_EQ(found, c.expectedUs);
    }
}

TEST(PickDefects, AWeakWaveDoesNotTakeAStrongOneForItsWayBack) {
    // A faint rise 1 m down, then a necking of 0.6 (reflection 0.25) 4 m down and its end.
    const std::vector<PileDefect> found =
        PickDefects(ScanOf({At(1000, -0.15), At(4000, 0.5), At(5000, -0.35)}), 9000, 1e-3);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].kind, DefectKind::kBulge);
    EXPECT_EQ(found[0].endUs, 0.0);
    EXPECT_EQ(found[1].kind, DefectKind::kNecking);
    EXPECT_NEAR(found[1].depthM, 4.0, 1e-9);
    EXPECT_EQ(found[1].endUs, 5000.0);
    ASSERT_TRUE(found[1].ratio);
    EXPECT_NEAR(*found[1].ratio, 0.6, 1e-9);
}

// The soil answers a necking's start a rise later with a wave of the other sign, as the
// necking's far end would; a change longer than that has its far end further down, and the
// answer is not it (the far end was read as a bulge below the necking).
TEST(PickDefects, ALongChangesFarEndLiesPastTheSoilsAnswer) {
    // The blow rises over 200 µs; 1 mm per µs.
    struct Case {
        const char* what;
        std::vector<Arrival> arrivals;
        double endUs;
        std::vector<double> timesUs;
    } cases[] = {
        {"a necking 1.5 m long, answered a rise and a quarter on",
         {At(4000, 0.3), At(4250, -0.12), At(5500, -0.25)},
         5500,
         {4000}},
        {"a bulge 1.5 m long, answered a rise and a quarter on",
         {At(4000, -0.3), At(4250, 0.12), At(5500, 0.25)},
         5500,
         {4000}},
        // A short necking's far end lies where the answer would: a weaker wave further down
        // is a change of its own.
        {"a short necking, a weaker rise below it",
         {At(4000, 0.3), At(4250, -0.2), At(5500, -0.12)},
         4250,
         {4000, 5500}},
        // Two rises and a half on, the first wave is no answer.
        {"a necking's far end past the answer's reach",
         {At(4000, 0.3), At(4500, -0.12), At(5500, -0.25)},
         4500,
         {4000, 5500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<PileDefect> found = PickDefects(ScanOf(c.arrivals), 9000, 1e-3);
        std::vector<double> times;
        for (const PileDefect& d : found) {
            times.push_back(d.timeUs);
        }
        EXPECT_EQ(times, c.timesUs);
        ASSERT_FALSE(found.empty());
        EXPECT_EQ(found[0].endUs, c.endUs);
    }
}

// A change's echo under the share a change must send back (a weak bulge deep in soil, its
// fading read too small) still counts where its far end's echo follows it, of the other sign
// and a like size, further down than the soil's answer comes back. Alone, or answered, it is
// nothing; nor is it a stronger change's way back.
TEST(PickDefects, AFaintChangeCountsWithItsFarEnd) {
    // The blow rises over 200 µs; 1 mm per µs. A bulge must send back 5 %, a necking 4 %.
    struct Case {
        const char* what;
        std::vector<Arrival> arrivals;
        std::vector<double> timesUs;
        std::vector<double> endsUs;
    } cases[] = {
        {"a faint bulge, its far end 0.7 m down",
         {At(4000, -0.06), At(4700, 0.055)},
         {4000},
         {4700}},
        {"a faint bulge alone", {At(4000, -0.06)}, {}, {}},
        {"a faint bulge, answered a rise and a quarter on",
         {At(4000, -0.06), At(4250, 0.055)},
         {},
         {}},
        {"a necking, a faint inverted wave 0.7 m down",
         {At(4000, 0.12), At(4700, -0.06)},
         {4000},
         {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<double> times, ends;
        for (const PileDefect& d : PickDefects(ScanOf(c.arrivals), 9000, 1e-3)) {
            times.push_back(d.timeUs);
            ends.push_back(d.endUs);
        }
        EXPECT_EQ(times, c.timesUs);
        EXPECT_EQ(ends, c.endsUs);
    }
}

TEST(PickDefects, WhatTheBlowLeavesIsNoDefect) {
    struct Case {
        const char* what;
        Arrival arrival;
        bool reported;
    } cases[] = {
        {"the blow itself, a little otherwise shaped", At(60, 0.5), false},
        {"the soil's undershoot just after the blow", At(400, -0.2), false},
        {"a strong bulge just after the blow", At(400, -0.4), true},
        {"a strong necking just after the blow", At(400, 0.25), true},
        {"a necking's like just after the blow, nothing after it", At(400, 0.12), false},
        {"a necking of less than 8 %", At(3000, 0.07), false},
        {"a necking of a tenth", At(3000, 0.1), true},
        // A bulge must stand out more: faint inverted waves are more often the soil's pull or
        // a lobe of another echo.
        {"a bulge of less than 10 %", At(3000, -0.09), false},
        {"a bulge of 13 %", At(3000, -0.12), true},
        {"a wave inside the blow under its threshold", At(150, 0.1), false},
        {"a rise inside the blow under a rise's threshold", At(150, -0.2), false},
        {"a strong rise inside the blow", At(150, -0.3), true},
        // The toe is at 9,000 µs.
        {"the lobe before the toe's echo", At(8650, -0.3), false},
        {"a bulge beyond two rises above the toe", At(8550, -0.3), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PickDefects(ScanOf({c.arrival}), 9000, 1e-3).size(), c.reported ? 1u : 0u);
    }
    // A weaker necking just after the blow counts once its way back is seen.
    const std::vector<PileDefect> closed =
        PickDefects(ScanOf({At(400, 0.12), At(1200, -0.1)}), 9000, 1e-3);
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0].endUs, 1200.0);
    // Inside the blow a defect has its kind and depth but no ratio.
    const std::vector<PileDefect> inside = PickDefects(ScanOf({At(150, 0.5)}), 9000, 1e-3);
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_FALSE(inside[0].ratio);
    EXPECT_TRUE(inside[0].insideBlow);
}

TEST(PickDefects, RisesCrowdedWithoutAWayBackAreTheSoilsPull) {
    // The blow rises over 200 µs. Soil along the shaft pulls the trace below its rest over a
    // stretch, matched as rises close together with no way back; a bulge stands alone or comes
    // back. Neckings close together are each a change.
    struct Case {
        const char* what;
        std::vector<Arrival> arrivals;
        size_t defects;
    } cases[] = {
        {"two rises within a rise and a half", {At(4000, -0.3), At(4250, -0.25)}, 0},
        {"two rises far apart", {At(4000, -0.3), At(5500, -0.25)}, 2},
        {"a bulge and its way back", {At(4000, -0.3), At(4800, 0.25)}, 1},
        {"two neckings close together", {At(4000, 0.3), At(4250, 0.25)}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PickDefects(ScanOf(c.arrivals), 9000, 1e-3).size(), c.defects);
    }
}

// In soil, the head sees every echo answered about a rise later, with the other sign. A weak
// necking's start can come back weaker than that answer, even too weak to count alone: the
// change is where the start is, its answer stands for its way back, and no bulge is reported
// below it. A bulge's start is taken so only where it counts alone. Where the answered echo is
// the stronger, much the weaker, or further ahead than the soil answers, it is no start.
TEST(PickDefects, TheSoilsAnswerToAnEchoIsNoChangeOfItsOwn) {
    // The blow rises over 200 µs; reflections below 0.05 count for nothing alone.
    struct Case {
        const char* what;
        std::vector<Arrival> arrivals;
        std::vector<DefectKind> kinds;
        std::vector<double> timesUs;
    } cases[] = {
        {"a necking's start under the threshold, its answer 1.3 rises on",
         {At(4000, 0.06), At(4260, -0.15)},
         {DefectKind::kNecking},
         {4000}},
        {"a bulge's start, its answer the stronger",
         {At(4000, -0.12), At(4300, 0.3)},
         {DefectKind::kBulge},
         {4000}},
        // A strong upright echo broadened on its way leaves an inverted lobe before it, too
        // faint to count alone: no bulge's start.
        {"the lobe before a necking's echo",
         {At(4000, -0.044), At(4300, 0.1)},
         {DefectKind::kNecking},
         {4300}},
        {"a start much weaker than the answer",
         {At(4000, 0.03), At(4260, -0.15)},
         {DefectKind::kBulge},
         {4260}},
        {"a rise and a necking two rises and a half apart",
         {At(4000, -0.12), At(4500, 0.25)},
         {DefectKind::kBulge, DefectKind::kNecking},
         {4000, 4500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<PileDefect> found = PickDefects(ScanOf(c.arrivals), 9000, 1e-3);
        ASSERT_EQ(found.size(), c.kinds.size());
        for (size_t k = 0; k < found.size(); ++k) {
            EXPECT_EQ(found[k].kind, c.kinds[k]);
            EXPECT_EQ(found[k].timeUs, c.timesUs[k]);
        }
    }
    const std::vector<PileDefect> closed =
        PickDefects(ScanOf({At(4000, 0.06), At(4260, -0.15)}), 9000, 1e-3);
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0].endUs, 4260.0);
}

// On field records: a weak necking 1.5 m long in soil is one necking that comes back, and the
// shaft below it is the shaft above (the soil's answer to its start once read as a bulge 1.2 m
// deeper, and the impedance profile below it as a fifth larger than the shaft).
TEST(AnalyzePile, AWeakNeckingInSoilComesBackToTheShaft) {
    struct Case {
        double length, depth, soilLoss, pulseMs;
    } cases[] = {{20, 12, 0.6, 0.8}, {20, 8, 0.75, 1.0}, {28, 12, 0.75, 0.8}, {28, 8, 0.6, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.length << " m, a necking at " << c.depth << " m, " << c.soilLoss
                     << " taken, a blow of " << c.pulseMs << " ms");
        SynthOptions o = Pile(c.length, 3800, ToeCondition::kFree, 0.005);
        o.intervalUs = c.length >= 25 ? 40 : 20;
        o.seed = 3;
        o.field.enabled = true;
        o.field.soilLoss = c.soilLoss;
        o.field.pulseMs = c.pulseMs;
        o.pile.defects = {{c.depth, 1.5, 0.8}};
        const PileAnalysis a = AnalyzePile(FieldRecord(o));
        ASSERT_EQ(a.defects.size(), 1u);
        EXPECT_EQ(a.defects[0].kind, DefectKind::kNecking);
        EXPECT_NEAR(a.defects[0].depthM, c.depth, 0.3);
        ASSERT_FALSE(a.impedance.values.empty());
        const size_t below = static_cast<size_t>((c.depth + 2.5) / a.impedance.dzM);
        ASSERT_LT(below, a.impedance.values.size());
        EXPECT_NEAR(a.impedance.values[below], 1.0, 0.05);
    }
}

// A shallow bulge whose echo comes back just after the blow, on the blow's falling tail: its
// front is read against the trace with the blow taken out. Read against the trace as it is,
// the blow's own height stood for the trough before the echo and put its front a rise early
// (a bulge at 1.8 m reported at 1.0 m).
TEST(AnalyzePile, AShallowBulgeJustAfterTheBlowIsAtItsDepth) {
    struct Case {
        double length, speed, depth, defectLength, ratio, pulseMs;
    } cases[] = {{12.2, 3720, 1.76, 1.27, 1.55, 0.94},
                 {9.5, 4200, 2.1, 0.75, 1.55, 0.85},
                 {15, 3500, 2.2, 1.0, 1.8, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " m, a bulge of " << c.ratio << " at "
                                        << c.depth << " m, a blow of " << c.pulseMs << " ms");
        SynthOptions o = Pile(c.length, c.speed, ToeCondition::kFree, 0.003);
        o.intervalUs = 20;
        o.seed = 5;
        o.field.enabled = true;
        o.field.soilLoss = 0.15;
        o.field.pulseMs = c.pulseMs;
        o.pile.defects = {{c.depth, c.defectLength, c.ratio}};
        const PileAnalysis a = AnalyzePile(FieldRecord(o));
        const auto bulge =
            std::find_if(a.defects.begin(), a.defects.end(),
                         [](const PileDefect& d) { return d.kind == DefectKind::kBulge; });
        ASSERT_NE(bulge, a.defects.end());
        EXPECT_NEAR(bulge->depthM, c.depth, 0.3);
    }
}

// The start of a weak gradual necking, answered by the soil, is a change of its own and no
// other wave's way back: it was taken for the way back of a shallow wave before it, and the
// necking's own way back was then reported as a bulge a metre below it. A field-like pile
// (layered soil, double hits, drift), as the evaluation drew it.
TEST(AnalyzePile, AnAnsweredNeckingsStartIsNoOtherWavesWayBack) {
    SynthOptions o = Pile(8.4515, 3653.8, ToeCondition::kFree, 0.011786);
    o.intervalUs = 10;
    o.seed = 3531185620u;
    o.field.enabled = true;
    o.field.soilLoss = 0.46953;
    o.field.soilLayers = {1.1394, 1.7764, 1.8838};
    o.field.soilSpringHz = 498.76;
    o.field.toeDashpot = 0.31014;
    o.field.q = 69.922;
    o.field.speedGradient = -0.020819;
    o.field.pulseMs = 0.8427;
    o.field.doubleHit = 0.1;
    o.field.resonanceHz = 12455;
    o.field.antiAlias = 0.61988;
    o.field.pretrigger = 4;
    o.field.offset = -0.0025066;
    o.field.drift = -0.011396;
    o.pile.defects = {{4.4924, 1.8138, 0.78931, 0.33273}};
    const PileAnalysis a = AnalyzePile(FieldRecord(o));
    // Where the necking has half narrowed: its taper begins at 4.49 m.
    const double depth = 4.4924 + 0.5 * 0.33273;
    const auto necking = std::find_if(a.defects.begin(), a.defects.end(), [](const PileDefect& d) {
        return d.kind == DefectKind::kNecking;
    });
    ASSERT_NE(necking, a.defects.end());
    EXPECT_NEAR(necking->depthM, depth, 0.3);
    ASSERT_TRUE(necking->ratio);
    EXPECT_NEAR(*necking->ratio, 0.79, 0.08);
    for (const PileDefect& d : a.defects) {
        EXPECT_FALSE(d.kind == DefectKind::kBulge && d.depthM > depth) << d.depthM;
    }
}

// Deep in strong soil the soil has taken nearly all of a change's echo, and what comes back of
// it is the soil's answer: of the other sign, a rise late. A deep necking was reported as a
// bulge a metre below it, a deep bulge as a necking; the answer's size is the soil's, so no
// ratio is read from it.
TEST(AnalyzePile, DeepInStrongSoilAChangeIsReadFromTheSoilsAnswer) {
    struct Case {
        const char* what;
        double ratio;
        DefectKind kind;
    } cases[] = {
        {"a necking of 0.45", 0.45, DefectKind::kNecking},
        {"a bulge of 1.6", 1.6, DefectKind::kBulge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SynthOptions o = Pile(30, 3800, ToeCondition::kFree, 0.004);
        o.intervalUs = 40;
        o.field.enabled = true;
        o.field.soilLoss = 0.85;
        o.field.pulseMs = 1.0;
        o.pile.defects = {{20, 1.0, c.ratio}};
        const PileAnalysis a = AnalyzePile(FieldRecord(o));
        ASSERT_EQ(a.defects.size(), 1u);
        EXPECT_EQ(a.defects[0].kind, c.kind);
        EXPECT_NEAR(a.defects[0].depthM, 20, 0.3);
        EXPECT_FALSE(a.defects[0].ratio);
    }
}

// Where the soil along the shaft takes much of the wave but not nearly all, a necking's own
// echo can still be taken by it while the soil's answer, inverted a rise later, stands out:
// read as the necking's echo undone of its fading, it would be a bulge of more than five
// times the shaft (no ratio) a metre or so deeper. An inverted echo with no way back too
// large for any bulge is read as the answer; a smaller one, or one where the soil answers
// little, stays a bulge.
TEST(PickDefects, AnUnclosedEchoTooLargeForABulgeIsTheSoilsAnswer) {
    struct Case {
        const char* what;
        double lost, amplitude;
        DefectKind kind;
        double timeUs;
        std::optional<double> ratio;
    } cases[] = {
        // 0.8 taken by 4000 µs: the head sees 0.4 of what the change sends back.
        {"a bulge of 4 in answering soil", 0.8, -0.24, DefectKind::kNecking, 3790, std::nullopt},
        {"beyond any ratio", 0.8, -0.3, DefectKind::kNecking, 3790, std::nullopt},
        {"a bulge of 1.86", 0.8, -0.12, DefectKind::kBulge, 4000, 1.3 / 0.7},
        {"little soil", 0.4, -1.0, DefectKind::kBulge, 4000, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EchoScan scan = ScanOf({At(4000, c.amplitude)});
        scan.fadePerUs = -std::log(1.0 - c.lost) / 4000;
        const std::vector<PileDefect> found = PickDefects(scan, 9000, 1e-3);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].kind, c.kind);
        EXPECT_NEAR(found[0].timeUs, c.timeUs, 1e-6);
        ASSERT_EQ(found[0].ratio.has_value(), c.ratio.has_value());
        if (c.ratio) {
            EXPECT_NEAR(*found[0].ratio, *c.ratio, 1e-9);
        }
    }
}

TEST(AnalyzePile, ANeckingInAnsweringSoilIsNoBulgeBelowIt) {
    struct Case {
        double soilLoss, pulseMs;
        unsigned seed;
        Defect defect;
    } cases[] = {
        {0.75, 1.0, 2, {15.5, 1.1, 0.55}},
        {0.8, 1.0, 2, {15.5, 1.1, 0.55}},
        {0.7, 1.4, 1, {15.5, 1.1, 0.55}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "a necking of " << c.defect.ratio << " at "
                                        << c.defect.depthM << " m, " << c.soilLoss << " taken");
        SynthOptions o = Pile(21.5, 3760, ToeCondition::kFree, 0.01);
        o.intervalUs = 25;
        o.seed = c.seed;
        o.field.enabled = true;
        o.field.soilLoss = c.soilLoss;
        o.field.pulseMs = c.pulseMs;
        o.pile.defects = {c.defect};
        const PileAnalysis a = AnalyzePile(FieldRecord(o));
        ASSERT_EQ(a.defects.size(), 1u);
        EXPECT_EQ(a.defects[0].kind, DefectKind::kNecking);
        EXPECT_NEAR(a.defects[0].depthM, c.defect.depthM, 0.3);
    }
}

TEST(PickDefects, NoRatioBeyondWhatAPileSectionSendsBack) {
    // The head sees twice the share a change sends back. A necking's echo as large as a free
    // end's gives no ratio below a twentieth; a "bulge" of more than five times the shaft is
    // another wave's size and gives none.
    struct Case {
        double amplitude;
        std::optional<double> ratio;
    } cases[] = {
        {0.5, 0.6},  {1.9, 0.05},          {2.4, 0.05},
        {-1.0, 3.0}, {-1.6, std::nullopt}, {-2.4, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "echo " << c.amplitude);
        const std::vector<PileDefect> found =
            PickDefects(ScanOf({At(4000, c.amplitude)}), 9000, 1e-3);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_FALSE(found[0].insideBlow);
        ASSERT_EQ(found[0].ratio.has_value(), c.ratio.has_value());
        if (c.ratio) {
            EXPECT_NEAR(*found[0].ratio, *c.ratio, 1e-9);
        }
    }
}

// Where a later wave in the window is nearly as strong as the strongest, the strongest is a
// change's echo if it has a way back (of the other sign, of a like size, a rise or more after
// it and before the later wave) or a way in (the same, before it); the toe is then the later
// wave. Otherwise the strongest.
TEST(PickPileToe, ANearTieGoesToTheWaveWithoutAWayBack) {
    struct Case {
        const char* what;
        std::vector<Arrival> arrivals;
        double toeUs;
    } cases[] = {
        {"a necking and its way back", {At(6300, 0.3), At(6900, -0.2), At(7400, 0.27)}, 7400},
        {"no way back", {At(6300, 0.3), At(7400, 0.27)}, 6300},
        {"the later wave too weak", {At(6300, 0.3), At(6900, -0.2), At(7400, 0.2)}, 6300},
        {"a rock toe answered within a rise",
         {At(6300, -0.3), At(6450, 0.2), At(7400, -0.27)},
         6300},
        {"the way back too weak", {At(6300, 0.3), At(6900, -0.09), At(7400, 0.27)}, 6300},
        // The strongest is a change's far end: its start's echo, of the other sign, lies before.
        {"a bulge's far end", {At(6300, -0.25), At(6800, 0.3), At(7400, 0.27)}, 7400},
        {"a short necking's far end, its start outside the window",
         {At(5900, 0.5), At(6400, -0.22), At(7400, 0.2)},
         7400},
        {"a spring toe's weaker first half is no way in",
         {At(6200, 0.15), At(6600, -0.4), At(7200, -0.39)},
         6200},
        {"the start too large for the far end's",
         {At(5800, 0.6), At(6400, -0.22), At(7400, 0.2)},
         6400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PileToe toe = PickPileToe(ScanOf(c.arrivals), 14, 3800);
        ASSERT_TRUE(toe.timeUs);
        EXPECT_EQ(*toe.timeUs, c.toeUs);
    }
}

// A bulge's inverted echo can be stronger than a soft toe's, which crossed the bulge twice.
// With the bulge's far end back after it, the toe is the strongest wave past that far end of
// at least half the bulge's echo. An upright strongest wave followed by an inverted one is as
// often a free toe and the soil's answer to it, and in strong soil an inverted one followed by
// an upright one a toe in rock and the soil's answer: those are left to the near tie.
TEST(PickPileToe, PastABulgesFarEndAWeakerToe) {
    struct Case {
        const char* what;
        std::vector<Arrival> arrivals;
        double lost;  // of a wave back at 6,300 µs
        double toeUs;
    } cases[] = {
        {"a bulge's two ends, then the toe",
         {At(6300, -0.3), At(6800, 0.25), At(7400, 0.16)},
         0,
         7400},
        {"the wave past them too weak", {At(6300, -0.3), At(6800, 0.25), At(7400, 0.13)}, 0, 6300},
        {"no far end", {At(6300, -0.3), At(6800, 0.09), At(7400, 0.16)}, 0, 6300},
        {"an upright echo and an inverted one after it",
         {At(6300, 0.3), At(6800, -0.25), At(7400, 0.16)},
         0,
         6300},
        // Soil that answers a toe in rock's echo upright, as strong as a bulge's far end.
        {"strong soil", {At(6300, -0.3), At(6800, 0.25), At(7400, 0.16)}, 0.7, 6300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EchoScan scan = ScanOf(c.arrivals);
        scan.fadePerUs = -std::log(1.0 - c.lost) / 6300;
        const PileToe toe = PickPileToe(scan, 14, 3800);
        ASSERT_TRUE(toe.timeUs);
        EXPECT_EQ(*toe.timeUs, c.toeUs);
    }
}

// A weak upright wave and a stronger inverted one a rise or two later look like a spring toe's
// two halves. In soil that answers they can be a deep necking's start and its far end with the
// soil's answer to the start on it; nothing primary comes back after a toe's echo, so a wave
// later in the window stronger than the first half as sent back is the toe. In light soil no
// far end is that much stronger than its start, and the halves stay the toe's.
TEST(PickPileToe, PastWhatLooksLikeASpringToesHalves) {
    struct Case {
        const char* what;
        std::vector<Arrival> arrivals;
        double lost;  // of a wave back at 6,300 µs
        double toeUs;
    } cases[] = {
        {"a necking's two ends, then the toe",
         {At(6200, 0.15), At(6600, -0.4), At(7400, 0.25)},
         0.7,
         7400},
        {"the wave after them weaker than the first half",
         {At(6200, 0.15), At(6600, -0.4), At(7400, 0.1)},
         0.7,
         6200},
        {"the wave within two rises of the second half",
         {At(6200, 0.15), At(6600, -0.4), At(6900, 0.25)},
         0.7,
         6200},
        {"light soil", {At(6200, 0.15), At(6600, -0.4), At(7400, 0.25)}, 0, 6200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EchoScan scan = ScanOf(c.arrivals);
        scan.fadePerUs = -std::log(1.0 - c.lost) / 6300;
        const PileToe toe = PickPileToe(scan, 14, 3800);
        ASSERT_TRUE(toe.timeUs);
        EXPECT_EQ(*toe.timeUs, c.toeUs);
    }
}

TEST(PickPileToe, ConfidenceIsNeverBelowZero) {
    // A spring toe's echo begins with its weaker first half, which is taken; a wave elsewhere
    // stronger than that half lowers the confidence, to no less than nothing.
    const PileToe toe =
        PickPileToe(ScanOf({At(6000, 0.15), At(6400, -0.4), At(7000, -0.39)}), 12, 4000);
    ASSERT_TRUE(toe.timeUs);
    EXPECT_EQ(*toe.timeUs, 6000.0);
    EXPECT_GE(toe.confidence, 0.0);
    EXPECT_LE(toe.confidence, 1.0);
}

TEST(PickPileToe, TheStrongestWaveInTheWindowNotTheFirst) {
    // 24 m at 4,000 m/s: 12,000 µs, the window from about 10,300 µs. A deep necking's echo and
    // its way back come first, nearly as strong as the toe's echo of a long pile in strong soil:
    // the toe is the strongest.
    const PileToe toe =
        PickPileToe(ScanOf({At(10500, 0.3), At(11000, -0.25), At(12000, 0.32)}), 24, 4000);
    ASSERT_TRUE(toe.timeUs);
    EXPECT_EQ(*toe.timeUs, 12000.0);
}

// A wave from deeper has crossed more soil on its way: the toe's echo of a long pile in strong
// soil can be weaker at the head than a deep change's, though the toe sent back more. Waves are
// compared with half their fading undone; the toe so taken is not given as sure, for a wave
// stronger at the head stands beside it.
TEST(PickPileToe, WavesAreComparedAsThePileSentThemBack) {
    struct Case {
        const char* what;
        double lost;  // of a wave back at 12,000 µs
        double toeUs;
    } cases[] = {
        {"strong soil", 0.95, 12000},
        {"light soil", 0.4, 10500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EchoScan scan = ScanOf({At(10500, 0.3), At(12000, 0.26)});
        scan.fadePerUs = -std::log(1.0 - c.lost) / 12000;
        const PileToe toe = PickPileToe(scan, 24, 4000);
        ASSERT_TRUE(toe.timeUs);
        EXPECT_EQ(*toe.timeUs, c.toeUs);
        EXPECT_LT(toe.confidence, 0.5);
    }
}

TEST(PickPileToe, ASpringToesEchoBeginsWithItsFirstHalf) {
    // 12 m at 4,000 m/s: 6,000 µs. The spring gives first, then holds: a weaker echo as the
    // blow came, then a stronger inverted one.
    const PileToe spring = PickPileToe(ScanOf({At(6000, 0.15), At(6400, -0.4)}), 12, 4000);
    ASSERT_TRUE(spring.timeUs);
    EXPECT_EQ(*spring.timeUs, 6000.0);
    // Far apart, or too weak to be half of it, the earlier wave is something else.
    const PileToe apart = PickPileToe(ScanOf({At(5500, 0.15), At(6400, -0.4)}), 12, 4000);
    ASSERT_TRUE(apart.timeUs);
    EXPECT_EQ(*apart.timeUs, 6400.0);
    const PileToe weak = PickPileToe(ScanOf({At(6000, 0.05), At(6400, -0.4)}), 12, 4000);
    ASSERT_TRUE(weak.timeUs);
    EXPECT_EQ(*weak.timeUs, 6400.0);
    // A free toe's echo is no spring's second half: the inverted wave before it stays aside.
    const PileToe free = PickPileToe(ScanOf({At(5700, -0.15), At(6000, 0.4)}), 12, 4000);
    ASSERT_TRUE(free.timeUs);
    EXPECT_EQ(*free.timeUs, 6000.0);
}

// A toe echo unlike the blow is timed from where its blow left, not from its peak: damped on a
// long way through concrete of low Q its peak trails the travel time; a toe on a spring gives
// way first and then holds, and its inverted half is the stronger.
TEST(FindPileToe, ADampedOrSpringBorneEchoIsTimedFromItsStart) {
    struct Case {
        const char* what;
        ToeCondition toe;
        double length, soilLoss, q, pulseMs, toeSpringHz;
    } cases[] = {
        {"free toe, no soil, Q 20", ToeCondition::kFree, 20, 0.01, 20, 1.2, 400},
        {"free toe, no soil, Q 25", ToeCondition::kFree, 20, 0.02, 25, 0.9, 400},
        // Damped less, the echo's shape is near the blow's but its peak still trails.
        {"10 m, free toe, no soil, Q 34", ToeCondition::kFree, 10, 0.0, 34, 0.96, 400},
        {"11 m, free toe, no soil, Q 26", ToeCondition::kFree, 11, 0.01, 26, 0.92, 400},
        {"spring toe of 100 Hz", ToeCondition::kSpring, 20, 0.5, 60, 1.2, 100},
        {"spring toe of 150 Hz", ToeCondition::kSpring, 20, 0.5, 60, 0.65, 150},
        {"spring toe of 250 Hz", ToeCondition::kSpring, 20, 0.4, 40, 1.0, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SynthOptions o = Pile(c.length, 3800, c.toe, 0.002);
        o.intervalUs = 20;
        o.field.enabled = true;
        o.field.soilLoss = c.soilLoss;
        o.field.q = c.q;
        o.field.pulseMs = c.pulseMs;
        o.field.toeDashpot = c.toe == ToeCondition::kFree ? 0.05 : 0.5;
        o.field.toeSpringHz = c.toeSpringHz;
        const double truth = 2e6 * c.length / 3800;
        const PileToe toe = FindPileToe(FieldRecord(o));
        ASSERT_TRUE(toe.timeUs);
        EXPECT_NEAR(*toe.timeUs, truth, 0.01 * truth);
    }
}

// A toe on a spring whose dashpot's upright half is the stronger, the spring's inverted half
// after it: matched against the blow alone the upright half peaks early, cut short by the
// spring taking the load. It is timed from where its blow left, and never sure.
TEST(FindPileToe, ASpringToesStrongerFirstHalfIsTimedFromItsStart) {
    struct Case {
        double length, dashpot, springHz, pulseMs, q;
    } cases[] = {
        {7.8, 0.55, 640, 0.6, 22},
        {7, 0.3, 770, 0.86, 56},
        {10, 0.5, 500, 0.7, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " m, dashpot " << c.dashpot << " Z, spring "
                                        << c.springHz << " Hz, a blow of " << c.pulseMs << " ms");
        SynthOptions o = Pile(c.length, 3900, ToeCondition::kSpring, 0.002);
        o.intervalUs = c.length > 10 ? 20 : 10;
        o.seed = 4;
        o.field.enabled = true;
        o.field.soilLoss = 0.15;
        o.field.q = c.q;
        o.field.pulseMs = c.pulseMs;
        o.field.toeDashpot = c.dashpot;
        o.field.toeSpringHz = c.springHz;
        const double truth = 2e6 * c.length / 3900;
        const PileToe toe = FindPileToe(FieldRecord(o));
        ASSERT_TRUE(toe.timeUs);
        EXPECT_NEAR(*toe.timeUs, truth, 0.01 * truth);
        EXPECT_LT(toe.confidence, 0.5);
    }
}

// Concrete of low Q damps an echo: the high frequencies lost, the low ones a little slower,
// its peak trails the travel time by more than a percent of it on a long pile. The toe is
// timed by the damped blow that fits the echo:
// - a free toe's echo that stands out clear, whatever share the soil is read to take (a true
//   23 % reads near half);
// - a toe in rock's inverted echo: on a long way the damping leaves a weaker upright lobe
//   before it, as a spring toe's first half would be, and a spring toe's two halves (a shape
//   with two more unknowns) can pass for the damping by starting early; the toe stays at the
//   inverted echo.
TEST(FindPileToe, ADampedToeEchoIsTimedByTheDampedBlow) {
    struct Case {
        const char* what;
        ToeCondition toe;
        double length, speed, soilLoss, q, pulseMs, dashpot;
        int intervalUs;
        unsigned seed;
    } cases[] = {
        {"free, 41 % taken", ToeCondition::kFree, 18.84, 4258, 0.41, 23, 0.99, 0.56, 20, 5},
        {"free, 23 % taken", ToeCondition::kFree, 22.78, 3429, 0.23, 26, 0.83, 0.21, 25, 5},
        {"free, 61 % taken", ToeCondition::kFree, 25.44, 3841, 0.61, 22, 1.14, 0.35, 40, 5},
        {"rock, an upright lobe before it", ToeCondition::kFixed, 25, 4000, 0.1, 20, 0.6, 0, 40, 3},
        // Timed as a spring toe, these came out 1-2 % early.
        {"rock, 8 m, Q 20, 0.5 ms", ToeCondition::kFixed, 8, 3800, 0.15, 20, 0.5, 0, 10, 6},
        {"rock, 8 m, Q 20, 0.8 ms", ToeCondition::kFixed, 8, 3800, 0.15, 20, 0.8, 0, 10, 6},
        {"rock, 8 m, Q 25, 0.5 ms", ToeCondition::kFixed, 8, 3800, 0.15, 25, 0.5, 0, 10, 6},
        {"rock, 12 m, Q 25, 0.8 ms", ToeCondition::kFixed, 12, 3800, 0.15, 25, 0.8, 0, 10, 6},
        // In stronger soil too, where the soil is read to take half or more.
        {"rock, 15 m, 44 % taken", ToeCondition::kFixed, 14.75, 3778, 0.44, 41, 0.45, 0, 20, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SynthOptions o = Pile(c.length, c.speed, c.toe, 0.003);
        o.intervalUs = c.intervalUs;
        o.seed = c.seed;
        o.field.enabled = true;
        o.field.soilLoss = c.soilLoss;
        o.field.q = c.q;
        o.field.pulseMs = c.pulseMs;
        if (c.toe == ToeCondition::kFree) {
            o.field.toeDashpot = c.dashpot;
        }
        const double truth = 2e6 * c.length / c.speed;
        const PileToe toe = FindPileToe(FieldRecord(o));
        ASSERT_TRUE(toe.timeUs);
        EXPECT_NEAR(*toe.timeUs, truth, 0.01 * truth);
    }
}

// Two field records the soil's-answer rule met (an inverted wave with an upright half a rise or
// so before it is the soil's answer to a free toe's eaten echo, the toe that rise earlier).
// A toe in rock under light soil, its echo damped through concrete of Q 35, leaves such a lobe
// too; but a damped blow explains its inverted echo as well as any spring's shape does (the
// soil's answer carries the memory of its springs): it is the toe's own echo, not an answer
// (which put the toe 3 % early). A free toe in soil that takes 86 % of its echo: the soil
// answers its own answer too, upright and weaker (more than a twentieth of it here); that is
// not the upright answer a toe in rock's echo gets, and the toe is a rise before the wave.
TEST(FindPileToe, TheSoilsAnswerOrADampedRockEcho) {
    struct Case {
        const char* what;
        DrawnPile pile;
        double truth;  // two-way travel time (with the speed varying with depth)
        bool readFromTheAnswer;
    } cases[] = {
        {"a toe in rock, its echo damped",
         {ToeCondition::kFixed,
          16.737,
          3434.4,
          0.0042,
          20,
          2504001704u,
          {},
          {.enabled = true,
           .soilLoss = 0.103,
           .soilLayers = {},
           .soilSpringHz = 146,
           .q = 35.28,
           .pulseMs = 0.722,
           .pulseSpread = 0.03,
           .resonanceHz = 13056,
           .antiAlias = 0.72,
           .pretrigger = 23,
           .offset = 0.0078}},
         2e6 * 16.737 / 3434.4,
         false},
        {"a free toe, the soil answering its own answer",
         {ToeCondition::kFree,
          27.038,
          3381.2,
          0.0093,
          40,
          3906773706u,
          {},
          {.enabled = true,
           .soilLoss = 0.857,
           .soilLayers = {},
           .soilSpringHz = 402,
           .toeDashpot = 0.246,
           .q = 69.58,
           .speedGradient = 0.0068,
           .pulse = synth::PulseShape::kHaversine,
           .pulseMs = 1.236,
           .pulseSpread = 0.08,
           .resonanceHz = 12530,
           .antiAlias = 0.717,
           .pretrigger = 16,
           .offset = 0.0093,
           .drift = 0.0061}},
         15939,
         true},
        // Where the soil is read to take all but a sliver, nothing of the echo's upright half
        // is left to show; nor does anything upright follow the answer, as it follows a toe in
        // rock's echo. The toe was put at the answer, 4 % late.
        {"a free toe, its upright half taken whole",
         {ToeCondition::kFree,
          28.339,
          3323.9,
          0.0103,
          40,
          3186804917u,
          {},
          {.enabled = true,
           .soilLoss = 0.855,
           .soilLayers = {},
           .soilSpringHz = 458,
           .toeDashpot = 0.495,
           .q = 26.65,
           .speedGradient = 0.0448,
           .pulse = synth::PulseShape::kHaversine,
           .pulseMs = 1.38,
           .pulseSpread = 0.08,
           .resonanceHz = 20706,
           .antiAlias = 0.867,
           .pretrigger = 5,
           .offset = -0.0063,
           .drift = 0.0155}},
         16681,
         true},
        // The same soil's reading under a toe in rock: its echo keeps the soil's upright answer
        // after it, and it is its own echo.
        {"a toe in rock, answered upright",
         {ToeCondition::kFixed,
          33.837,
          3644.7,
          0.0035,
          40,
          721588317u,
          {},
          {.enabled = true,
           .soilLoss = 0.731,
           .soilLayers = {},
           .soilSpringHz = 433,
           .toeDashpot = 0.238,
           .q = 43.64,
           .speedGradient = 0.0155,
           .pulse = synth::PulseShape::kHaversine,
           .pulseMs = 1.141,
           .pulseSpread = 0.08,
           .resonanceHz = 11018,
           .antiAlias = 0.811,
           .pretrigger = 19,
           .offset = -0.0066,
           .drift = 0.0187}},
         18426,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PileToe toe = FindPileToe(DrawnRecord(c.pile));
        ASSERT_TRUE(toe.timeUs);
        EXPECT_NEAR(*toe.timeUs, c.truth, 0.01 * c.truth);
        EXPECT_LT(toe.confidence, 0.5);
        ASSERT_TRUE(toe.echoUs);
        if (c.readFromTheAnswer) {
            EXPECT_GT(*toe.echoUs - *toe.timeUs, 0.02 * c.truth);
        } else {
            EXPECT_LT(std::fabs(*toe.echoUs - c.truth), 0.01 * c.truth);
        }
    }
}

// Where the soil is read to take all but a sliver, an inverted toe wave with nothing upright
// after it is the soil's answer only if it is faint: this toe in rock sends back nearly a
// quarter of the blow under soil read far too strong (a bulge near the head makes the pull
// after the blow large). It was put a rise early, 3 % off.
TEST(FindPileToe, AStrongInvertedEchoIsNoAnswerWhateverTheSoilIsReadToTake) {
    const DrawnPile pile{ToeCondition::kFixed,
                         26.513,
                         3667.1,
                         0.0042,
                         40,
                         1298613380u,
                         {{8.698, 1.931, 1.995, 0.381}, {17.239, 0.680, 0.721, 0}},
                         {.enabled = true,
                          .soilLoss = 0.644,
                          .soilLayers = {},
                          .soilSpringHz = 392,
                          .toeDashpot = 0.534,
                          .q = 41.78,
                          .speedGradient = 0.0329,
                          .pulse = synth::PulseShape::kHaversine,
                          .pulseMs = 0.757,
                          .pulseSpread = 0.08,
                          .resonanceHz = 27752,
                          .antiAlias = 0.7185,
                          .pretrigger = 16,
                          .offset = 0.0089,
                          .drift = -0.0171}};
    const double truth = 14227;
    const PileToe toe = FindPileToe(DrawnRecord(pile));
    ASSERT_TRUE(toe.timeUs);
    EXPECT_NEAR(*toe.timeUs, truth, 0.01 * truth);
    ASSERT_TRUE(toe.echoUs);
    EXPECT_EQ(*toe.echoUs, *toe.timeUs);
}

// On a short pile under a long blow the toe's echo rises out of the slow swing the soil and a
// shallow necking leave before it. Its front is read over its own trough, within a rise and
// three quarters of its peak: read over the swing's bottom further back, both toes came out
// 1.2-2.8 % early.
TEST(FindPileToe, AShortPilesToeUnderALongBlowIsReadOverItsOwnTrough) {
    struct Case {
        const char* what;
        DrawnPile pile;
        double truth;
    } cases[] = {
        {"8 m, a 1.3 ms blow, 40 % taken",
         {ToeCondition::kFree,
          7.974,
          4123.1,
          0.0184,
          10,
          457798685u,
          {{3.711, 0.556, 0.618, 0}},
          {.enabled = true,
           .soilLoss = 0.402,
           .soilLayers = {0.751, 1.440, 0.697},
           .soilSpringHz = 244,
           .toeDashpot = 0.383,
           .q = 57.03,
           .speedGradient = 0.0150,
           .pulse = synth::PulseShape::kHalfSine,
           .pulseMs = 1.320,
           .pulseSpread = 0.08,
           .doubleHit = 0.1,
           .resonanceHz = 27289,
           .antiAlias = 0.6167,
           .pretrigger = 4,
           .offset = 0.0080,
           .drift = 0.0057}},
         3839},
        {"11 m, a 1.3 ms blow, 78 % taken",
         {ToeCondition::kFree,
          10.921,
          3985.4,
          0.0084,
          20,
          3765316572u,
          {{6.824, 0.905, 0.746, 0}},
          {.enabled = true,
           .soilLoss = 0.777,
           .soilLayers = {1.132, 1.192, 0.932},
           .soilSpringHz = 153,
           .toeDashpot = 0.400,
           .q = 78.16,
           .speedGradient = 0.0404,
           .pulse = synth::PulseShape::kHaversine,
           .pulseMs = 1.301,
           .pulseSpread = 0.08,
           .doubleHit = 0.1,
           .resonanceHz = 17358,
           .antiAlias = 0.8434,
           .pretrigger = 23,
           .offset = 0.0042,
           .drift = 0.0188}},
         5373},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PileToe toe = FindPileToe(DrawnRecord(c.pile));
        ASSERT_TRUE(toe.timeUs);
        EXPECT_NEAR(*toe.timeUs, c.truth, 0.01 * c.truth);
    }
}

// A deep necking in strong soil comes back as a weak upright echo and, a rise or so later, a
// stronger inverted one (its far end with the soil's answer to its start on it): the pattern
// of a spring toe's two halves. Nothing primary comes back after a toe's echo, so a wave later
// in the window, stronger as sent back and no echo of two, is the toe. Both piles had the
// necking's start read as the toe, 21 % and 18 % early; the third keeps its toe, a wave after
// its halves only a little stronger.
TEST(FindPileToe, AWaveAfterWhatLooksLikeASpringToesHalvesIsTheToe) {
    struct Case {
        const char* what;
        DrawnPile pile;
        double truth;
    } cases[] = {
        {"a free toe under a necking of 0.62 at 29 m",
         {ToeCondition::kFree,
          37.729,
          3461.7,
          0.0061,
          40,
          3679073601u,
          {{12.269, 1.410, 0.793, 0.180}, {29.449, 1.931, 0.619, 0.355}},
          {.enabled = true,
           .soilLoss = 0.698,
           .soilLayers = {},
           .soilSpringHz = 117,
           .toeDashpot = 0.583,
           .q = 69.62,
           .speedGradient = 0.0324,
           .pulse = synth::PulseShape::kHalfSine,
           .pulseMs = 1.494,
           .pulseSpread = 0.08,
           .resonanceHz = 24742,
           .antiAlias = 0.8508,
           .pretrigger = 19,
           .offset = -0.0004,
           .drift = 0.0121}},
         21452},
        {"a spring toe under a necking of 0.51 at 29 m",
         {ToeCondition::kSpring,
          35.739,
          3307.0,
          0.0127,
          40,
          2690417258u,
          {{8.153, 0.943, 1.181, 0}, {29.264, 1.191, 0.506, 0.239}},
          {.enabled = true,
           .soilLoss = 0.862,
           .soilLayers = {},
           .soilSpringHz = 124,
           .toeDashpot = 0.538,
           .toeSpringHz = 253,
           .q = 28.32,
           .speedGradient = -0.0369,
           .pulse = synth::PulseShape::kHaversine,
           .pulseMs = 1.493,
           .pulseSpread = 0.08,
           .resonanceHz = 21349,
           .antiAlias = 0.7778,
           .pretrigger = 6,
           .offset = 0.0016,
           .drift = 0.0193}},
         22023},
        {"a free toe with its answer, a slightly stronger wave after them",
         {ToeCondition::kFree,
          41.094,
          4125.7,
          0.0135,
          50,
          3304960562u,
          {{1.524, 1.442, 0.815, 0}, {22.722, 3.032, 0.625, 0.361}},
          {.enabled = true,
           .soilLoss = 0.776,
           .soilLayers = {},
           .soilSpringHz = 278,
           .toeDashpot = 0.466,
           .q = 53.15,
           .speedGradient = -0.0447,
           .pulse = synth::PulseShape::kHalfSine,
           .pulseMs = 1.419,
           .pulseSpread = 0.08,
           .resonanceHz = 12494,
           .antiAlias = 0.7747,
           .pretrigger = 13,
           .offset = 0.0023,
           .drift = 0.0187}},
         20380},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PileToe toe = FindPileToe(DrawnRecord(c.pile));
        ASSERT_TRUE(toe.timeUs);
        EXPECT_NEAR(*toe.timeUs, c.truth, 0.01 * c.truth);
        EXPECT_LT(toe.confidence, 0.5);
    }
}

// In strong soil an upright toe echo comes back weakened, with the soil's inverted answer to it
// a rise later and stronger: the toe is where its own half begins, not at the answer, and it
// is never sure. A toe in rock, inverted itself, stays where its echo is, though the soil's
// upright answer to it be the stronger.
TEST(FindPileToe, InStrongSoilTheToeIsItsOwnHalfNotTheSoilsAnswer) {
    struct Case {
        const char* what;
        ToeCondition toe;
        double length, soilLoss, soilSpringHz, pulseMs;
        bool readFromTheAnswer;  // the wave read as the echo is the soil's answer, a rise later
    } cases[] = {
        {"30 m, a free toe, 85 % taken", ToeCondition::kFree, 30, 0.85, 450, 0.9, true},
        // Its own upright half, a hundredth of the blow, now counts: the toe is read from it.
        {"40 m, a free toe, 85 % taken", ToeCondition::kFree, 40, 0.85, 300, 1.2, false},
        {"30 m, a spring toe, 70 % taken", ToeCondition::kSpring, 30, 0.7, 450, 0.9, true},
        {"18 m, a spring toe, 85 % taken", ToeCondition::kSpring, 18, 0.85, 300, 0.9, true},
        {"30 m, a toe in rock, 85 % taken", ToeCondition::kFixed, 30, 0.85, 150, 0.9, false},
        {"18 m, a toe in rock, 70 % taken", ToeCondition::kFixed, 18, 0.7, 300, 0.9, false},
        {"40 m, a toe in rock, 70 % taken", ToeCondition::kFixed, 40, 0.7, 300, 1.2, false},
        // The soil's upright answer stronger than the toe's own echo.
        {"25 m, a toe in rock, 80 % taken", ToeCondition::kFixed, 25, 0.8, 450, 0.8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SynthOptions o = Pile(c.length, 3600, c.toe, 0.004);
        o.intervalUs = c.length >= 30 ? 40 : 20;
        o.seed = 3;
        o.field.enabled = true;
        o.field.soilLoss = c.soilLoss;
        o.field.soilSpringHz = c.soilSpringHz;
        o.field.pulseMs = c.pulseMs;
        o.field.toeDashpot = 0.4;
        o.field.toeSpringHz = 300;
        const double truth = 2e6 * c.length / 3600;
        const PileToe toe = FindPileToe(FieldRecord(o));
        ASSERT_TRUE(toe.timeUs);
        EXPECT_NEAR(*toe.timeUs, truth, 0.01 * truth);
        EXPECT_LT(toe.confidence, 0.5);
        // The wave the toe was read from: the toe's own echo, or the soil's answer after it.
        ASSERT_TRUE(toe.echoUs);
        if (c.readFromTheAnswer) {
            EXPECT_GT(*toe.echoUs - *toe.timeUs, 0.02 * truth);
        } else {
            EXPECT_EQ(*toe.echoUs, *toe.timeUs);
        }
    }
}

// Where the shaft's soil takes nearly all of the toe's echo, what comes back can be a hundredth
// of the blow and still stand well out of the noise: that is the toe, given unsure. Under more
// noise nothing stands out and no toe is given (the demo site's pile 11).
TEST(FindPileToe, AFaintToeInSoilThatTakesNearlyAll) {
    struct Case {
        const char* what;
        double noise;
        bool seen;
    } cases[] = {
        {"noise of 1 %", 0.01, true},
        {"noise of 1.5 %", 0.015, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SynthOptions o = SitePile(30, 3500, 20);
        o.noise = c.noise;
        o.seed = 11;
        o.layout = 123;
        o.blows = 6;
        o.field.soilLoss = 0.95;
        const PileToe toe = FindPileToe(FieldRecord(o));
        ASSERT_EQ(toe.timeUs.has_value(), c.seen);
        if (c.seen) {
            const double truth = 2e6 * 30 / 3500;
            EXPECT_NEAR(*toe.timeUs, truth, 0.01 * truth);
            EXPECT_LT(toe.confidence, 0.5);
        }
    }
}

// The confidence says whether the toe's time can be trusted: a clear free toe is sure; a blow
// lasting long against the travel time, a toe whose spring changed its echo, or one whose echo
// the soil has nearly all taken, is not, though the toe is still found.
TEST(FindPileToe, NotSureWhereTheTimeIsNot) {
    struct Case {
        const char* what;
        double length, pulseMs, soilLoss;
        ToeCondition toe;
        bool sure;
    } cases[] = {
        {"20 m, a blow of 0.8 ms, free toe", 20, 0.8, 0.5, ToeCondition::kFree, true},
        {"5 m, a blow of 1.4 ms", 5, 1.4, 0.5, ToeCondition::kFree, false},
        {"20 m, a toe on a spring of 600 Hz", 20, 1.2, 0.5, ToeCondition::kSpring, false},
        {"20 m, 85 % of the echo taken by the soil", 20, 0.8, 0.85, ToeCondition::kFree, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SynthOptions o = Pile(c.length, 3800, c.toe, 0.002);
        o.intervalUs = c.length > 10 ? 20 : 10;
        o.field.enabled = true;
        o.field.soilLoss = c.soilLoss;
        o.field.q = 60;
        o.field.pulseMs = c.pulseMs;
        o.field.toeDashpot = 0.6;
        o.field.toeSpringHz = 600;
        const PileToe toe = FindPileToe(FieldRecord(o));
        ASSERT_TRUE(toe.timeUs);
        EXPECT_EQ(toe.confidence >= 0.5, c.sure) << toe.confidence;
    }
}

// Records of the field model: soil along the shaft, damping, a real hammer and sensor, drift.
TEST(AnalyzePile, FieldRecordsOfAnIntactPileAndANecking) {
    // Under a severe necking the toe is found but never sure: its echo is weak beside the
    // necking's own coming back again.
    enum class Toe { kSure, kUnsure, kEither };
    struct Case {
        const char* what;
        std::vector<Defect> defects;
        Toe toe;
    } cases[] = {
        {"intact", {}, Toe::kSure},
        {"necking of 0.65 at 4.5 m", {{4.5, 1.5, 0.65}}, Toe::kEither},
        {"necking of 0.5 at 4.5 m", {{4.5, 1.5, 0.5}}, Toe::kUnsure},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SynthOptions o = SitePile(12, 3800, 10);
        o.pile.defects = c.defects;
        const PileAnalysis a = AnalyzePile(FieldRecord(o));
        ASSERT_TRUE(a.toe.timeUs);
        // Under the necking the toe's weak echo peaks a little late: why it is not sure.
        const double truth = 2e6 * 12 / 3800;
        EXPECT_NEAR(*a.toe.timeUs, truth, (c.toe == Toe::kUnsure ? 0.03 : 0.01) * truth);
        if (c.toe != Toe::kEither) {
            EXPECT_EQ(a.toe.confidence >= 0.5, c.toe == Toe::kSure) << a.toe.confidence;
        }
        std::vector<PileDefect> outside;  // a shallow wave inside the blow may stay unexplained
        for (const PileDefect& d : a.defects) {
            if (d.ratio) {
                outside.push_back(d);
            }
        }
        ASSERT_EQ(outside.size(), c.defects.size());
        if (!c.defects.empty()) {
            EXPECT_EQ(outside[0].kind, DefectKind::kNecking);
            EXPECT_NEAR(outside[0].depthM, c.defects[0].depthM, 0.3);
            EXPECT_NEAR(*outside[0].ratio, c.defects[0].ratio, 0.1);
        }
    }
}

// A deep necking's echo, broadened on its long way down and back, leaves a faint inverted lobe
// before it once its likeness is taken out of the match: the necking is reported, the lobe is
// no bulge above it.
// Below two long neckings in soil the toe's echo comes back over their echoes of two and the
// soil's answers to them; the rules read the front of the sum 1.5 % early. Read again with the
// model's trace of the neckings taken out, it is within the toe's tolerance, and the
// neckings' depths follow the toe.
TEST(AnalyzePile, TheToesFrontIsReadWithTheShaftsChangesTakenOut) {
    const DrawnPile pile{ToeCondition::kFree,
                         38.399,
                         4202.3,
                         0.0087,
                         40,
                         1356927278u,
                         {{3.715, 2.164, 0.462, 0.134}, {22.695, 1.406, 0.402, 0.000}},
                         {.enabled = true,
                          .soilLoss = 0.631,
                          .soilLayers = {},
                          .soilSpringHz = 149,
                          .toeDashpot = 0.172,
                          .toeSpringHz = 271,
                          .q = 74.13,
                          .speedGradient = -0.0272,
                          .pulse = synth::PulseShape::kHalfSine,
                          .pulseMs = 0.945,
                          .pulseSpread = 0.08,
                          .doubleHit = 0.00,
                          .resonanceHz = 26876,
                          .antiAlias = 0.6081,
                          .pretrigger = 13,
                          .offset = 0.0090,
                          .drift = 0.0182}};
    const double truth = 18528;
    const double tolerance = 0.01 * truth;
    const PileRecord rec = DrawnRecord(pile);
    const PileAnalysis rules = AnalyzeByRules(rec, ScanEchoes(rec));
    ASSERT_TRUE(rules.toe.timeUs);
    EXPECT_GT(truth - *rules.toe.timeUs, tolerance);
    const PileAnalysis a = AnalyzePile(rec);
    ASSERT_TRUE(a.toe.timeUs);
    EXPECT_NEAR(*a.toe.timeUs, truth, tolerance);
    EXPECT_EQ(a.toe.confidence, rules.toe.confidence);
    ASSERT_EQ(a.defects.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(a.defects[k].kind, DefectKind::kNecking);
    }
    EXPECT_NEAR(a.defects[0].depthM, 3.78, 0.3);
    EXPECT_NEAR(a.defects[1].depthM, 22.70, 0.3);
}

// In soil that takes three quarters of the toe's echo a spring toe's upright half is nearly
// eaten and the rules read its inverted second half, 7 % late and unsure. The whole trace,
// fitted with each kind of toe, has a soft spring toe a rise and more earlier explain it better
// than any toe in rock: that toe is taken, still unsure.
TEST(AnalyzePile, ASoftToeBeforeTheInvertedWaveAnUnsureToeWasReadFrom) {
    const DrawnPile pile{ToeCondition::kSpring,
                         16.135,
                         4255.8,
                         0.0078,
                         20,
                         1761226596u,
                         {},
                         {.enabled = true,
                          .soilLoss = 0.758,
                          .soilLayers = {1.268, 1.778, 1.680},
                          .soilSpringHz = 268,
                          .toeDashpot = 0.386,
                          .toeSpringHz = 436,
                          .q = 69.67,
                          .speedGradient = -0.0275,
                          .pulse = synth::PulseShape::kHalfSine,
                          .pulseMs = 1.398,
                          .pulseSpread = 0.08,
                          .doubleHit = 0.10,
                          .resonanceHz = 19129,
                          .antiAlias = 0.6201,
                          .pretrigger = 12,
                          .offset = -0.0078,
                          .drift = 0.0125}};
    const double truth = 7689;
    const double tolerance = 0.01 * truth;
    const PileRecord rec = DrawnRecord(pile);
    const PileAnalysis rules = AnalyzeByRules(rec, ScanEchoes(rec));
    ASSERT_TRUE(rules.toe.timeUs);
    EXPECT_GT(*rules.toe.timeUs - truth, 3 * tolerance);
    EXPECT_LT(rules.toe.confidence, kSureToe);
    const PileAnalysis a = AnalyzePile(rec);
    ASSERT_TRUE(a.toe.timeUs);
    EXPECT_NEAR(*a.toe.timeUs, truth, tolerance);
    EXPECT_LT(a.toe.confidence, kSureToe);
}

TEST(AnalyzePile, AFaintLobeBeforeADeepNeckingsEchoIsNoBulge) {
    SynthOptions o = SitePile(22, 3700, 20);
    o.seed = 7;
    o.pile.defects = {{20, 2, 0.55}};
    const PileAnalysis a = AnalyzePile(FieldRecord(o));
    ASSERT_EQ(a.defects.size(), 1u);
    EXPECT_EQ(a.defects[0].kind, DefectKind::kNecking);
    EXPECT_NEAR(a.defects[0].depthM, 20.0, 0.3);
}

TEST(ImpedanceProfile, StartsAtOneAndShowsTheNeckingDownToTheToe) {
    SynthOptions o = Pile(12, 3900, ToeCondition::kFree, 0.0);
    o.pile.defects = {{4.5, 1.5, 0.6}};
    const PileRecord rec = FieldRecord(o);
    const PileImpedance z = ImpedanceProfile(rec);
    // Elements of one sampling interval of two-way time: 12 m over 2L/c.
    const double toeUs = 2e6 * 12 / 3900;
    EXPECT_NEAR(z.dzM, 12.0 / toeUs * rec.sampleIntervalUs, 1e-3);
    ASSERT_NEAR(z.values.size(), toeUs / rec.sampleIntervalUs + 1, 2.0);  // the toe within a sample
    auto at = [&](double depth) { return z.values[static_cast<size_t>(depth / z.dzM)]; };
    EXPECT_EQ(z.values.front(), 1.0);
    EXPECT_NEAR(at(3.0), 1.0, 0.02);
    EXPECT_NEAR(at(5.25), 0.6, 0.03);
    EXPECT_NEAR(at(9.0), 1.0, 0.05);
}

TEST(PileAnalysis, DepthsFollowTheLengthFixedRule) {
    PileRecord rec;
    rec.pileLength = 12.0f;
    rec.waveSpeed = 4000.0f;
    PileToe toe;
    toe.timeUs = 6000.0;
    EXPECT_DOUBLE_EQ(MetresPerMicrosecond(rec, toe), 0.002);        // length / toe time
    EXPECT_DOUBLE_EQ(MetresPerMicrosecond(rec, PileToe{}), 0.002);  // speed / 2
    rec.pileLength = std::numeric_limits<float>::infinity();
    rec.waveSpeed = std::nanf("");
    EXPECT_EQ(MetresPerMicrosecond(rec, toe), 0.0);
}

}  // namespace
}  // namespace kx
