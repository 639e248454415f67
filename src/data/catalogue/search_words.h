// What the search boxes of the editors look for: every word typed, or a synonym of it.
#pragma once

#include <QString>
#include <vector>

#include "platform/db/value.h"
#include "platform/system/error.h"

namespace korvel {

class TModDB;

/// A part of a WHERE clause, and the values of its "?" marks.
struct SqlCondition {
    QString sql = {};
    std::vector<Value> params = {};
};

/// More words and synonyms than a statement can hold.
class SearchTooLongError : public Error {
public:
    SearchTooLongError() : Error(kSearchTooLong) {}
    static constexpr char kSearchTooLong[] = "The search is too long. Please search for fewer words.";
};

/// `field` is an expression of the program's own; the words are only ever bound. Without words it is empty.
/// Throws `SearchTooLongError`.
SqlCondition SqlWordsClause(const TModDB& db, const QString& field, const QString& words);
SqlCondition SynonymsClause(const TModDB& db, const QString& field, const QString& word);

}  // namespace korvel
