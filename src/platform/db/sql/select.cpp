/*
 * Turns a SELECT into SQLite text in one pass over the shared token stream, so the parse calls
 * must follow the order of the clauses. Parse drives the work: ParseCore reads from SELECT to
 * HAVING into a Core, later UNION parts are appended as finished text, and ORDER BY and the row
 * limit come last. Besides text, a Core collects its sources, groups and flags, from which Parse
 * works out the tie-breaking order and whether a record number can be added. Expressions call back
 * into ParseSubquery, so nested SELECTs run through the same code and the same tokens.
 */
#include "platform/db/sql/select.h"

#include "platform/system/scoped.h"

namespace korvel::sql {

Selects::Selects(Tokens& tokens) : expressions(tokens, [this] { return ParseSubquery(); }), tokens_(tokens) {}

Selects::Result Selects::ParseQuery(const QString& editTable) {
    return Parse(editTable);
}

// Passes no edit table at all, so a subquery never gains a record column that the statement around
// it did not ask for. An empty name would mean something else: the only table of the statement.
QString Selects::ParseSubquery() {
    return Parse(std::nullopt).native;
}

QString Selects::Core::Native() const {
    return (distinct ? "SELECT DISTINCT " : "SELECT ") + columns.join(", ") + clauses;
}

/// Rows that the statement's own order leaves tied come in key order, whichever index SQLite happens to use.
QStringList Selects::Core::TieBreakers() const {
    // Groups and record numbers never mix, since GivesRecords is false once there are groups.
    QStringList terms = groups;
    if (GivesRecords()) {
        for (const Source& source : sources) {
            // A subquery has put its rows in order itself.
            if (source.table.isEmpty())
                return {};
            // One term for each joined table, because a row of the first table can appear several
            // times in a join.
            terms << source.Record();
        }
    } else if (distinct && !hasStar) {
        // Ordering by position covers expressions without repeating them: two distinct columns
        // give ORDER BY 1, 2. With a star the list is shorter than the real row, so positions
        // would not cover it.
        for (int column = 1; column <= columns.size(); ++column)
            terms << QString::number(column);
    }
    return terms;
}

Selects::Result Selects::Parse(const std::optional<QString>& editTable) {
    const Tokens::Nesting nesting(tokens_);
    Core core = ParseCore();
    QString unions;
    // ORDER BY and LIMIT are read only after the last part, so they apply to the whole union.
    while (tokens_.Accept("UNION")) {
        unions += tokens_.Accept("ALL") ? " UNION ALL " : " UNION ";
        unions += ParseCore().Native();
    }
    QStringList order = ParseOrder();
    // The terms name tables and columns of the first SELECT alone, which SQLite would not accept
    // as the order of a union.
    if (unions.isEmpty())
        order += core.TieBreakers();

    Result result;
    // Not under DISTINCT, which would compare the added column too.
    if (editTable && unions.isEmpty() && core.GivesRecords() && !core.distinct) {
        for (const Source& source : core.sources) {
            // An empty name picks a table only when there is no join. A given name is matched
            // against the table and not its alias, and the first match wins when a table is joined
            // to itself.
            const bool chosen = editTable->isEmpty() ? core.sources.size() == 1
                                                     : editTable->compare(source.table, Qt::CaseInsensitive) == 0;
            if (chosen && !source.table.isEmpty() && result.recordTable.isEmpty()) {
                // Must happen before core.Native() builds the text. Being last, the column leaves
                // the positions of the others as they were.
                core.columns << source.Record();
                result.recordTable = source.table;
            }
        }
    }
    result.native = core.Native() + unions;
    if (!order.isEmpty())
        result.native += " ORDER BY " + order.join(", ");
    // SQLite has no TOP, so TOP 5 at the head of the statement becomes LIMIT 5 at its end.
    result.native += core.top.isEmpty() ? ParseLimit() : " LIMIT " + core.top;
    return result;
}

Selects::Core Selects::ParseCore() {
    Core core;
    // Starts with a cleared flag, so that an aggregate in the SELECT around this one does not
    // count as its own.
    const Scoped ownAggregates(expressions.sawAggregate, false);
    tokens_.Expect("SELECT");
    core.distinct = tokens_.Accept("DISTINCT");
    // TOP is a keyword only before a number, so SELECT Top, Name still reads a column called Top.
    if (tokens_.Peek(1).kind == TokenKind::Number && tokens_.Accept("TOP"))
        core.top = tokens_.Take().text;
    do
        core.columns << ParseColumn(core);
    while (tokens_.Accept(","));
    // Read before the later clauses are parsed, so the flag speaks for the column list only.
    core.aggregate = expressions.sawAggregate;

    if (tokens_.Accept("FROM"))
        core.clauses += " FROM " + ParseSources(core);
    if (tokens_.Accept("WHERE"))
        core.clauses += " WHERE " + expressions.ParseTest();
    if (tokens_.Accept("GROUP")) {
        tokens_.Expect("BY");
        core.groups = expressions.ParseValues();
        core.clauses += " GROUP BY " + core.groups.join(", ");
    }
    if (tokens_.Accept("HAVING"))
        core.clauses += " HAVING " + expressions.ParseTest();
    return core;
}

QString Selects::ParseColumn(Core& core) {
    QString table;
    // Two tokens of lookahead tell t.* from t.Name, which is left for the expression parser.
    if (tokens_.Peek(1).Is(".") && tokens_.Peek(2).Is("*")) {
        table = NativeName(tokens_.TakeName()) + '.';
        tokens_.Take();
    }
    if (tokens_.Accept("*")) {
        core.hasStar = true;
        return table + '*';
    }
    const Expression expression = expressions.Parse();
    QString alias = ParseAlias();
    // Computed columns without a name are numbered by position from 1000. The column is not in the
    // list yet, so in SELECT a, b + 1 the second one becomes Expr1001.
    if (alias.isEmpty() && expression.kind != Expression::Kind::Column)
        alias = "Expr" + QString::number(1000 + core.columns.size());
    return alias.isEmpty() ? expression.native : expression.AsValue() + " AS " + NativeName(alias);
}

QString Selects::ParseAlias() {
    if (tokens_.Accept("AS"))
        return tokens_.TakeName();
    const Token& next = tokens_.Peek();
    // Without AS, a following keyword must not be taken for an alias: in SELECT a FROM t, FROM
    // would become the name of a. A bracketed [From] is not a keyword and still serves as one.
    const bool beginsClause = next.IsAnyOf({"FROM", "WHERE", "GROUP", "HAVING", "ORDER", "LIMIT", "UNION", "INNER",
                                            "LEFT", "RIGHT", "CROSS", "JOIN", "ON", "SET"});
    return next.CanBeName() && !beginsClause ? tokens_.TakeName() : QString();
}

QString Selects::ParseSources(Core& core) {
    const Tokens::Nesting nesting(tokens_);
    QString native = ParseSource(core);
    // An empty join word ends the list. Each ON belongs to the source just read.
    for (QString join = ParseJoinWord(); !join.isEmpty(); join = ParseJoinWord()) {
        native += join + ParseSource(core);
        if (tokens_.Accept("ON"))
            native += " ON " + expressions.ParseTest();
    }
    return native;
}

// Gives the text that goes between two sources, or an empty text when no further source follows.
// LEFT OUTER JOIN comes back as one piece with blanks around it.
QString Selects::ParseJoinWord() {
    if (tokens_.Accept(","))
        return ", ";
    QString words = " ";
    while (tokens_.Peek().IsAnyOf({"INNER", "LEFT", "RIGHT", "CROSS", "OUTER"}))
        words += tokens_.Take().text + ' ';
    if (words == " " && !tokens_.Peek().Is("JOIN"))
        return {};
    // Once a word such as LEFT has been taken, JOIN has to follow; otherwise this throws.
    tokens_.Expect("JOIN");
    return words + "JOIN ";
}

QString Selects::ParseSource(Core& core) {
    Source source;
    QString native;
    if (tokens_.Accept("(")) {
        // A parenthesis holds either a subquery or a group of joins. The group adds its tables to
        // the same Core, so they count for ordering and editing, and it takes no alias.
        const bool isSubquery = tokens_.Peek().Is("SELECT");
        native = '(' + (isSubquery ? ParseSubquery() : ParseSources(core)) + ')';
        tokens_.Expect(")");
        if (!isSubquery)
            return native;
    } else {
        source.table = tokens_.TakeName();
        native = NativeName(source.table);
    }
    const QString alias = ParseAlias();
    // Without an alias the table goes by its own name, so Record() can always qualify the record
    // number of a table.
    source.alias = alias.isEmpty() ? source.table : alias;
    core.sources.push_back(source);
    return alias.isEmpty() ? native : native + " AS " + NativeName(alias);
}

QStringList Selects::ParseOrder() {
    QStringList terms;
    if (!tokens_.Accept("ORDER"))
        return terms;
    tokens_.Expect("BY");
    do {
        terms << expressions.ParseValue();
        if (tokens_.Peek().IsAnyOf({"ASC", "DESC"}))
            terms.last() += ' ' + tokens_.Take().text;
    } while (tokens_.Accept(","));
    return terms;
}

QString Selects::ParseLimit() {
    if (!tokens_.Accept("LIMIT"))
        return {};
    const QString limit = " LIMIT " + expressions.ParseValue();
    return tokens_.Accept("OFFSET") ? limit + " OFFSET " + expressions.ParseValue() : limit;
}

}  // namespace korvel::sql
