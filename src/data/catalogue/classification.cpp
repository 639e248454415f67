/*
 * Answers whether a category, group, kind, type, finish or list number exists or clashes, and
 * proposes the next free code. The public methods name a table, a column and a code range, and the
 * helpers in the unnamed namespace do the lookups and the numbering. Groups and finishes are
 * numbered across their whole table, kinds and types only among the rows of one parent, yet all
 * four end in `NextCode`. Pipe codes follow a rule of their own, by first character.
 */
#include "data/catalogue/classification.h"

#include <algorithm>
#include <set>

#include "data/catalogue/catalogue.h"
#include "data/open/databases.h"
#include "platform/db/connection.h"
#include "schema/catalogue.h"
#include "tessellib/text.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

// One constant serves groups, finishes, kinds and types, since `NextCode` reads the code of
// whichever rows it is given.
constexpr Column<QString> kCode{"PN"};

// Both bounds are inclusive. The width only pads with zeros on the left, so code 7 of a kind
// becomes "007".
struct CodeRange {
    int width;
    int lowest;
    int highest;
};
// Zero is an ordinary code here and for finishes, so an empty table starts at "00" or "0".
constexpr CodeRange kGroupCodes{2, 0, 99};
constexpr CodeRange kFinishCodes{1, 0, 9};
// A kind or type whose code is zero is still waiting for one.
constexpr CodeRange kKindCodes{3, 1, 999};
constexpr CodeRange kTypeCodes{1, 1, 9};

QString CodeText(int code, const CodeRange& range) {
    return PadLeft(QString::number(code), range.width, "0");
}

// Gives a whole table the shape that `FindAll` returns for part of one, so that `NextCode` takes
// both. The addresses point into the catalogue's rows and must not outlive them.
std::vector<const Row*> Addresses(const Rows& rows) {
    std::vector<const Row*> addresses;
    for (const Row& row : rows)
        addresses.push_back(&row);
    return addresses;
}

// Tries one above the highest code first and fills gaps only once the top of the range is in use.
// Kinds 001 and 005 give "006"; kinds 001, 003 and 999 give "002".
QString NextCode(std::span<const Row* const> siblings, const CodeRange& range) {
    std::set<int> used;
    // The set sorts the numbers and drops duplicates, so the highest is its last element.
    for (const Row* sibling : siblings)
        used.insert(TextToIntParsed(sibling->Trimmed(kCode)));
    if (used.empty())
        return CodeText(range.lowest, range);
    if (*used.rbegin() < range.highest)
        return CodeText(std::max(*used.rbegin() + 1, range.lowest), range);
    for (int code = range.lowest; code <= range.highest; ++code)
        if (!used.contains(code))
            return CodeText(code, range);
    // Every code of the range is in use, so the answer is zero, padded to the width.
    return CodeText(0, range);
}

QString ProposedOrNextCode(const QString& proposed, std::span<const Row* const> siblings, const CodeRange& range) {
    const QString code = Trim(proposed);
    // Zero is compared as padded text, "000" for a kind and "0" for a type. Any other proposal is
    // returned trimmed, without a check that it is free.
    return code.isEmpty() || code == CodeText(0, range) ? NextCode(siblings, range) : code;
}

/// A level of the classification whose rows are named, and numbered, within a parent.
struct Level {
    const char* table;
    ColumnName name;
    ColumnName parent;
};
constexpr Level kKinds{cat::Kinds::kTable, cat::Kinds::Kind, cat::Kinds::GroupName};
constexpr Level kTypes{cat::Types::kTable, cat::Types::Type, cat::Types::Kind};

// A Null name never exists. A Null parent drops the parent from the search, so a match under any
// parent counts.
bool ExistsWithin(const Catalogue& tables, const Level& level, const Value& name, const Value& parent) {
    if (name.IsNull())
        return false;
    return parent.IsNull() ? tables.Find(level.table, level.name, name)
                           : tables.Find(level.table, {level.name, level.parent}, {name, parent});
}

bool CodeTakenWithin(const Catalogue& tables, const Level& level, const QString& parent, const Value& code) {
    // One match is the checked row itself, so only a second one makes the code taken. Without a
    // parent or a code there is nothing to compare, and the answer is false.
    return !code.IsNull() && !Trim(parent).isEmpty() &&
           tables.FindAll(level.table, {level.parent, kCode}, {Trim(parent), VarToStrTrim(code)}).size() > 1;
}

bool CodeTaken(const Catalogue& tables, const char* table, const QString& code) {
    return !Trim(code).isEmpty() && tables.FindAll(table, {kCode}, {code}).size() > 1;
}

// Blank text is never looked up, so a row with an empty column does not make it exist.
bool Exists(const Catalogue& tables, const char* table, ColumnName column, const QString& text) {
    const QString key = Trim(text);
    return !key.isEmpty() && tables.Find(table, column, key);
}

}  // namespace

Classification TModDB::Classes() const {
    return Classification(*this);
}

bool Classification::CategoryExists(const QString& catNo) const {
    return Exists(tables_, cat::Categories::kTable, cat::Categories::CatNo, catNo);
}

bool Classification::GroupExists(const QString& group) const {
    return Exists(tables_, cat::GroupTypes::kTable, cat::GroupTypes::GroupName, group);
}

bool Classification::FinishExists(const QString& finish) const {
    return Exists(tables_, cat::Finishes::kTable, cat::Finishes::Finish, finish);
}

bool Classification::KindOfGroupExists(const Value& kind, const Value& group) const {
    return ExistsWithin(tables_, kKinds, kind, group);
}

bool Classification::TypeOfKindExists(const Value& type, const Value& kind) const {
    return ExistsWithin(tables_, kTypes, type, kind);
}

bool Classification::MatlListNoExists(const QString& listNo) const {
    return Exists(tables_, cat::Matl::kTable, cat::Matl::ListNo, listNo);
}

bool Classification::GroupCodeTaken(const QString& code) const {
    return CodeTaken(tables_, cat::GroupTypes::kTable, code);
}

bool Classification::FinishCodeTaken(const QString& code) const {
    return CodeTaken(tables_, cat::Finishes::kTable, code);
}

bool Classification::KindCodeTaken(const QString& group, const Value& code) const {
    return CodeTakenWithin(tables_, kKinds, group, code);
}

bool Classification::TypeCodeTaken(const QString& kind, const Value& code) const {
    return CodeTakenWithin(tables_, kTypes, kind, code);
}

bool Classification::MatlListNoConflict(const Value& abbr, const QString& listNo) const {
    const auto items = tables_.FindAll(cat::Matl::kTable, {cat::Matl::ListNo}, {listNo});
    // One item of the same family may keep its number. Two items with the number conflict even if
    // both are of that family, while a Null abbreviation or an unused number does not.
    return !abbr.IsNull() && !items.empty() && (items.size() > 1 || items.front()->Get(cat::Matl::Abbr) != abbr);
}

bool Classification::AbbrListNoConflict(const Value& abbr, const QString& listNo) const {
    if (abbr.IsNull() || Trim(listNo).isEmpty())
        return false;
    // Several rows with the same abbreviation may share a list number; one row of another
    // abbreviation is enough for a conflict.
    return std::ranges::any_of(tables_.FindAll(cat::Abbr::kTable, {cat::Abbr::ListNo}, {listNo}),
                               [&](const Row* family) { return family->Get(cat::Abbr::Abbr) != abbr; });
}

QString Classification::NextGroupPN() const {
    return NextCode(Addresses(tables_.Table(cat::GroupTypes::kTable)), kGroupCodes);
}

QString Classification::NextFinishPN() const {
    return NextCode(Addresses(tables_.Table(cat::Finishes::kTable)), kFinishCodes);
}

QString Classification::NextKindPN(const QString& group, const QString& proposed) const {
    return ProposedOrNextCode(proposed, tables_.FindAll(kKinds.table, {kKinds.parent}, {group}), kKindCodes);
}

QString Classification::NextTypePN(const QString& kind, const QString& proposed) const {
    return ProposedOrNextCode(proposed, tables_.FindAll(kTypes.table, {kTypes.parent}, {kind}), kTypeCodes);
}

QString Classification::NextPipeCode() const {
    // From the stored table, so that two pipes added one after another, here or by another user, differ.
    int next = '0';
    // Only first characters count: stored codes "3" and "B2" give "C". Blank codes are skipped,
    // and with no code at all the answer stays "0".
    for (const Row& pipe : db_.Files().matl->Query("SELECT PipeCode FROM Pipe"))
        if (const QString code = pipe.Trimmed(cat::Pipe::PipeCode); !code.isEmpty())
            next = std::max(next, FirstChar(code) + 1);
    return QString(QChar(next));
}

}  // namespace korvel
