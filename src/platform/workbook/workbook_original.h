// What a workbook's file held beyond the model, kept so that saving writes it back unchanged.
#pragma once

#include <map>
#include <vector>

#include "platform/workbook/workbook.h"

namespace korvel {

using Record = std::pair<std::uint16_t, QByteArray>;

struct Workbook::Original {
    int fonts = 0;  ///< How many fonts and styles the file had; those after were added since
    int styles = 0;
    std::map<int, QString> numberFormats;  ///< The file's own, by their number
    std::vector<QString> sheetNames;       ///< As read

    // .xls
    std::vector<Record> globals;  ///< Every record of the workbook's globals, each continuation its own
    std::vector<QString> sharedStrings;
    std::vector<std::pair<QString, QByteArray>> streams;  ///< The container's other streams, by path

    // .xlsx
    std::vector<std::pair<QString, QByteArray>> parts;  ///< Every entry of the package, in order
    QString workbookPart;
    QString stylesPart;
    QString stringsPart;
    std::vector<QByteArray> stringItems;  ///< The shared strings' elements, rich text and all
    std::vector<int> fillIndexes;         ///< The palette index that each of the file's fills shows
};

/// The standard colours of palette indexes 8 to 63.
const std::vector<std::uint32_t>& DefaultPalette();
/// The built-in number formats that both formats number alike; empty for one that is not built in.
QString BuiltInNumberFormat(int id);
/// -1 when the text is no built-in format.
int BuiltInNumberFormatId(const QString& text);

/// The numbers that a file gives the number formats of its styles: its own, the built-in ones, and new ones
/// from 164 on, which the writer must add to the file.
class FormatNumbers {
public:
    explicit FormatNumbers(const Workbook::Original* kept);
    int Of(const QString& format);
    const std::vector<std::pair<int, QString>>& Added() const { return added_; }

private:
    const Workbook::Original* kept_;
    std::map<QString, int> numbers_;
    std::vector<std::pair<int, QString>> added_;
    int next_ = 164;
};

/// Reading stops at the first thing that does not fit; the readers turn it into `ReadFailure::Damaged`.
struct Malformed {};
/// No workbook of a shop comes near this, in its file or unpacked; a file that holds or claims more is damaged
/// or hostile.
inline constexpr qint64 kMaxWorkbookFile = qint64(1) << 30;

/// A file that the readers refuse before reading it all, with the reason.
struct Refused {
    ReadFailure why;
};

}  // namespace korvel
