// A site of raw test files as the instrument leaves them, for the benchmarks of the import and
// the batch commands: piles of 8-27 m in the field model (soil, damping, a real hammer, noise),
// one raw file (.kxd) each, named 1.kxd ... N.kxd. The model takes a good part of a second per
// pile, so 50 distinct piles are made and shared round-robin, each file with its own number.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "record/raw_file_writer.h"
#include "synth/synth_record.h"
#include "workspace/load_steps.h"

namespace kx::bench {

// `field` false: the ideal model, many times faster to make (the files are read the same way).
inline void WriteRawSite(const std::string& dir, int files, bool field = true) {
    constexpr int kDistinct = 50;
    std::vector<synth::SynthResult> made;
    for (int k = 1; k <= files; ++k) {
        const int model = field ? (k - 1) % kDistinct : k - 1;
        if (model >= static_cast<int>(made.size())) {
            synth::SynthOptions o;
            o.pile.lengthM = 8.0 + (model + 1) % 20;
            o.field.enabled = field;
            o.seed = static_cast<uint32_t>(model + 1);
            o.site = "bench site";
            made.push_back(synth::MakeSynthRecord(o));
            if (!made.back().status) {
                std::abort();
            }
        }
        synth::SynthResult& r = made[static_cast<size_t>(model)];
        r.record.pileNumber = std::to_string(k) + "#";  // ASCII: the same in GBK
        if (!WriteRawFile(dir + "/" + std::to_string(k) + ".kxd", r.record, r.stamp)) {
            std::abort();
        }
        if (!field) {
            made.back() = {};  // the ideal model's records are not shared: keep none
        }
    }
}

// Twelve field-model piles of 8-30 m (soil, damping, a real hammer, noise; the third and the
// eighth with a necking, whose analysis takes longest), as the project loader leaves them.
inline std::vector<PileRecord> FieldPiles() {
    std::vector<PileRecord> piles;
    for (int k = 0; k < 12; ++k) {
        synth::SynthOptions o;
        o.pile.lengthM = 8.0 + 2 * k;
        o.field.enabled = true;
        o.seed = static_cast<uint32_t>(k + 1);
        o.site = "bench site";
        if (k % 5 == 2) {
            o.pile.defects.push_back({0.4 * o.pile.lengthM, 0.8, 0.6, 0.3});
        }
        const synth::SynthResult made = synth::MakeSynthRecord(o);
        std::vector<uint8_t> bytes;
        PileRecord rec;
        if (!made.status || !RawFileBytes(made.record, made.stamp, bytes) ||
            !rec.ReadTestBytes(nullptr, bytes, true)) {
            std::abort();
        }
        ApplyLoadSteps(rec);
        piles.push_back(rec);
    }
    return piles;
}

}  // namespace kx::bench
