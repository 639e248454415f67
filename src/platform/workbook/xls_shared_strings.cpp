/*
 * Builds the shared string table, an SST record and its CONTINUE records, as texts are added, and
 * gives equal texts one index through an open-addressed hash table. Append writes each new text
 * straight into the current record and opens another when it is full. The two counts at the head
 * start as zeros and are filled in by Finish, which therefore comes last. Texts are held by
 * address, so they must stay in place as long as lookups are made.
 */
#include "platform/workbook/xls_shared_strings.h"

#include <QHash>
#include <algorithm>

#include "platform/workbook/xls_records.h"

namespace korvel::xls {

namespace {

constexpr qsizetype kPart = 256 * 1024;

}  // namespace

SharedStrings::SharedStrings(const std::vector<QString>* kept) {
    BeginRecord(kSst);
    table_.U32(0);  // uses and texts, known at the end
    table_.U32(0);
    if (!kept)
        return;
    // Leaves at least four slots for each text, so the loop need not check for growth.
    Grow(kept->size());
    // A text that the file's table holds twice is found at its last place.
    for (const QString& text : *kept) {
        const auto [at, tag] = Locate(text);
        // A repeated text takes a place in the table but no new slot.
        used_ += slots_[at].place == 0;
        Append(text);
        slots_[at] = {tag, static_cast<std::uint32_t>(strings_.size())};
    }
}

std::uint32_t SharedStrings::Add(const QString& text) {
    ++uses_;
    const auto [at, tag] = Locate(text);
    // A slot's place is the index plus one, which leaves 0 to mark an empty slot.
    if (slots_[at].place != 0)
        return slots_[at].place - 1;
    Append(text);
    slots_[at] = {tag, static_cast<std::uint32_t>(strings_.size())};
    // At most half the slots are in use after this. With 64 slots, the 33rd text makes 66 > 64 and
    // brings 256.
    if (++used_ * 2 > slots_.size())
        Grow(used_);
    return static_cast<std::uint32_t>(strings_.size() - 1);
}

std::vector<QByteArrayView> SharedStrings::Finish() {
    EndRecord();
    const auto count = static_cast<std::uint32_t>(strings_.size());
    QByteArray& head = filled_.empty() ? table_.out : filled_.front().out;
    // Kept texts may have no use at all, so the uses are raised to at least the number of texts.
    PutU32(head, 4, std::max(uses_, count));
    PutU32(head, 8, count);
    // The views point into this object's own buffers and last no longer than these.
    std::vector<QByteArrayView> parts;
    for (const ByteWriter& part : filled_)
        parts.emplace_back(part.out);
    parts.emplace_back(table_.out);
    return parts;
}

void SharedStrings::BeginRecord(std::uint16_t type) {
    // A large table is made in parts of whole records, each given its room once, rather than in one array that
    // is copied over and over as it grows.
    if (table_.out.size() >= kPart) {
        filled_.push_back(std::move(table_));
        table_ = ByteWriter();
        table_.Reserve(kPart + 4 + kMaxRecord);
    }
    record_ = table_.out.size();
    table_.U16(type);
    table_.U16(0);
}

void SharedStrings::EndRecord() {
    PutU16(table_.out, record_ + 2, static_cast<std::uint16_t>(RecordSize()));
}

void SharedStrings::NextRecord() {
    EndRecord();
    BeginRecord(kContinue);
}

void SharedStrings::Append(const QString& whole) {
    strings_.push_back(&whole);
    const QStringView text = QStringView(whole).left(32767);
    const bool wide = std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0xFF; });
    const int width = wide ? 2 : 1;
    // The three header bytes and the first character must share a record.
    if (RecordSize() + 3 + width > kMaxRecord)
        NextRecord();
    table_.U16(static_cast<std::uint16_t>(text.size()));
    table_.U8(wide ? 1 : 0);
    qsizetype done = 0;
    while (done < text.size()) {
        // Counts whole characters, so a wide one is never split: with five bytes left, two go in,
        // and the next record begins with its own flags byte.
        const qsizetype room = (kMaxRecord - RecordSize()) / width;
        if (room <= 0) {
            NextRecord();
            table_.U8(wide ? 1 : 0);
            continue;
        }
        const qsizetype step = std::min(room, text.size() - done);
        char bytes[2 * 256];
        for (qsizetype from = done; from < done + step;) {
            const qsizetype chunk = std::min<qsizetype>(done + step - from, 256);
            for (qsizetype i = 0; i < chunk; ++i) {
                const char16_t c = text[from + i].unicode();
                if (wide) {
                    bytes[2 * i] = static_cast<char>(c & 0xFF);
                    bytes[2 * i + 1] = static_cast<char>(c >> 8);
                } else {
                    bytes[i] = static_cast<char>(c & 0xFF);
                }
            }
            table_.Bytes(QByteArrayView(bytes, chunk * width));
            from += chunk;
        }
        done += step;
    }
}

std::pair<std::size_t, std::uint32_t> SharedStrings::Locate(const QString& text) const {
    const auto tag = static_cast<std::uint32_t>(qHash(QStringView(text), QHashSeed::globalSeed()));
    const std::size_t mask = slots_.size() - 1;
    // The probing ends because there is always an empty slot. The mask needs a power of two as
    // size.
    for (std::size_t at = tag & mask;; at = (at + 1) & mask) {
        const Slot& slot = slots_[at];
        if (slot.place == 0 || (slot.tag == tag && *strings_[slot.place - 1] == text))
            return {at, tag};
    }
}

void SharedStrings::Expect(std::size_t texts) {
    std::size_t size = slots_.size();
    while (size < 2 * (used_ + texts))
        size *= 2;
    if (size > slots_.size())
        Rehash(size);
}

void SharedStrings::Grow(std::size_t count) {
    std::size_t size = 64;
    while (size < 4 * count)
        size *= 2;
    Rehash(size);
}

void SharedStrings::Rehash(std::size_t size) {
    std::vector<Slot> slots(size);
    for (const Slot& slot : slots_) {
        if (slot.place == 0)
            continue;
        // Stored tags spare hashing the texts again, and as the entries are all different, none
        // are compared.
        std::size_t at = slot.tag & (size - 1);
        while (slots[at].place != 0)
            at = (at + 1) & (size - 1);
        slots[at] = slot;
    }
    slots_ = std::move(slots);
}

}  // namespace korvel::xls
