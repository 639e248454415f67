/*
 * Turns typed words into SQL conditions with bound values. The words are joined by AND, while a
 * word and its synonyms are joined by OR inside brackets. Each LIKE term binds exactly one value,
 * so the number of values serves as the count of terms that the limit is held against.
 */
#include "data/catalogue/search_words.h"

#include <QStringList>

#include "data/catalogue/catalogue.h"
#include "data/mod_db.h"
#include "schema/catalogue.h"
#include "tessellib/text.h"

namespace korvel {
namespace {

/// The database nests each further term a level deeper, and refuses a statement a thousand levels deep.
constexpr std::size_t kMostTerms = 250;

}  // namespace

SqlCondition SqlWordsClause(const TModDB& db, const QString& field, const QString& words) {
    const QStringList typed = Trim(words).split(' ', Qt::SkipEmptyParts);
    // Tested before the loop as well, so that an overlong text is refused without a synonym lookup
    // for each word.
    if (static_cast<std::size_t>(typed.size()) > kMostTerms)
        throw SearchTooLongError();
    SqlCondition all;
    for (const QString& word : typed) {
        const SqlCondition one = SynonymsClause(db, field, word);
        all.sql += (all.sql.isEmpty() ? " " : " AND ") + one.sql;
        all.params.insert(all.params.end(), one.params.begin(), one.params.end());
        if (all.params.size() > kMostTerms)
            throw SearchTooLongError();
    }
    return all;
}

SqlCondition SynonymsClause(const TModDB& db, const QString& field, const QString& word) {
    using namespace cat::Synonyms;
    const QString contains = field + " LIKE ?";
    SqlCondition any{contains, {QString('%' + word + '%')}};
    const Row* entry = db.Tables().Find(kTable, Word, word);
    if (!entry)
        return any;
    for (const Row* synonym : db.Tables().FindAll(kTable, {Group}, {entry->Get(Group)})) {
        any.sql += " OR " + contains;
        any.params.emplace_back(QString('%' + synonym->Trimmed(Word) + '%'));
    }
    // Without the brackets the OR terms would escape the AND that ties this word to the others.
    any.sql = '(' + any.sql + ") ";
    return any;
}

}  // namespace korvel
