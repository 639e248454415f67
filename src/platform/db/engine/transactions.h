// A connection's nested transactions, and what to put back in memory when one is undone.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace korvel {

class SqliteFile;

/// Something in memory that mirrors the file.
class Restorable {
public:
    virtual ~Restorable() = default;
    /// Called once, after all its steps have been undone.
    virtual void OnRestored() = 0;
};

class Transactions {
public:
    Transactions(SqliteFile& file, bool readOnly) : file_(file), readOnly_(readOnly) {}

    bool IsOpen() const { return !marks_.empty(); }
    void Begin();
    void Commit();
    void Rollback() noexcept;

    /// `undo` runs if the open transaction is rolled back while `owner` lives. Outside one, nothing is kept.
    void Remember(std::weak_ptr<Restorable> owner, std::function<void()> undo);

    /// Changes whenever the outermost transaction begins.
    int Epoch() const { return epoch_; }
    int RollbackCount() const { return rollbacks_; }

private:
    struct Step {
        std::weak_ptr<Restorable> owner;
        std::function<void()> undo;
    };
    void Leave();
    void UndoFrom(std::size_t mark);

    SqliteFile& file_;
    bool readOnly_;
    std::vector<Step> steps_;
    std::vector<std::size_t> marks_;  ///< For each open transaction, the number of steps before it.
    int epoch_ = 0;
    int rollbacks_ = 0;
};

}  // namespace korvel
