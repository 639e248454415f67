// One job line as the labour pass sees it, and the stages that write its rows.
#pragma once

#include <span>

#include "data/catalogue/item_key.h"
#include "data/worktable/labor.h"

namespace korvel {

class TModDB;
struct Context;

/// The work on outlets and welded fittings is listed last.
inline constexpr int kWeldSortOrder = 9999;

/// The pass's lines in the time log, which tell how long each row and each job line took.
class LaborTrace {
public:
    explicit LaborTrace(const Context& context);
    void Cleared();
    void Posted(const char* kind);
    void LineDone(int id);

private:
    void Write(const QString& text, qint64& mark);

    const Context& context_;
    qint64 lineMark_;
    qint64 rowMark_;
};

struct LaborLine {
    LaborLine(WorkTable& target, const LaborOptions& chosen, LaborTrace& log, const Row& source);

    /// Appends a row with the line's quantity and pipe code; `kind` names it in the time log.
    Row& Add(const char* kind) const;
    /// The same, marked as labour.
    Row& AddLabor(const char* kind, const ItemKey& operation) const;
    /// An item with the line's length flags.
    ItemKey Item(const QString& itemAbbr, const QString& size1, const QString& size2, const QString& finish) const;
    /// The finish of the line's own item.
    QString ItemFinish() const;
    bool StockedAtWarehouse(const QString& listNo) const;
    /// Neither the output nor the line leaves labour out.
    bool WantsLabor() const;
    /// The operation under which making a fitting onto this pipe is charged.
    QString MakeOnOperation() const;
    /// The pipe's size, or the item's when the line has no pipe.
    QString MakeOnSize() const;

    WorkTable& table;
    const TModDB& db;
    const LaborOptions& options;
    LaborTrace& trace;
    const Row& line;
    const QString enteredAbbr;
    const QString abbr;  ///< As the branch knows it.
    const QString pipeCode;
    const QString sizeP;
    const QString endOp;
    const QString laborFinish;
    const QString dropListNo;
};

/// "Glv ", or nothing for the usual finish.
QString FinishPrefix(const TModDB& db, const QString& finish);
/// The finish, the operation and then `sizes` with an inch mark; or `range` in their place, if there is one.
QString LaborDescription(const TModDB& db, const ItemKey& operation, const QString& sizes, const QString& range = {});
/// "1 1/4 x 1"
QString LaborSizesText(const QString& size1, const QString& size2);
/// The same for material: the list number's range, or else `sizes` and an inch mark; then its family's description.
QString SizedDescription(const TModDB& db, const QString& listNo, const QString& sizes);

// "labor_material.cpp"
void AddFittingRows(const LaborLine& at);
/// Whether the line's piece of pipe is a nipple from stock.
bool IsStockNipple(const LaborLine& at);
void AddPieceRows(const LaborLine& at, bool stockNipple);
void AddAdditionalItemRow(const LaborLine& at);

// "labor_shop.cpp". `lineById` finds the line that a fitting is added to.
void AddShopLaborRows(const LaborLine& at, bool stockNipple, const RowIndex& lineById);
void AddCombinedWeldRow(const LaborLine& at);

// "labor_outlets.cpp"
void AddOutletRows(const LaborLine& at, const Row& outlet);

// "labor_protectors.cpp"
/// For the open ends of a made-on fitting, or of pipe entered as whole lengths.
void AddItemPlastics(const LaborLine& at);
void AddPieceEndPlastics(const LaborLine& at);
void AddOutletPlastics(const LaborLine& at, const Row& outlet);

// "labor_pieces.cpp"
/// Makes one row of each piece, and charges two pieces that use up a pre-grooved length as one cut and two grooves.
void ExpandAndConvertGBE(WorkTable& table, const LaborOptions& options);

}  // namespace korvel
