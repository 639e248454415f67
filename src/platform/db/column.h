// Handles that name a column. The typed ones are generated from the schemas into "schema/*.h".
#pragma once

#include <QString>
#include <cstdint>

#include "platform/db/value.h"

namespace korvel {

/// A column's name, reduced to a hash that ignores case, so that finding it in a row is an array index.
/// A handle fits every row that has a column of its name, whichever table or query the row came from.
class ColumnName {
public:
    constexpr ColumnName(const char* name) : literal_(name) {
        for (; *name; ++name)
            Mix(static_cast<unsigned char>(*name));
    }
    /// For names made at run time, such as "Branch3".
    ColumnName(const QString& name);

    constexpr std::uint64_t Hash() const { return hash_; }
    QString Name() const;
    constexpr bool operator==(const ColumnName& other) const { return hash_ == other.hash_; }

private:
    constexpr void Mix(unsigned letter) {
        hash_ = (hash_ ^ (letter >= 'A' && letter <= 'Z' ? letter + 32 : letter)) * 1099511628211ULL;
    }

    const char* literal_ = nullptr;
    std::uint64_t hash_ = 14695981039346656037ULL;
};

/// `T` is what reading gives: int, float, double (also for currency), bool, QString, DateTime or QByteArray.
template <class T>
struct Column : ColumnName {
    using ColumnName::ColumnName;
};

}  // namespace korvel
