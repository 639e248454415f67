// `db.Pipes()`: what a pipe code allows and requires, and the standard sizes.
#pragma once

#include <QString>

#include "data/mod_db.h"

namespace korvel {

class Row;

/// The pipe codes of groups that hold no cut pipe.
inline constexpr char kLoosePicks[] = "LOOSE PICKS";
inline constexpr char kLooseOnly[] = "LOOSE ONLY";
inline constexpr char kExtraItems[] = "EXTRA ITEMS";
bool IsLoosePipeCode(const QString& pipeCode);
/// A line of the job's extra items, or their group: it is listed as it was typed, neither cut nor merged by length.
bool IsExtraItem(const Row& lineOrGroup);

/// The line's fitting has sizes, and the pipe's size is none of them. A bull tee goes on by its third size.
bool PipeSizeNotInItem(const QString& pipeSize, const Row& line);

enum class PipeText { Shop, Customer };

/// A piece of main pipe, as far as its ends go.
struct MainPipeEnds {
    QString endOp;
    QString pipeCode;
    QString abbr;
    QString farEndAbbr = {};  ///< The fitting added at the far end.
};

/// A pipe code that the catalogue lacks gives false or "", unless said otherwise.
class PipeLookups : public CatalogueView {
public:
    using CatalogueView::CatalogueView;

    /// The Pipe row of the trimmed code, or nullptr.
    const Row* PipeRow(const QString& pipeCode) const;
    QString GetPipeDesc(const QString& pipeCode, PipeText text = PipeText::Shop) const;
    /// Stock length in feet: 0 for a special pipe, 21 for an unknown one.
    double GetPipeMaxLen(const QString& pipeCode) const;
    /// 1 for a special pipe, 25 when the length is unknown.
    double GetPipeMaxLenOrDefault(const QString& pipeCode) const;

    bool IsPipeTW(const QString& pipeCode) const;
    bool IsPipePreGrooved(const QString& pipeCode) const;
    bool IsPipeDropDown(const QString& pipeCode) const;
    bool IsPipeSch80(const QString& pipeCode) const;
    /// The piece's size and wall digits, as the outlet welder and the fabrication report code a pipe.
    QString SizeWallCode(const Row& piece) const;
    bool IsMainPipe(const QString& pipeCode) const;
    bool IsSpecialPipeAbbr(const QString& pipeCode) const;
    /// False while the job overrides it.
    bool IsPipeNoScrap(const QString& pipeCode) const;
    bool GetPipeGlvNipOption(const QString& pipeCode) const;

    /// `withoutList` is the answer for a pipe that lists no ends. An unknown pipe accepts all.
    bool PipeAcceptsEndOp(const QString& pipeCode, const QString& endOp, bool withoutList) const;
    /// The letters that the pipe allows; the whole alphabet when the branch does not offer it.
    QString GetPipeBranchEndOps(const QString& pipeCode, int branch) const;
    /// `endOp`, or the pipe's default at both ends when the pipe allows neither of its letters.
    QString PipeEndOpsList(const QString& pipeCode, const QString& endOp) const;
    bool MainPipeNeedsFab(const MainPipeEnds& piece, int branch) const;

    /// "" at either end of the list, and for a size that is not in it.
    QString PrevStdSize(const QString& size) const;
    QString NextStdSize(const QString& size) const;
};

}  // namespace korvel
