#include "platform/db/sql/expressions.h"

#include "platform/db/value_text.h"

namespace korvel::sql {
namespace {

using Kind = Expression::Kind;

/// Only a column brings its collation to a comparison, so whatever else may be a text is given it here.
Expression MaybeText(const QString& native) {
    return {native + " COLLATE NOCASE"};
}

struct Function {
    const char* name;
    const char* native;  ///< "%1" stands for the arguments.
    Kind kind;
};

// A cast makes SQLite compare the result as a number even with a text.
constexpr Function kFunctions[] = {
    {"LEN", "CAST(length(%1) AS INTEGER)", Kind::Number},
    {"VAL", "CAST(jet_val(%1) AS REAL)", Kind::Number},
    {"INSTR", "jet_instr(%1)", Kind::Number},
    {"COUNT", "count(%1)", Kind::Number},
    {"ISNULL", "((%1) IS NULL)", Kind::Test},
    {"STR", "jet_str(%1)", Kind::Other},
    {"MID", "substr(%1)", Kind::Other},
    {"LEFT", "jet_left(%1)", Kind::Other},
    {"RIGHT", "jet_right(%1)", Kind::Other},
    {"UCASE", "jet_ucase(%1)", Kind::Other},
    {"LCASE", "jet_lcase(%1)", Kind::Other},
};

}  // namespace

QString Expression::AsValue() const {
    return kind == Kind::Test ? "(-(" + native + "))" : native;
}

Expressions::Expressions(Tokens& tokens, std::function<QString()> subquery)
    : tokens_(tokens), subquery_(std::move(subquery)) {}

QStringList Expressions::ParseValues() {
    QStringList values;
    do
        values << ParseValue();
    while (tokens_.Accept(","));
    return values;
}

Expression Expressions::Parse() {
    const Tokens::Nesting nesting(tokens_);
    Expression left = Conjunction();
    while (tokens_.Accept("OR"))
        left = {left.native + " OR " + Conjunction().native, Kind::Test};
    return left;
}

Expression Expressions::Conjunction() {
    Expression left = Negation();
    while (tokens_.Accept("AND"))
        left = {left.native + " AND " + Negation().native, Kind::Test};
    return left;
}

Expression Expressions::Negation() {
    if (!tokens_.Accept("NOT"))
        return Comparison();
    const Tokens::Nesting nesting(tokens_);
    return {"NOT " + Negation().native, Kind::Test};
}

Expression Expressions::Comparison() {
    Expression left = Concatenation();
    for (;;) {
        if (tokens_.Peek().IsAnyOf({"=", "<>", "!=", "<", "<=", ">", ">="})) {
            const QString relation = tokens_.Take().text;
            left = {left.AsValue() + ' ' + relation + ' ' + Concatenation().AsValue(), Kind::Test};
        } else if (tokens_.Accept("IS")) {
            const QString relation = tokens_.Accept("NOT") ? " IS NOT " : " IS ";
            left = {left.AsValue() + relation + Concatenation().AsValue(), Kind::Test};
        } else if (tokens_.Accept("NOT")) {
            left = {"NOT " + Predicate(left.AsValue()).native, Kind::Test};
        } else if (tokens_.Peek().IsAnyOf({"LIKE", "IN", "BETWEEN"})) {
            left = Predicate(left.AsValue());
        } else {
            return left;
        }
    }
}

Expression Expressions::Predicate(const QString& subject) {
    if (tokens_.Accept("LIKE")) {
        QStringList arguments{subject, Concatenation().AsValue()};
        if (tokens_.Accept("ESCAPE"))
            arguments << Concatenation().AsValue();
        return {"jet_like(" + arguments.join(", ") + ')', Kind::Test};
    }
    if (tokens_.Accept("BETWEEN")) {
        const QString lowest = Concatenation().AsValue();
        tokens_.Expect("AND");
        return {subject + " BETWEEN " + lowest + " AND " + Concatenation().AsValue(), Kind::Test};
    }
    tokens_.Expect("IN");
    tokens_.Expect("(");
    QString members;
    if (!tokens_.Peek().Is(")"))
        members = tokens_.Peek().Is("SELECT") ? subquery_() : ParseValues().join(", ");
    tokens_.Expect(")");
    return {subject + " IN (" + members + ')', Kind::Test};
}

Expression Expressions::Concatenation() {
    Expression left = Sum();
    for (;;) {
        if (tokens_.Accept("&"))
            left = MaybeText("jet_join(" + left.AsValue() + ", " + Sum().AsValue() + ')');
        else if (tokens_.Accept("||"))
            left = MaybeText("((" + left.AsValue() + ") || (" + Sum().AsValue() + "))");
        else
            return left;
    }
}

Expression Expressions::Sum() {
    Expression left = Product();
    while (tokens_.Peek().IsAnyOf({"+", "-"})) {
        const QString sign = tokens_.Take().text;
        const Expression right = Product();
        if (sign == "-" || left.kind == Kind::Number || right.kind == Kind::Number)
            left = {left.AsValue() + ' ' + sign + ' ' + right.AsValue(), Kind::Number};
        else
            left = MaybeText("jet_add(" + left.AsValue() + ", " + right.AsValue() + ')');
    }
    return left;
}

Expression Expressions::Product() {
    Expression left = Signed();
    while (tokens_.Peek().IsAnyOf({"*", "/", "MOD", "%"})) {
        const Token& sign = tokens_.Take();
        const char* native = sign.Is("*") ? " * " : sign.Is("/") ? " * 1.0 / " : " % ";
        left = {left.AsValue() + native + Signed().AsValue(), Kind::Number};
    }
    return left;
}

Expression Expressions::Signed() {
    if (!tokens_.Peek().IsAnyOf({"-", "+"}))
        return Primary();
    const Tokens::Nesting nesting(tokens_);
    const QString sign = tokens_.Take().text;
    return {sign + ' ' + Signed().AsValue(), Kind::Number};
}

Expression Expressions::Primary() {
    const Token& token = tokens_.Peek();
    if (token.Is("("))
        return Parenthesised();
    if (!token.CanBeName() || token.IsAnyOf({"True", "False", "Null"}))
        return Literal();
    if (token.IsAnyOf({"SELECT", "FROM", "WHERE", "AND", "OR", "NOT"}))
        tokens_.Fail();
    if (tokens_.Accept("CASE"))
        return Case();
    if (tokens_.Accept("EXISTS"))
        return {"EXISTS " + Parenthesised().native, Kind::Test};
    if (token.kind == TokenKind::Word && tokens_.Peek(1).Is("("))
        return Call();

    // Any other word is a column, also Desc, Group and Top.
    QString column = NativeName(tokens_.TakeName());
    if (tokens_.Accept("."))
        column += '.' + NativeName(tokens_.TakeName());
    return {column, Kind::Column};
}

Expression Expressions::Literal() {
    if (tokens_.Accept("?"))
        return {'?' + QString::number(++parameters_)};
    if (tokens_.Accept("Null"))
        return {"NULL"};
    if (tokens_.Peek().IsAnyOf({"True", "False"}))
        return {tokens_.Take().Is("True") ? "(-1)" : "(0)", Kind::Number};
    switch (tokens_.Peek().kind) {
        case TokenKind::Number: return {tokens_.Take().text, Kind::Number};
        case TokenKind::Text: return MaybeText(NativeText(tokens_.Take().text));
        case TokenKind::Date:
            if (const auto date = ParseDateTimeText(tokens_.Peek().text)) {
                tokens_.Take();
                return {'(' + QString::number(date->days, 'g', 17) + ')', Kind::Number};
            }
            [[fallthrough]];
        default: tokens_.Fail();
    }
}

Expression Expressions::Parenthesised() {
    tokens_.Expect("(");
    const Expression inner = tokens_.Peek().Is("SELECT") ? Expression{subquery_()} : Parse();
    tokens_.Expect(")");
    return {'(' + inner.native + ')', inner.kind};
}

Expression Expressions::Case() {
    const bool hasSubject = !tokens_.Peek().Is("WHEN");
    QString native = hasSubject ? "CASE " + ParseValue() : "CASE";
    while (tokens_.Accept("WHEN")) {
        native += " WHEN " + (hasSubject ? ParseValue() : ParseTest());
        tokens_.Expect("THEN");
        native += " THEN " + ParseValue();
    }
    if (tokens_.Accept("ELSE"))
        native += " ELSE " + ParseValue();
    tokens_.Expect("END");
    return MaybeText(native + " END");
}

Expression Expressions::Call() {
    const Token& name = tokens_.Take();
    tokens_.Expect("(");
    const QString distinct = tokens_.Accept("DISTINCT") ? "DISTINCT " : "";
    QStringList values;
    if (tokens_.Accept("*"))
        values << "*";
    else if (!tokens_.Peek().Is(")"))
        values = ParseValues();
    tokens_.Expect(")");

    sawAggregate |= values.size() == 1 && name.IsAnyOf({"COUNT", "SUM", "AVG", "MIN", "MAX"});
    const QString arguments = distinct + values.join(", ");
    for (const Function& function : kFunctions) {
        if (name.Is(function.name)) {
            const QString native = QString(function.native).arg(arguments);
            return function.kind == Kind::Other ? MaybeText(native) : Expression{native, function.kind};
        }
    }
    return MaybeText(NativeName(name.text) + '(' + arguments + ')');
}

}  // namespace korvel::sql
