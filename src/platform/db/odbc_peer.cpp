/*
 * Talks to a database server through Qt's ODBC driver. Opening builds the connection string and
 * either connects or throws. Queries and commands then pass through `Run`, which prepares, binds
 * and executes, and `Value` is translated to `QVariant` on the way out and back on the way in.
 * Failures reported by Qt as return values are turned into exceptions.
 */
#include <QDateTime>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimeZone>
#include <QUuid>
#include <cmath>

#include "platform/db/errors.h"
#include "platform/db/peer_database.h"

namespace korvel {
namespace {

constexpr double kSecondsPerDay = 86400;

// Times are those of the clock on the wall, so they are counted without summer time.
QDateTime DayZero() {
    return {QDate(1899, 12, 30), QTime(0, 0), QTimeZone::utc()};
}

QVariant ToVariant(const Value& value) {
    switch (value.Type()) {
        case ValueType::Null: return {};
        case ValueType::Integer: return static_cast<qlonglong>(value.ToInt64());
        case ValueType::Boolean: return value.ToBool();
        // The number counts days from day zero, with the time as the fraction: 1.5 becomes 129600
        // seconds, noon on 31 December 1899. Rounding keeps a fraction that falls just short from
        // losing a second.
        case ValueType::Date: return DayZero().addSecs(std::llround(value.ToDate().days * kSecondsPerDay));
        case ValueType::Text: return value.ToText().isEmpty() ? QString("") : value.ToText();
        case ValueType::Binary: return value.ToBytes();
        default: return value.ToDouble();
    }
}

ValueType TypeOf(const QSqlField& field) {
    switch (field.metaType().id()) {
        case QMetaType::Bool: return ValueType::Boolean;
        case QMetaType::Double: return ValueType::Double;
        case QMetaType::QDate:
        case QMetaType::QDateTime: return ValueType::Date;
        case QMetaType::QByteArray: return ValueType::Binary;
        // A time without a date becomes text, which `FromVariant` makes with `toString`.
        case QMetaType::QTime:
        case QMetaType::QString: return ValueType::Text;
        default: return ValueType::Integer;
    }
}

Value FromVariant(const QVariant& value, ValueType type) {
    if (value.isNull())
        return {};
    switch (type) {
        case ValueType::Boolean: return value.toBool();
        case ValueType::Integer: return value.toLongLong();
        case ValueType::Double: return value.toDouble();
        case ValueType::Binary: return value.toByteArray();
        case ValueType::Date: {
            const QDateTime moment = value.toDateTime();
            // Date and time are relabelled as UTC, not converted, so the clock reading stays the
            // same. 31 December 1899 at 06:00 is 108000 seconds, or 1.25 days.
            return DateTime{DayZero().secsTo({moment.date(), moment.time(), QTimeZone::utc()}) / kSecondsPerDay};
        }
        default: return value.toString();
    }
}

LayoutPtr LayoutOf(const QSqlRecord& record) {
    std::vector<ColumnInfo> columns;
    for (int index = 0; index < record.count(); ++index) {
        const QSqlField field = record.field(index);
        const ValueType type = TypeOf(field);
        // Qt gives a negative length when it does not know it; that becomes 0.
        columns.push_back({field.name(), type, type == ValueType::Text ? std::max(field.length(), 0) : 0});
    }
    return std::make_shared<Layout>(std::move(columns));
}

/// Qt keeps its connections by name, and drops one only after its last handle is gone.
struct Registration {
    // A name of its own for each connection, since Qt replaces a connection when another is added
    // under the same name.
    const QString name = QUuid::createUuid().toString();
    ~Registration() { QSqlDatabase::removeDatabase(name); }
};

class OdbcPeer final : public PeerDatabase {
public:
    explicit OdbcPeer(const ServerLogin& login) : database_(QSqlDatabase::addDatabase("QODBC", registration_.name)) {
        database_.setDatabaseName(OdbcConnectionString(login));
        database_.setConnectOptions("SQL_ATTR_LOGIN_TIMEOUT=15");
        if (!database_.open())
            throw NetworkError(login.server + ": " + database_.lastError().text());
    }

    Rows Query(const QString& sql, const Params& params) override {
        QSqlQuery query = Run(sql, params);
        // The columns come from the executed query itself, so the layout is there even if no row
        // follows.
        const LayoutPtr layout = LayoutOf(query.record());
        Rows rows;
        while (query.next()) {
            std::vector<Value> values;
            for (int index = 0; index < layout->Count(); ++index)
                values.push_back(FromVariant(query.value(index), layout->Columns()[index].type));
            rows.emplace_back(layout, std::move(values));
        }
        // `next` returns false at the end and on failure alike. Without this check a broken
        // transfer would pass for a shorter result.
        if (query.lastError().isValid())
            throw SqlError(query.lastError().text());
        return rows;
    }

    // Qt answers -1 when the number of rows cannot be determined.
    int Execute(const QString& sql, const Params& params) override { return Run(sql, params).numRowsAffected(); }

    Row NewRow(const QString& table) override {
        // The condition is never true, so the server describes the columns without sending rows.
        return Row(LayoutOf(Run("SELECT * FROM " + table + " WHERE 1=0", {}).record()));
    }

    void Transact(const std::function<void()>& work) override {
        if (!database_.transaction())
            throw SqlError(database_.lastError().text());
        try {
            work();
            // The commit stands inside the `try`, so a failed one is rolled back like a failure in
            // `work`. The result of the rollback is ignored, and the first error reaches the
            // caller.
            if (!database_.commit())
                throw SqlError(database_.lastError().text());
        } catch (...) {
            database_.rollback();
            throw;
        }
    }

private:
    QString Quoted(const QString& name) const override { return '"' + QString(name).replace('"', "\"\"") + '"'; }

    QSqlQuery Run(const QString& sql, const Params& params) {
        QSqlQuery query(database_);
        // Must be set before the query is executed. Rows can then only be read onwards, which
        // spares Qt from caching them.
        query.setForwardOnly(true);
        if (!query.prepare(sql))
            throw SqlError(query.lastError().text());
        for (const Value& value : params)
            query.addBindValue(ToVariant(value));
        if (!query.exec())
            throw SqlError(query.lastError().text());
        return query;
    }

    // Must stay before `database_`: the name is needed to create the handle, and members are
    // destroyed in reverse order, so the handle is gone when the connection is removed. This also
    // holds if the constructor throws.
    Registration registration_;
    QSqlDatabase database_;
};

QString Setting(const QString& keyword, QString value) {
    static const QRegularExpression kPlain(R"(\A[\w.\\-]*\z)");
    // Braces keep a semicolon from ending the setting, and a closing brace inside is doubled:
    // `a;b}c` becomes `{a;b}}c}`.
    if (!kPlain.match(value).hasMatch())
        value = '{' + value.replace('}', "}}") + '}';
    return keyword + '=' + value + ';';
}

}  // namespace

QString OdbcConnectionString(const ServerLogin& login) {
    const QString host = login.server.section(',', 0, 0).trimmed();
    QString port = login.server.section(',', 1).trimmed();
    // "db,1500" gives port 1500 and "db" gives 1433. A named instance such as "db\one" gets no
    // PORT setting unless one was written after a comma.
    if (port.isEmpty() && !host.contains('\\'))
        port = "1433";
    return "DRIVER={FreeTDS};" + Setting("SERVER", host) + (port.isEmpty() ? "" : Setting("PORT", port)) +
           Setting("DATABASE", login.database) + Setting("UID", login.user) + Setting("PWD", login.password) +
           "APP=MyApp;ClientCharset=UTF-8";
}

std::unique_ptr<PeerDatabase> PeerDatabase::OpenServer(const ServerLogin& login) {
    return std::make_unique<OdbcPeer>(login);
}

}  // namespace korvel
