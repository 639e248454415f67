// Which pieces carry a thread-depth or groove-depth check: the first of a run, and then every so many, counted by
// quantity.
#pragma once

#include <array>

namespace korvel {

class Row;

struct DepthCheck {
    bool inspect = false;  ///< This piece gets the mark.
    bool due = false;      ///< Its quantity ran past more than one interval.
};

class DepthChecks {
public:
    /// An interval of 0 or less counts nothing.
    DepthChecks(int threadEvery, int grooveEvery, bool showsMarks)
        : threadEvery_(threadEvery), grooveEvery_(grooveEvery), showsMarks_(showsMarks) {
        threadCounts_.fill(threadEvery);
        threadFirst_.fill(true);
        ResetGrooves();
    }

    /// A threaded branch line; sizes to 1.1", 1-1/4", 1-1/2" and larger are counted apart.
    DepthCheck CountThread(const Row& line);
    /// A piece with a grooved end, "G" or "X".
    DepthCheck CountGroove(const Row& piece);
    /// Each section counts its grooves afresh.
    void ResetGrooves() {
        grooveCount_ = grooveEvery_;
        grooveFirst_ = true;
    }

private:
    DepthCheck Count(int& count, bool& first, int every, int qty) const;

    int threadEvery_;
    int grooveEvery_;
    bool showsMarks_;
    std::array<int, 4> threadCounts_{};
    std::array<bool, 4> threadFirst_{};
    int grooveCount_ = 0;
    bool grooveFirst_ = true;
};

}  // namespace korvel
