/*
 * Folds each sample into running totals without storing the samples.
 */
#include "kit/QxMinMaxAvg.h"

#include <fmt/core.h>

#include <algorithm>

void QxMinMaxAvg::Add(float f) {
    last = f;
    // With a ResetCount of 100, the 102nd sample starts the new round.
    if (count == 0 || (ResetCount > 0 && count > ResetCount)) {
        min = max = sum = f;
        count = 1;
    } else {
        min = std::min(min, f);
        max = std::max(max, f);
        sum += f;
        ++count;
    }
}

std::string QxMinMaxAvg::ToString() const {
    return fmt::format("[MinMaxAvg: Min={:.1f}, Max={:.1f}, Avg={:.1f}, Last={:.1f}]", min, max, Avg(), last);
}
