// The table of texts of an .xls workbook that is being written.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/workbook/bytes.h"

namespace korvel::xls {

/// The table of texts (SST and its continuations), built as the cells that use them are written, while each
/// new text is still at hand. A text's characters may run on into the next record, which then begins with the
/// flags byte again.
class SharedStrings {
public:
    /// The texts of the file that the workbook was read from, if any, which keep their places.
    explicit SharedStrings(const std::vector<QString>* kept);

    /// The text's place in the table; the workbook holds the text as long as the table is written.
    std::uint32_t Add(const QString& text);
    void Count(std::uint32_t uses) { uses_ += uses; }
    /// Room for that many texts more, made at once rather than over and over as a large sheet's texts come.
    void Expect(std::size_t texts);

    /// The table's records, complete, in the parts that they were made in; they are kept here rather than copied
    /// together, as a large sheet's run to megabytes.
    std::vector<QByteArrayView> Finish();

private:
    /// A text's place in `strings_`, from 1; 0 for an empty slot. The tag is its hash's low half, which also
    /// chooses its first slot, so that growing never hashes a text again.
    struct Slot {
        std::uint32_t tag = 0;
        std::uint32_t place = 0;
    };

    void BeginRecord(std::uint16_t type);
    void EndRecord();
    qsizetype RecordSize() const { return table_.out.size() - record_ - 4; }
    void NextRecord();
    void Append(const QString& whole);
    /// The slot that holds the text, or the empty one where it would go; and its tag. The slots are kept small,
    /// so that a large sheet's do not crowd its cells out of the cache.
    std::pair<std::size_t, std::uint32_t> Locate(const QString& text) const;
    /// Room for twice as many texts as `count`, at least.
    void Grow(std::size_t count);
    /// Moves the texts' slots into that many, a power of two.
    void Rehash(std::size_t size);

    std::vector<const QString*> strings_;
    std::vector<Slot> slots_ = std::vector<Slot>(64);
    std::size_t used_ = 0;
    std::uint32_t uses_ = 0;
    std::vector<ByteWriter> filled_;  ///< The parts of the table before `table_`, each of whole records
    ByteWriter table_;
    qsizetype record_ = 0;  ///< Where the record being filled begins in `table_`
};

}  // namespace korvel::xls
