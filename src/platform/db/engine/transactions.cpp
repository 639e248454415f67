#include "platform/db/engine/transactions.h"

#include <sqlite3.h>

#include <algorithm>

#include "platform/db/engine/sqlite_file.h"

namespace korvel {

void Transactions::Begin() {
    if (IsOpen()) {
        if (sqlite3_get_autocommit(file_.Handle()))
            file_.CheckWrite();
        file_.Run("SAVEPOINT nested");
    } else {
        // The lock is taken at once: SQLite does not wait for a reader that turns writer halfway.
        file_.Run(readOnly_ ? "BEGIN" : "BEGIN IMMEDIATE");
        ++epoch_;
    }
    marks_.push_back(steps_.size());
    file_.expectsTransaction = true;
}

void Transactions::Commit() {
    const bool outermost = marks_.size() == 1;
    const bool hasWritten = sqlite3_txn_state(file_.Handle(), nullptr) == SQLITE_TXN_WRITE;
    if ((outermost && hasWritten) || sqlite3_get_autocommit(file_.Handle()))
        file_.CheckWrite();
    file_.Run(outermost ? "COMMIT" : "RELEASE nested");
    Leave();
    if (outermost)
        steps_.clear();
}

void Transactions::Rollback() noexcept {
    // Should this fail too, the journal undoes the changes when the file is next read.
    const char* command = marks_.size() == 1 ? "ROLLBACK" : "ROLLBACK TO nested; RELEASE nested";
    sqlite3_exec(file_.Handle(), command, nullptr, nullptr, nullptr);
    const std::size_t mark = marks_.back();
    Leave();
    ++rollbacks_;
    UndoFrom(mark);
}

void Transactions::Leave() {
    marks_.pop_back();
    file_.expectsTransaction = IsOpen();
}

void Transactions::Remember(std::weak_ptr<Restorable> owner, std::function<void()> undo) {
    if (IsOpen())
        steps_.push_back({std::move(owner), std::move(undo)});
}

void Transactions::UndoFrom(std::size_t mark) {
    std::vector<std::shared_ptr<Restorable>> owners;
    for (; steps_.size() > mark; steps_.pop_back()) {
        if (const auto owner = steps_.back().owner.lock()) {
            steps_.back().undo();
            if (std::ranges::find(owners, owner) == owners.end())
                owners.push_back(owner);
        }
    }
    for (const auto& owner : owners) {
        try {
            owner->OnRestored();
        } catch (const std::exception&) {
            // The failure that caused the rollback is on its way to the user; this one must not replace it.
        }
    }
}

}  // namespace korvel
