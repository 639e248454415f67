#include <QHash>

#include "platform/db/key_columns.h"
#include "platform/db/row.h"

namespace korvel {
namespace {

/// A large catalogue's index does not fit in the processor's caches. Keeping each key's hash beside it lets a
/// search pass over the other keys of its bucket without fetching their bytes.
struct HashedKey {
    explicit HashedKey(QByteArray packed) : bytes(std::move(packed)), hash(qHash(bytes)) {}

    bool operator==(const HashedKey& other) const { return hash == other.hash && bytes == other.bytes; }

    QByteArray bytes;
    std::size_t hash;
};

std::size_t qHash(const HashedKey& key, std::size_t seed) {
    return key.hash ^ seed;
}

}  // namespace

struct RowIndex::Buckets {
    KeyColumns columns;
    QHash<HashedKey, std::vector<const Row*>> lists = {};
};

RowIndex::RowIndex() = default;
RowIndex::RowIndex(RowIndex&&) noexcept = default;
RowIndex& RowIndex::operator=(RowIndex&&) noexcept = default;
RowIndex::~RowIndex() = default;

RowIndex::RowIndex(const Rows& rows, std::vector<ColumnName> columns) {
    if (rows.empty())
        return;
    buckets_ = std::make_unique<Buckets>(Buckets{KeyColumns(*rows.front().Columns(), columns)});
    for (const Row& row : rows)
        buckets_->lists[HashedKey(buckets_->columns.KeyOf(row))].push_back(&row);
}

const Row* RowIndex::First(std::initializer_list<Value> key) const {
    const auto matches = All(key);
    return matches.empty() ? nullptr : matches.front();
}

std::span<const Row* const> RowIndex::All(std::initializer_list<Value> key) const {
    if (!buckets_)
        return {};
    // Searches come by the hundred thousand, so each thread packs its keys into the same room, which the
    // lookup only borrows.
    thread_local QByteArray packed;
    buckets_->columns.Sought(key, packed);
    const auto list = buckets_->lists.constFind(HashedKey(QByteArray::fromRawData(packed.constData(), packed.size())));
    return list == buckets_->lists.cend() ? std::span<const Row* const>() : *list;
}

}  // namespace korvel
