#include "data/open/databases.h"

namespace korvel {

KeptTable::KeptTable(Connection& file, QString sql, ColumnName key) : file_(&file), sql_(std::move(sql)), key_(key) {
    All();
}

const Rows& KeptTable::All() const {
    if (file_ && changeCount_ != file_->ChangeCount()) {
        rows_ = file_->Query(sql_);
        index_ = RowIndex(rows_, {key_});
        // What is read in the middle of a change may yet be undone.
        changeCount_ = file_->InTransaction() ? std::nullopt : std::optional(file_->ChangeCount());
    }
    return rows_;
}

const Row* KeptTable::Find(const Value& key) const {
    return All().empty() ? nullptr : index_.First({key});
}

}  // namespace korvel
