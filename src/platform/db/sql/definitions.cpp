#include "platform/db/sql/definitions.h"

#include "platform/db/errors.h"

namespace korvel::sql {
namespace {

struct TypeName {
    const char* name;
    ValueType type;
};

/// The first name of each type is the one written to the file.
constexpr TypeName kTypeNames[] = {
    {"INTEGER", ValueType::Integer}, {"COUNTER", ValueType::Integer},   {"INT", ValueType::Integer},
    {"LONG", ValueType::Integer},    {"SINGLE", ValueType::Single},     {"DOUBLE", ValueType::Double},
    {"REAL", ValueType::Double},     {"CURRENCY", ValueType::Currency}, {"DATETIME", ValueType::Date},
    {"YESNO", ValueType::Boolean},   {"BIT", ValueType::Boolean},       {"TEXT", ValueType::Text},
    {"MEMO", ValueType::Text},       {"VARCHAR", ValueType::Text},      {"BLOB", ValueType::Binary},
    {"BINARY", ValueType::Binary},
};

/// Null for a name that is not one of ours.
ValueType TypeNamed(QStringView name) {
    for (const TypeName& known : kTypeNames) {
        if (name.compare(QLatin1String(known.name), Qt::CaseInsensitive) == 0)
            return known.type;
    }
    return ValueType::Null;
}

QString NameOfType(ValueType type) {
    for (const TypeName& known : kTypeNames) {
        if (known.type == type)
            return known.name;
    }
    return {};
}

QString NativeConstant(const Value& value) {
    if (value.IfText())
        return NativeText(*value.IfText());
    if (value.IfBytes())
        return "x'" + value.IfBytes()->toHex() + '\'';
    return QString::number(value.ToDouble(), 'g', 17);
}

Value ParseConstant(Tokens& tokens) {
    if (tokens.Accept("Null"))
        return {};
    if (tokens.Peek().IsAnyOf({"True", "False"}))
        return tokens.Take().Is("True");
    if (tokens.Peek().kind == TokenKind::Text)
        return tokens.Take().text;
    const double sign = tokens.Accept("-") ? -1 : 1;
    if (tokens.Peek().kind != TokenKind::Number)
        tokens.Fail();
    return sign * tokens.Take().text.toDouble();
}

QString NativeToken(const Token& token) {
    if (token.kind == TokenKind::Name)
        return NativeName(token.text);
    return token.kind == TokenKind::Text ? NativeText(token.text) : token.text;
}

/// What both dialects write alike, such as a constraint: one token, or a whole group in parentheses.
QString CopyTerm(Tokens& tokens) {
    QString native;
    int depth = 0;
    do {
        if (tokens.Peek().Is(";") || tokens.Peek().kind == TokenKind::Date)
            tokens.Fail();
        const Token& token = tokens.Take();
        depth += token.Is("(") - token.Is(")");
        native += ' ' + NativeToken(token);
    } while (depth > 0);
    return native;
}

bool AtEndOfItem(const Tokens& tokens) {
    return tokens.AtEnd() || tokens.Peek().IsAnyOf({",", ")", ";"});
}

QString CopyItem(Tokens& tokens) {
    QString native;
    while (!AtEndOfItem(tokens))
        native += CopyTerm(tokens);
    return native;
}

QString ParseColumn(Tokens& tokens) {
    ColumnInfo column{.name = tokens.TakeName()};
    column.type = TypeNamed(tokens.Peek().text);
    if (column.type == ValueType::Null)
        tokens.Fail();
    column.isKey = tokens.Take().Is("COUNTER");
    if (tokens.Accept("(")) {
        column.size = ParseConstant(tokens).ToInt();
        tokens.Expect(")");
    }
    QString constraints;
    while (!AtEndOfItem(tokens)) {
        if (tokens.Accept("DEFAULT"))
            column.defaultValue = ParseConstant(tokens);
        else if (column.isKey && tokens.Accept("PRIMARY"))
            tokens.Expect("KEY");
        else
            constraints += CopyTerm(tokens);
    }
    return NativeColumn(column) + constraints;
}

QString ParseCreateTable(Tokens& tokens) {
    QString native = "CREATE TABLE";
    if (tokens.Accept("IF")) {
        tokens.Expect("NOT");
        tokens.Expect("EXISTS");
        native += " IF NOT EXISTS";
    }
    native += ' ' + NativeName(tokens.TakeName());
    tokens.Expect("(");
    QStringList items;
    do {
        const bool isConstraint = tokens.Peek().IsAnyOf({"PRIMARY", "UNIQUE", "CONSTRAINT", "FOREIGN", "CHECK"});
        items << (isConstraint ? CopyItem(tokens) : ParseColumn(tokens));
    } while (tokens.Accept(","));
    tokens.Expect(")");
    return native + " (" + items.join(", ") + ')';
}

QString ParseAlterTable(Tokens& tokens) {
    tokens.Expect("TABLE");
    const QString native = "ALTER TABLE " + NativeName(tokens.TakeName());
    if (!tokens.Peek().IsAnyOf({"ADD", "DROP"}))
        return native + CopyItem(tokens);
    const bool adding = tokens.Take().Is("ADD");
    tokens.Accept("COLUMN");
    return native + (adding ? " ADD COLUMN " + ParseColumn(tokens) : " DROP COLUMN " + NativeName(tokens.TakeName()));
}

}  // namespace

QString NativeColumn(const ColumnInfo& column) {
    QString native = NativeName(column.name) + ' ' + NameOfType(column.type);
    if (column.isKey)
        return native + " PRIMARY KEY AUTOINCREMENT";
    if (column.type == ValueType::Text)
        native += (column.size > 0 ? QString("(%1)").arg(column.size) : QString()) + " COLLATE NOCASE";
    if (column.type == ValueType::Boolean)
        native += " NOT NULL ON CONFLICT REPLACE";
    if (const Value initial = column.Fit(column.defaultValue); !initial.IsNull())
        native += " DEFAULT " + NativeConstant(initial);
    return native;
}

ColumnInfo DeclaredColumn(const QString& name, const QString& type, const QString& defaultValue) {
    ColumnInfo column{.name = name, .type = TypeNamed(type.section('(', 0, 0).trimmed())};
    if (column.type == ValueType::Text)
        column.size = type.section('(', 1).section(')', 0, 0).toInt();
    column.defaultValue = DeclaredDefault(column, defaultValue);
    return column;
}

Value DeclaredDefault(const ColumnInfo& column, const QString& written) {
    if (written.isEmpty())
        return {};
    try {
        Tokens tokens(written);
        const Value constant = ParseConstant(tokens);
        return tokens.AtEnd() ? column.Fit(constant) : Value();
    } catch (const DatabaseError&) {
        return {};
    }
}

QString ParseDefinition(Tokens& tokens) {
    if (tokens.Accept("ALTER"))
        return ParseAlterTable(tokens);
    if (tokens.Accept("DROP"))
        return "DROP" + CopyItem(tokens);
    tokens.Expect("CREATE");
    if (tokens.Accept("TABLE"))
        return ParseCreateTable(tokens);
    if (!tokens.Peek().IsAnyOf({"UNIQUE", "INDEX"}))
        tokens.Fail();
    return "CREATE" + CopyItem(tokens);
}

}  // namespace korvel::sql
