// Lets a test make the Nth write to any file or database fail as on a full disk.
#pragma once

namespace korvel {

/// In force for its life; one at a time.
class WriteFaults {
public:
    enum class Kind { Once, FromThenOn };

    /// Writes are counted from 1.
    explicit WriteFaults(int failingWrite, Kind kind = Kind::Once);
    ~WriteFaults();
    WriteFaults(const WriteFaults&) = delete;
    WriteFaults& operator=(const WriteFaults&) = delete;

    /// Whether the failing write was reached.
    bool Struck() const { return writes_ >= failingWrite_; }

    /// Asked before each write; true means that it must fail.
    static bool Strikes();

private:
    int failingWrite_;
    Kind kind_;
    int writes_ = 0;
};

}  // namespace korvel
