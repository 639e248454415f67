// Translates the expressions of a Jet statement into SQLite's.
#pragma once

#include <functional>

#include "platform/db/sql/tokens.h"

namespace korvel::sql {

struct Expression {
    /// A `Test` gives SQLite's 1 for true, which is turned into -1 wherever it is used as a value.
    enum class Kind { Column, Number, Test, Other };

    QString native;
    Kind kind = Kind::Other;

    QString AsValue() const;
};

class Expressions {
public:
    /// `subquery` translates the SELECT that the tokens stand at.
    Expressions(Tokens& tokens, std::function<QString()> subquery);

    Expression Parse();
    QString ParseValue() { return Parse().AsValue(); }
    QString ParseTest() { return Parse().native; }
    /// Values separated by commas.
    QStringList ParseValues();

    /// Set once a function such as COUNT has been met.
    bool sawAggregate = false;

private:
    Expression Conjunction();
    Expression Negation();
    Expression Comparison();
    Expression Predicate(const QString& subject);
    Expression Concatenation();
    Expression Sum();
    Expression Product();
    Expression Signed();
    Expression Primary();
    Expression Literal();
    Expression Parenthesised();
    Expression Case();
    Expression Call();

    Tokens& tokens_;
    std::function<QString()> subquery_;
    int parameters_ = 0;
};

}  // namespace korvel::sql
