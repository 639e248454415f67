#include "platform/db/sql/dialect.h"

#include "platform/db/sql/definitions.h"
#include "platform/db/sql/select.h"

namespace korvel::sql {
namespace {

/// Translates UPDATE, INSERT and DELETE.
class Changes {
public:
    Changes(Tokens& tokens, const TableLookup& tables) : tokens_(tokens), tables_(tables), selects_(tokens) {}

    QString Parse() {
        if (tokens_.Accept("UPDATE"))
            return Update();
        if (tokens_.Accept("INSERT"))
            return Insert();
        tokens_.Expect("DELETE");
        tokens_.Accept("*");
        tokens_.Expect("FROM");
        const QString target = Target(tokens_.TakeName());
        return "DELETE FROM " + target + Where();
    }

private:
    QString Update() {
        const QString table = tokens_.TakeName();
        const QString target = Target(table);
        tokens_.Expect("SET");
        const LayoutPtr layout = tables_(table);
        QStringList assignments;
        do {
            QString column = tokens_.TakeName();
            if (tokens_.Accept("."))
                column = tokens_.TakeName();
            tokens_.Expect("=");
            assignments << NativeName(column) + " = " + Fitted(selects_.expressions.ParseValue(), *layout, column);
        } while (tokens_.Accept(","));
        return "UPDATE " + target + " SET " + assignments.join(", ") + Where();
    }

    QString Insert() {
        tokens_.Expect("INTO");
        const QString table = tokens_.TakeName();
        const LayoutPtr layout = tables_(table);
        if (tokens_.Accept("DEFAULT")) {
            tokens_.Expect("VALUES");
            return "INSERT INTO " + NativeName(table) + " DEFAULT VALUES";
        }
        const QStringList columns = InsertedColumns(*layout);
        QStringList names;
        for (const QString& column : columns)
            names << NativeName(column);
        const QString native = "INSERT INTO " + NativeName(table) + " (" + names.join(", ") + ") ";
        if (!tokens_.Accept("VALUES"))
            return native + selects_.ParseSubquery();
        QStringList rows;
        do
            rows << InsertedRow(*layout, columns);
        while (tokens_.Accept(","));
        return native + "VALUES " + rows.join(", ");
    }

    QStringList InsertedColumns(const Layout& layout) {
        QStringList columns;
        if (!tokens_.Accept("(")) {
            for (const ColumnInfo& column : layout.Columns())
                columns << column.name;
            return columns;
        }
        do
            columns << tokens_.TakeName();
        while (tokens_.Accept(","));
        tokens_.Expect(")");
        return columns;
    }

    QString InsertedRow(const Layout& layout, const QStringList& columns) {
        tokens_.Expect("(");
        QStringList values = selects_.expressions.ParseValues();
        tokens_.Expect(")");
        for (int i = 0; i < values.size() && i < columns.size(); ++i)
            values[i] = Fitted(values[i], layout, columns[i]);
        return '(' + values.join(", ") + ')';
    }

    QString Target(const QString& table) {
        const QString alias = selects_.ParseAlias();
        return alias.isEmpty() ? NativeName(table) : NativeName(table) + " AS " + NativeName(alias);
    }

    QString Where() { return tokens_.Accept("WHERE") ? " WHERE " + selects_.expressions.ParseTest() : QString(); }

    /// SQLite stores whatever it is given, so the value is converted as `Row::Set` would convert it.
    static QString Fitted(const QString& value, const Layout& layout, const QString& name) {
        const int index = layout.Find(name);
        if (index < 0)
            return value;
        const ColumnInfo& column = layout.Columns()[index];
        return QString("jet_fit(%1, %2, %3, %4)")
            .arg(value, NativeText(column.name), QString::number(static_cast<int>(column.type)),
                 QString::number(column.size));
    }

    Tokens& tokens_;
    const TableLookup& tables_;
    Selects selects_;
};

}  // namespace

Translation TranslateNext(Tokens& tokens, const TableLookup& tables, const QString& editTable) {
    Translation translation;
    if (tokens.Peek().Is("SELECT")) {
        const auto query = Selects(tokens).ParseQuery(editTable);
        translation = {query.native, query.recordTable};
    } else if (tokens.Peek().IsAnyOf({"CREATE", "ALTER", "DROP"})) {
        translation = {.native = ParseDefinition(tokens), .changesSchema = true};
    } else {
        translation = {Changes(tokens, tables).Parse()};
    }
    if (!tokens.AtEnd())
        tokens.Expect(";");
    return translation;
}

Translation Translate(const QString& statement, const TableLookup& tables, const QString& editTable) {
    Tokens tokens(statement);
    Translation translation = TranslateNext(tokens, tables, editTable);
    if (!tokens.AtEnd())
        tokens.Fail();
    return translation;
}

}  // namespace korvel::sql
