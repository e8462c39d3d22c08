#pragma once

#include <cstdint>
#include <string>

/// Running statistics of samples.
class QxMinMaxAvg {
public:
    /// The statistics start over once they hold more samples than this; never, when it is 0 or less.
    int ResetCount = 100;

    QxMinMaxAvg() = default;
    explicit QxMinMaxAvg(int resetCount) : ResetCount(resetCount) {}

    float Min() const { return min; }
    float Max() const { return max; }
    float Last() const { return last; }
    float Sum() const { return sum; }
    float Count() const { return static_cast<float>(count); }
    float Avg() const { return count > 0 ? sum / Count() : 0; }

    void Add(float f);

    /// Starts over with the next sample; until then only the count and the average change.
    void Reset() { count = 0; }

    std::string ToString() const;

private:
    float min = 0;
    float max = 0;
    float last = 0;
    float sum = 0;
    std::int64_t count = 0;
};
