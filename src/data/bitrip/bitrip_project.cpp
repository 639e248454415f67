/*
 * Copies one project from the service into two tables in memory. `BitRipLoadProject` first fills
 * rows that are not inserted yet, and `Store` then puts them in place of the old content, so a
 * refusal or an `Error` while reading leaves the tables as they were. The project's row is also
 * the running total: `TakeStart` and `TakeScan` keep the start, the farthest place and the latest
 * scan in it. The order of the label list matters, since the first label with a place fixes the
 * start of all distances.
 */
#include "data/bitrip/bitrip_project.h"

#include <QJsonArray>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "data/bitrip/bitrip_client.h"
#include "platform/system/clock.h"
#include "platform/system/progress.h"
#include "platform/system/services.h"
#include "tessellib/dates.h"
#include "tessellib/numbers.h"

namespace korvel {
namespace {

// clang-format off
Connection& WithTables(Connection& memory) {
    using enum ValueType;
    memory.CreateTable("Projects", {
        {"pid", Text}, {"Project Name", Text}, {"CompanyName", Text}, {"Created", Date}, {"Bundles", Integer},
        {"LastScanCheck", Date}, {"InitialLatitude", Text}, {"InitialLongitude", Text}, {"LastScanned", Date},
        {"LastScannedName", Text}, {"LastScannedLocation", Text}, {"FarthestScannedDistance", Integer},
        {"FarthestScannedLocation", Text}, {"Latitude", Text}, {"Longitude", Text}, {"MembersID", Text},
        {"Members", Text}, {"InZazAdizi", Boolean}, {"JobID", Text}, {"Warehouse", Text}, {"CustomerName", Text}});
    memory.CreateTable("Labels", {
        {"lid", Text}, {"pid", Text}, {"Name", Text}, {"Created", Date}, {"Tags", Text}, {"Latitude", Text},
        {"Longitude", Text}, {"ScannedLocation", Text, 50}, {"ScannedDistance", Integer}, {"Scanned", Date},
        {"ScannedLoggerName", Text, 36}});
    return memory;
}
// clang-format on

/// A place may come with its degree mark, or blanks, round its number. Unlike a size, it keeps its sign: south of
/// the equator and west of Greenwich are the other side of the globe, whether written with a minus or with S or W.
/// No place has a thousand degrees, so a comma in one without a point is its decimal comma.
double Radians(const QString& degrees) {
    QString text = degrees.trimmed().toUpper();
    if (!text.contains(u'.'))
        text.replace(u',', u'.');
    // The sign is put on at the end: 33,5 S has become 33.5 S by now, ends with S and gives -33.5
    // degrees, about -0.585 radians. The test also knows the typographic minus, U+2212.
    const double number = StrToFloatLoose(text);
    const bool south = text.startsWith(u'-') || text.startsWith(QChar(0x2212)) ||
                       std::ranges::any_of(QStringView(u"SW"),
                                           [&](QChar side) { return text.startsWith(side) || text.endsWith(side); });
    return (south ? -number : number) * std::numbers::pi / 180;
}

void TakeCreated(Row& row, const QJsonObject& object) {
    // Without the check a missing date would read as 0 and become the start of 1970.
    if (const QString created = JsonText(object["Created"]); !created.isEmpty())
        row.Set("Created", BitRipUnixToLocal(created.toLongLong()));
}

Position PositionOf(const QJsonObject& label) {
    return {JsonText(label["latitude"]), JsonText(label["longitude"])};
}

QString Lines(const QStringList& lines) {
    return lines.isEmpty() ? QString() : lines.join("\r\n") + "\r\n";
}

QStringList TextsOf(const QJsonValue& array) {
    QStringList texts;
    for (const QJsonValue entry : array.toArray())
        texts << JsonText(entry);
    return texts;
}

/// The first label that has a place was scanned at the shop, and distances are measured from there.
void TakeStart(Row& project, const QJsonObject& label) {
    if (!project.IsNull("InitialLatitude"))
        return;
    // Until a start is found, the date of each label overwrites the project's, so the project ends
    // up with that of the label which set the start, if it has one.
    TakeCreated(project, label);
    if (const Position place = PositionOf(label); !place.latitude.isEmpty()) {
        project.Set("InitialLatitude", place.latitude);
        project.Set("InitialLongitude", place.longitude);
    }
}

// Needs `TakeStart` to have run, since the distance is measured from the project's start; the
// label that set the start gets 0. The cast drops the fraction, so 12.9 km counts as 12.
void TakeScan(Row& project, Row& row, const QJsonObject& label, const BitRipScan& scan) {
    const Position place = PositionOf(label);
    const int distance = static_cast<int>(
        BitRipDistanceKm({project.Trimmed("InitialLatitude"), project.Trimmed("InitialLongitude")}, place));
    row.Set("Latitude", place.latitude);
    row.Set("Longitude", place.longitude);
    row.Set("ScannedLocation", JsonText(label["location"]));
    row.Set("ScannedDistance", distance);
    if (scan.time > 0) {
        row.Set("Scanned", BitRipUnixToLocal(scan.time));
        row.Set("ScannedLoggerName", scan.loggerName);
    }

    // The farthest distance begins at 0 and only a greater one replaces it, so of equal distances
    // the first stays, and places within a kilometre of the start do not set these columns.
    if (distance > project.Get("FarthestScannedDistance").ToInt()) {
        project.Set("FarthestScannedDistance", distance);
        project.Set("FarthestScannedLocation", row.Get("ScannedLocation"));
        project.Set("Latitude", place.latitude);
        project.Set("Longitude", place.longitude);
    }
    const bool isLatest = CompareValues(row.Get("Scanned"), project.Get("LastScanned")) > 0;
    if (isLatest) {
        project.Set("LastScanned", row.Get("Scanned"));
        project.Set("LastScannedName", row.Get("ScannedLoggerName"));
    }
    // A label with a place but no dated log can still give the location while the project has
    // none; a later scan then overwrites it.
    if (isLatest || project.Trimmed("LastScannedLocation").isEmpty())
        project.Set("LastScannedLocation", row.Get("ScannedLocation"));
}

Row LoadLabel(Progress& notice, BitRipClient& client, const QString& id, Row& project, Row row) {
    // A refused label becomes an empty object: its row is still stored, with its lid and pid but a
    // blank name, and it counts in Bundles.
    const QJsonObject label = client.BitRipGetLabel(id).value_or(QJsonObject());
    notice.SetStatus("  Label: " + JsonText(label["name"]), 3);
    TakeStart(project, label);
    row.Set("lid", id);
    row.Set("pid", project.Get("pid"));
    row.Set("Name", JsonText(label["name"]));
    TakeCreated(row, label);
    row.Set("Tags", Lines(TextsOf(label["tags"])));
    if (!PositionOf(label).latitude.isEmpty())
        TakeScan(project, row, label, client.BitRipGetScans(id));
    return row;
}

void LoadMembers(BitRipClient& client, const QStringList& members, Row& project) {
    QStringList addresses;
    // The loop works on a copy because `remove` changes it in place: /users/17 asks for user 17,
    // while MembersID keeps the full text. A refused address stays as a blank line, so line n of
    // Members belongs to line n of MembersID.
    for (QString member : members)
        addresses << client.BitRipGetUserEmail(member.remove("/users/"));
    project.Set("MembersID", Lines(members));
    project.Set("Members", Lines(addresses));
}

void Store(BitRipTables& tables, Row& project, Rows& labels) {
    Transaction transaction(tables.memory);
    tables.memory.Execute("DELETE FROM Projects");
    tables.memory.Execute("DELETE FROM Labels");
    tables.memory.Insert("Projects", project);
    tables.memory.InsertAll("Labels", labels);
    transaction.Commit();
    tables.projects.Requery();
    tables.labels.Requery();
}

}  // namespace

// The members are built in the order of their declaration: `memory`, then `projects`, whose
// argument creates both tables, then `labels`. With `labels` declared before `projects`, Labels
// would be queried before it exists.
BitRipTables::BitRipTables()
    : projects(WithTables(memory), "SELECT * FROM Projects"), labels(memory, "SELECT * FROM Labels") {}

// Takes both places as points on a sphere of radius 1, measures the straight chord between them
// and turns it into an arc. From 0, 0 to 0, 90 the chord is 1.414, the arcsine of its half is
// 0.785, and the distance is about 10010 km. The `min` keeps a rounding error from pushing the
// argument above 1, where `asin` gives no number.
double BitRipDistanceKm(const Position& from, const Position& to) {
    constexpr double kEarthDiameter = 12745.6;
    const double first = Radians(from.latitude);
    const double second = Radians(to.latitude);
    const double turn = Radians(to.longitude) - Radians(from.longitude);
    const double chord = std::hypot(std::cos(turn) * std::cos(second) - std::cos(first),
                                    std::sin(turn) * std::cos(second), std::sin(second) - std::sin(first));
    return kEarthDiameter * std::asin(std::min(1.0, chord / 2));
}

DateTime BitRipUnixToLocal(qint64 seconds) {
    return DateTimeOf(QDateTime::fromSecsSinceEpoch(seconds));
}

bool BitRipLoadProject(const Services& services, BitRipClient& client, const QString& projectId, BitRipTables& tables) {
    Progress& notice = services.progress;
    notice.SetStatus("Adding Project", 2);
    const auto source = client.BitRipGetProject(projectId);
    // No list is asked for after a refused project, so the one test of `ids` covers both refusals.
    const auto ids = source ? client.BitRipLabelsInProject(projectId) : std::nullopt;
    if (!ids)
        return false;

    const QString name = JsonText(source->value("name"));
    notice.SetStatus("Project: " + name, 3);
    Row project = tables.memory.NewRow("Projects");
    project.Set("pid", JsonText(source->value("id")));
    project.Set("Project Name", name);
    TakeCreated(project, *source);
    project.Set("Bundles", static_cast<int>(ids->size()));
    project.Set("LastScanCheck", DateTimeOf(services.clock.Now()));
    project.Set("FarthestScannedDistance", 0);

    notice.SetStatus("Adding Labels for Project: " + name, 2);
    Rows labels;
    for (const QString& id : *ids)
        labels.push_back(LoadLabel(notice, client, id, project, tables.memory.NewRow("Labels")));
    notice.SetStatus("Labels completed", 2);
    notice.SetStatus("Adding Members", 3);
    LoadMembers(client, TextsOf(source->value("members")), project);
    Store(tables, project, labels);
    notice.SetStatus({}, 2);
    notice.SetStatus({}, 3);
    return true;
}

}  // namespace korvel
