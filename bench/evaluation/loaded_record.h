// A test file's bytes read and conditioned as the project loader leaves them, for the
// evaluation's piles, the model runs of a whole-trace fit and a file shown by name alike.
#pragma once

#include <cstdint>
#include <vector>

#include "record/pile_record.h"
#include "workspace/load_steps.h"

namespace kx::eval {

// `raw` for an instrument's test file, false for an analysis file; false where the bytes are
// no test file.
inline bool LoadTestBytes(const std::vector<uint8_t>& bytes, bool raw, PileRecord& rec) {
    if (bytes.empty() || !rec.ReadTestBytes(nullptr, bytes, raw)) {
        return false;
    }
    ApplyLoadSteps(rec);
    return true;
}

}  // namespace kx::eval
