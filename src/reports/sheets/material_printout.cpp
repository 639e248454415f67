/*
 * Turns the catalogue's tables into text lines, or the material alone into workbook rows, as the
 * user chose. For text, each table stores its title and heading in StartTable and sends its rows
 * through DataLine, where PageCheck puts form feeds and headings in front of them as needed.
 * Workbook rows skip the paging but share the column list, the price lookup and the group breaks.
 * The page counter, the price flag and the lines so far live in the Printout, so each call builds
 * a new one.
 */
#include "reports/sheets/material_printout.h"

#include "core/context.h"
#include "core/program_info.h"
#include "core/sizes.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "platform/db/connection.h"
#include "platform/system/clock.h"
#include "platform/system/error.h"
#include "tessellib/numbers.h"
#include "tessellib/text.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

constexpr char kSection[] = "MatlPrintSettings";

/// The abbreviations' descriptions are found for every material row, so they are read once.
struct Abbreviations {
    Rows rows;
    QHash<QString, QString> descriptions;
};

// The order decides which description wins when two rows share an abbreviation, as the first one
// read is kept. It also sets the order in which the abbreviation table prints.
Abbreviations ReadAbbreviations(Connection& matl, bool byAbbr) {
    Abbreviations abbreviations{matl.Query(QString("SELECT * FROM Abbr ORDER BY ") + (byAbbr ? "Abbr" : "SortOrder"))};
    for (const Row& row : abbreviations.rows) {
        const QString abbr = row.Get("Abbr").ToText().trimmed().toUpper();
        if (!abbreviations.descriptions.contains(abbr))
            abbreviations.descriptions.insert(abbr, row.Get("Desc").ToText());
    }
    return abbreviations;
}

// The result goes in front of ListNo in the ORDER BY, so it ends with a comma and a space. List
// order needs no key in front and yields an empty text, which leaves plain ORDER BY ListNo.
QString OrderKey(MaterialPrintChoices::Order order) {
    switch (order) {
        case MaterialPrintChoices::Order::Abbr: return "Abbr, ";
        case MaterialPrintChoices::Order::Merrow: return "PartNo, ";
        case MaterialPrintChoices::Order::Brennic: return "BrennicPartName, ";
        case MaterialPrintChoices::Order::ListNo: break;
    }
    return {};
}

/// Each category is a value of its own, so nothing typed in the box can change the query.
Rows ReadMaterial(Connection& matl, const MaterialPrintChoices& choices) {
    // The text 07,55 gives WHERE ((CatNo = ?) OR (CatNo = ?)), with the two params in the same
    // order as the marks. A blank text gives no conditions, and then the filter is left out and
    // every category is read.
    const QStringList categories = CategoryEntries(choices.categories);
    QStringList conditions;
    Params params;
    for (const QString& category : categories) {
        conditions << "(CatNo = ?)";
        params.push_back(category);
    }
    const QString filter = conditions.isEmpty() ? "" : "WHERE (" + conditions.join(" OR ") + ") ";
    // Line and Cells take the fields of kColumns out of these rows by name, so a column added
    // there must be selected here too.
    return matl.Query(
        "SELECT Abbr, Size1, Size2, Size3, Size4, CatNo, GroupName, Kind, Type, Finish, PartNo, "
        "BrennicPartName, ListNo FROM Matl " +
            filter + "ORDER BY " + OrderKey(choices.MaterialOrder()) + "ListNo",
        params);
}

QString Field(const Value& value, int width) {
    return FixedWidthField(value.ToText(), width) + ' ';
}

// Keeps references to the caller's choices, book and status, so it must not outlive them. Run
// Lines or SheetRows once on a fresh object, since the lines and the paging state are not reset.
class Printout {
public:
    Printout(const TModDB& db, const MaterialPrintChoices& choices, const std::optional<PricedBook>& book,
             const PrintStatus& status)
        : db_(db), choices_(choices), book_(book), status_(status), lines_(TextToIntParsed(choices.linesPerPage)) {}

    QStringList Lines() {
        // Everything that reads book_ is guarded by prices_, so the flag may be true only when
        // there is a book.
        prices_ = book_.has_value() && choices_.material && choices_.price;
        if (choices_.material)
            MaterialTable();
        // The tables that follow have no prices; with the flag still set, their title lines would
        // name the price book in place of the time of day.
        prices_ = false;
        if (choices_.abbreviations)
            AbbreviationTable();
        SmallTable(choices_.categoryTable, "Category Table:", "Cat Name", "SELECT * FROM Categories ORDER BY CatNo",
                   "Category: ", {{"CatNo", 2}, {"CatName", 100}});
        SmallTable(choices_.groupTable, "Group Table:", "Group                PN",
                   "SELECT * FROM GroupTypes ORDER BY SortOrder", "Group: ", {{"GroupName", 20}, {"PN", 2}});
        SmallTable(choices_.kindTable, "Kind Table:", "Kind                 Group                PN",
                   "SELECT * FROM Kinds ORDER BY SortOrder", "Kind: ", {{"Kind", 20}, {"GroupName", 20}, {"PN", 3}});
        SmallTable(choices_.typeTable, "Type Table:", "Type            Kind                 PN",
                   "SELECT * FROM Types ORDER BY SortOrder", "Type: ", {{"Type", 15}, {"Kind", 20}, {"PN", 1}});
        SmallTable(choices_.finishTable, "Finish Table:", "Finish          PN",
                   "SELECT * FROM Finishes ORDER BY SortOrder", "Finish: ", {{"Finish", 15}, {"PN", 1}});
        Status("Completed");
        return out_;
    }

    std::vector<QStringList> SheetRows() {
        // Must be set before Headings and Cells run, as both add the Cost column by it.
        // choices_.material is not asked here, unlike in Lines.
        prices_ = book_.has_value() && choices_.price;
        std::vector<QStringList> rows = {Headings()};
        const Rows material = ReadMaterial(matl_, choices_);
        const Abbreviations abbreviations = ReadAbbreviations(matl_, false);
        for (std::size_t at = 0; at < material.size(); ++at) {
            const Row& row = material[at];
            if (Skipped(row))
                continue;
            rows.push_back(Cells(row, abbreviations));
            Status("Material: " + rows.back().mid(0, 3).join(' '));
            if (GroupEndsAfter(material, at))
                rows.push_back({});
        }
        return rows;
    }

private:
    void Status(const QString& text) const {
        if (status_)
            status_(text);
    }

    // The pages.

    void StartTable(const QString& title, const QString& heading) {
        title_ = title;
        heading_ = heading;
        // One more than the page length marks the start of a table for PageCheck: 61 for 60 lines,
        // 1 for no pages. Nothing is printed yet; the heading comes with the first data line, so a
        // table without rows leaves no trace.
        counter_ = lines_ + 1;
    }

    QString TitleLine() const {
        const QDateTime now = db_.context.clock.Now();
        const QString& app = db_.context.program.appTitle;
        if (prices_)
            return app + "  Material tables  " + now.toString("M/d/yyyy") + "  Prices based on: " + book_->folder +
                   book_->fileName;
        return app + "  Material tables     " + now.toString("M/d/yyyy h:mm:ss AP");
    }

    // With 60 lines a page, the heading takes five and sets counter_ to 5, so 55 data lines follow
    // until counter_ is 60 and the next one opens a new page. With 0 there are no page breaks:
    // counter_ is 1 at the start of a table, which gives the heading, and from 5 on it does not
    // match again.
    void PageCheck() {
        if (counter_ < lines_)
            return;
        const bool tableStart = counter_ == lines_ + 1;
        if (lines_ > 0 && !firstPage_)
            out_ << QString(QChar(12));
        // Without pages, an empty line parts one table from the next in place of the form feed.
        if (lines_ == 0 && tableStart && !firstPage_)
            out_ << QString();
        if (lines_ > 0 || firstPage_ || (lines_ == 0 && tableStart)) {
            out_ << TitleLine() << QString() << title_ << QString() << heading_;
            counter_ = 5;
            firstPage_ = false;
        }
    }

    void DataLine(const QString& line) {
        PageCheck();
        out_ << line;
        ++counter_;
    }

    // The material table.

    bool Skipped(const Row& row) const {
        // A part missing from the book counts as 0, and 0.001 or less counts as no price: a row at
        // 0.0005 is dropped, one at 0.01 is kept. Without prices, or when the book includes
        // unpriced parts, nothing is dropped.
        if (!prices_ || book_->includeUnpriced)
            return false;
        return PriceOf(row).value_or(0) <= 0.001;
    }

    // Call it only while prices_ is set, as it goes straight to the book. The key is trimmed as in
    // ReadPricedBook; otherwise a part number padded with spaces would not be found.
    std::optional<double> PriceOf(const Row& row) const {
        const auto found = book_->prices.constFind(row.Get("PartNo").ToText().trimmed());
        return found == book_->prices.constEnd() ? std::nullopt : std::optional(*found);
    }

    // Without a category limit, the longest text in the whole abbreviation list sets the width;
    // with one, just the rows read count, so a short list can have a narrower column. The least is
    // 12, enough for the 11 letters of the heading.
    int DescriptionWidth(const Rows& material, const Abbreviations& abbreviations) const {
        int width = 12;
        if (choices_.categories.trimmed().isEmpty()) {
            for (const QString& description : abbreviations.descriptions)
                width = std::max(width, static_cast<int>(description.size()));
            return width;
        }
        for (const Row& row : material)
            width = std::max(width, static_cast<int>(DescriptionOf(row, abbreviations).size()));
        return width;
    }

    static QString DescriptionOf(const Row& row, const Abbreviations& abbreviations) {
        return abbreviations.descriptions.value(row.Get("Abbr").ToText().trimmed().toUpper());
    }

    struct Column {
        bool MaterialPrintChoices::*shown;
        const char* field;
        int width;
        const char* heading;  ///< Of the text file.
        const char* sheetHeading;
    };

    // Heading, Line, Headings and Cells all go through this list, so headings and values stay in
    // the same order. In the text file a heading is as long as its width plus the space that Field
    // adds, 21 characters for a width of 20; the last one, List#, is shorter.
    static constexpr Column kColumns[] = {
        {&MaterialPrintChoices::groupColumn, "GroupName", 20, "Group                ", "Group"},
        {&MaterialPrintChoices::kindColumn, "Kind", 20, "Kind                 ", "Kind"},
        {&MaterialPrintChoices::typeColumn, "Type", 15, "Type            ", "Type"},
        {&MaterialPrintChoices::finishColumn, "Finish", 10, "Finish     ", "Finish"},
        {&MaterialPrintChoices::merrowColumn, "PartNo", 7, "Merrow# ", "Merrow#"},
        {&MaterialPrintChoices::brennicColumn, "BrennicPartName", 18, "Brennic#           ", "Brennic#"},
        {&MaterialPrintChoices::listNoColumn, "ListNo", 20, "List# ", "List#"},
    };

    QString Heading(int width) const {
        QString heading = "Abbr     ";
        if (choices_.description)
            heading += FixedWidthField("Description", width + 1);
        heading += "Sizes                ";
        // The Sizes heading is 21 long while its value takes 22 with the space after it. Cat and
        // its space bring heading and row to 25 each, and the lone space brings both to 22.
        heading += choices_.categoryColumn ? "Cat " : " ";
        for (const Column& column : kColumns) {
            if (choices_.*column.shown)
                heading += column.heading;
        }
        if (prices_)
            heading += "                     Cost";
        return heading;
    }

    QString Line(const Row& row, const Abbreviations& abbreviations, int width) const {
        QString line = Field(row.Get("Abbr"), 8);
        if (choices_.description)
            line += FixedWidthField(DescriptionOf(row, abbreviations), width) + ' ';
        line += FixedWidthField(Sizes(row), 21) + ' ';
        if (choices_.categoryColumn)
            line += Field(row.Get("CatNo"), 2);
        for (const Column& column : kColumns) {
            if (choices_.*column.shown)
                line += Field(row.Get(column.field), column.width);
        }
        if (prices_) {
            if (const double price = PriceOf(row).value_or(0); price > 0)
                line += PadLeft(VarToCurrencyText(price), 10);
        }
        return line;
    }

    static QString Sizes(const Row& row) {
        return PipeDescription(row.Get("Size1"), row.Get("Size2"), row.Get("Size3"), row.Get("Size4"));
    }

    /// Groups of one abbreviation and finish stand apart, when the list is in that order.
    bool GroupEndsAfter(const Rows& material, std::size_t at) const {
        // The last row ends no group, so no empty line trails the table. In the other two orders
        // equal abbreviations need not stand together, and breaks could fall between single rows.
        const auto order = choices_.MaterialOrder();
        if (at + 1 >= material.size() ||
            (order != MaterialPrintChoices::Order::ListNo && order != MaterialPrintChoices::Order::Abbr))
            return false;
        const Row& row = material[at];
        const Row& next = material[at + 1];
        return row.Get("Abbr").ToText() != next.Get("Abbr").ToText() ||
               row.Get("Finish").ToText() != next.Get("Finish").ToText();
    }

    void MaterialTable() {
        const Rows material = ReadMaterial(matl_, choices_);
        const Abbreviations abbreviations = ReadAbbreviations(matl_, false);
        const int width = DescriptionWidth(material, abbreviations);
        StartTable("Material Table:", Heading(width));
        for (std::size_t at = 0; at < material.size(); ++at) {
            const Row& row = material[at];
            if (Skipped(row))
                continue;
            const QString line = Line(row, abbreviations, width);
            DataLine(line);
            // Rows 0, 256, 512 and so on are reported, unless skipped above, so the callback does
            // not run for each line.
            if (at % 256 == 0)
                Status("Material: " + line);
            if (GroupEndsAfter(material, at))
                out_ << QString();
        }
    }

    QStringList Headings() const {
        QStringList headings = {"Abbr"};
        if (choices_.description)
            headings << "Description";
        headings << "Sizes";
        if (choices_.categoryColumn)
            headings << "Cat";
        for (const Column& column : kColumns) {
            if (choices_.*column.shown)
                headings << column.sheetHeading;
        }
        if (prices_)
            headings << "Cost";
        return headings;
    }

    QStringList Cells(const Row& row, const Abbreviations& abbreviations) const {
        QStringList cells = {row.Get("Abbr").ToText()};
        if (choices_.description)
            cells << DescriptionOf(row, abbreviations);
        cells << Sizes(row);
        if (choices_.categoryColumn)
            cells << row.Get("CatNo").ToText();
        for (const Column& column : kColumns) {
            if (choices_.*column.shown)
                cells << row.Get(column.field).ToText();
        }
        if (prices_) {
            const double price = PriceOf(row).value_or(0);
            // The empty cell keeps the row as long as the headings when there is no price.
            cells << (price > 0 ? VarToCurrencyText(price) : QString());
        }
        return cells;
    }

    // The other tables.

    void AbbreviationTable() {
        const Abbreviations abbreviations = ReadAbbreviations(matl_, choices_.abbrByAbbr);
        int width = 12;
        for (const Row& row : abbreviations.rows)
            width = std::max(width, static_cast<int>(row.Get("Desc").ToText().size()));
        QString heading = "Abbr     ";
        if (choices_.abbrDescription)
            heading += FixedWidthField("Description", width - 3);
        heading += "Sizes  PN  ";
        const std::pair<bool, const char*> columns[] = {{choices_.abbrGroup, "Group                "},
                                                        {choices_.abbrKind, "Kind                 "},
                                                        {choices_.abbrType, "Type           "}};
        for (const auto& [shown, text] : columns) {
            if (shown)
                heading += text;
        }
        StartTable("Abbreviation Table:", heading + "List # Prefix");
        for (const Row& row : abbreviations.rows) {
            QString line = Field(row.Get("Abbr"), 8);
            if (choices_.abbrDescription)
                line += Field(row.Get("Desc"), width);
            line += Field(VarToNumTextOrEmpty2(row.Get("NoSizes")), 2) + Field(row.Get("PN"), 2);
            const std::tuple<bool, const char*, int> fields[] = {{choices_.abbrGroup, "GroupName", 20},
                                                                 {choices_.abbrKind, "Kind", 20},
                                                                 {choices_.abbrType, "Type", 15}};
            for (const auto& [shown, field, fieldWidth] : fields) {
                if (shown)
                    line += Field(row.Get(field), fieldWidth);
            }
            line += FixedWidthField(row.Get("ListNo").ToText(), 14);
            DataLine(line);
        }
        Status("Abbr: done");
    }

    // The heading must fit the field widths: Group and its spaces are 21 long, for a field of 20
    // and the space after it. The last field gets no such space.
    void SmallTable(bool wanted, const QString& title, const QString& heading, const QString& sql,
                    const QString& status, const std::vector<std::pair<const char*, int>>& fields) {
        if (!wanted)
            return;
        StartTable(title, heading);
        for (const Row& row : matl_.Query(sql)) {
            QString line;
            for (std::size_t at = 0; at < fields.size(); ++at) {
                line += FixedWidthField(row.Get(fields[at].first).ToText(), fields[at].second);
                if (at + 1 < fields.size())
                    line += ' ';
            }
            DataLine(line);
            Status(status + line);
        }
    }

    const TModDB& db_;
    const MaterialPrintChoices& choices_;
    const std::optional<PricedBook>& book_;
    const PrintStatus& status_;
    // Has to stay below db_, as members are initialised in the order they are declared and this
    // one reads db_.
    Connection& matl_ = *db_.Files().matl;
    const int lines_;
    // Lines counted on the current page, heading included; lines_ + 1 stands for a table that has
    // not printed its heading yet.
    int counter_ = 0;
    bool firstPage_ = true;
    bool prices_ = false;
    QString title_;
    QString heading_;
    QStringList out_;
};

}  // namespace

// The first flag set wins, so with both orderByAbbr and orderByMerrow the order is Abbr. List
// order is what is left when none of the three tested flags is set.
MaterialPrintChoices::Order MaterialPrintChoices::MaterialOrder() const {
    if (orderByAbbr)
        return Order::Abbr;
    if (orderByMerrow)
        return Order::Merrow;
    return orderByBrennic ? Order::Brennic : Order::ListNo;
}

// The table holds pointers into c, so c has to live as long as the table is used.
OptionTable MaterialPrintTable(MaterialPrintChoices& c) {
    return {kSection,
            {
                {"Material", &c.material},
                {"MatlOrderByListno", &c.orderByListNo},
                {"MatlOrderByAbbr", &c.orderByAbbr},
                {"MatlOrderByMerrow", &c.orderByMerrow},
                {"MatlOrderByBrennic", &c.orderByBrennic},
                {"MatlCatText", &c.categories},
                {"MatlDesc", &c.description},
                {"MatlCat", &c.categoryColumn},
                {"MatlGroup", &c.groupColumn},
                {"MatlKind", &c.kindColumn},
                {"MatlType", &c.typeColumn},
                {"MatlFinish", &c.finishColumn},
                {"MatlMerrow", &c.merrowColumn},
                {"MatlBrennic", &c.brennicColumn},
                {"MatlListno", &c.listNoColumn},
                {"MatlPrice", &c.price},
                {"AbbrAbbr", &c.abbreviations},
                {"AbbrOrderByDisplayed", &c.abbrByDisplayed},
                {"AbbrOrderByAbbr", &c.abbrByAbbr},
                {"AbbrDesc", &c.abbrDescription},
                {"AbbrGroup", &c.abbrGroup},
                {"AbbrKind", &c.abbrKind},
                {"AbbrType", &c.abbrType},
                {"Cat", &c.categoryTable},
                {"Group", &c.groupTable},
                {"Kind", &c.kindTable},
                {"Type", &c.typeTable},
                {"Finish", &c.finishTable},
                {"Lines", &c.linesPerPage},
                {"Remember", &c.remember},
            }};
}

// The folder must end with its separator, as the two parts are joined as they stand.
// includeUnpriced keeps its default of true, so a caller who wants unpriced rows dropped has to
// clear it.
PricedBook ReadPricedBook(const QString& folder, const QString& fileName) {
    Connection book(folder + fileName, OpenMode::ReadOnly);
    PricedBook priced{folder, fileName};
    for (const Row& row : book.Query("SELECT PartNo, Price FROM Parts ORDER BY Partno")) {
        const QString part = row.Get("PartNo").ToText().trimmed();
        // The first price read for a part number is kept. Numbers that differ just by outer spaces
        // are one part after trimming.
        if (!priced.prices.contains(part))
            priced.prices.insert(part, VarToFloatDef(row.Get("Price")));
    }
    return priced;
}

QStringList CategoryEntries(const QString& text) {
    QStringList entries;
    if (text.trimmed().isEmpty())
        return entries;
    // Positions count from 1. The loop has no step of its own and relies on NextToken to move
    // position on past what it has read.
    for (int position = 1; position <= text.size();)
        entries << NextToken(text, ",", position);
    return entries;
}

// The first two characters of the picked entry are the number. Picking 55 turns 07 into 07,55, and
// a comma already typed at the end is not doubled. A number that is there already changes nothing.
QString AddCategory(const QString& text, const QString& picked) {
    const QString number = picked.left(2);
    if (number == "00")
        return {};
    if (text.contains(number))
        return text;
    if (text.isEmpty())
        return number;
    return text + (text.endsWith(',') ? "" : ",") + number;
}

QStringList MaterialPrintoutLines(const TModDB& db, const MaterialPrintChoices& choices,
                                  const std::optional<PricedBook>& book, const PrintStatus& status) {
    return Printout(db, choices, book, status).Lines();
}

std::vector<QStringList> MaterialSheetRows(const TModDB& db, const MaterialPrintChoices& choices,
                                           const std::optional<PricedBook>& book, const PrintStatus& status) {
    return Printout(db, choices, book, status).SheetRows();
}

}  // namespace korvel
