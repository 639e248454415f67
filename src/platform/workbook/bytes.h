// Little-endian reading and writing of a file's bytes. Reading past the end throws `Malformed`.
#pragma once

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/workbook/workbook_original.h"

namespace korvel {

class ByteReader {
public:
    explicit ByteReader(QByteArrayView bytes, qsizetype at = 0) : bytes_(bytes), at_(at) {}

    std::uint8_t U8() { return static_cast<std::uint8_t>(Take(1)[0]); }
    std::uint16_t U16() {
        const auto* p = reinterpret_cast<const unsigned char*>(Take(2));
        return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
    }
    std::uint32_t U32() {
        const auto* p = reinterpret_cast<const unsigned char*>(Take(4));
        return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
               (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    }
    double F64() {
        const char* p = Take(8);
        std::uint64_t bits = 0;
        std::memcpy(&bits, p, 8);
        return std::bit_cast<double>(bits);
    }
    QByteArrayView Bytes(qsizetype count) { return {Take(count), count}; }
    void Skip(qsizetype count) { Take(count); }
    qsizetype Position() const { return at_; }
    qsizetype Remaining() const { return bytes_.size() - at_; }
    bool AtEnd() const { return at_ >= bytes_.size(); }

private:
    const char* Take(qsizetype count) {
        if (count < 0 || count > bytes_.size() - at_)
            throw Malformed{};
        const char* p = bytes_.data() + at_;
        at_ += count;
        return p;
    }

    QByteArrayView bytes_;
    qsizetype at_;
};

class ByteWriter {
public:
    void U8(std::uint8_t value) {
        const char p = static_cast<char>(value);
        Append(&p, 1);
    }
    void U16(std::uint16_t value) {
        const char p[2] = {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
        Append(p, 2);
    }
    void U32(std::uint32_t value) {
        const char p[4] = {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF),
                           static_cast<char>((value >> 16) & 0xFF), static_cast<char>(value >> 24)};
        Append(p, 4);
    }
    void F64(double value) {
        const auto bits = std::bit_cast<std::uint64_t>(value);
        char p[8];
        std::memcpy(p, &bits, 8);
        Append(p, 8);
    }
    void Bytes(QByteArrayView bytes) { Append(bytes.data(), bytes.size()); }
    void PatchU32(qsizetype at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    /// Room for this many bytes more without growing.
    void Reserve(qsizetype more) { out.reserve(out.size() + more + 1); }

    QByteArray out;

private:
    /// A workbook is written a few bytes at a time, millions of times over, so the bytes go straight into
    /// the room kept at the end, which doubles whenever it runs out.
    void Append(const char* bytes, qsizetype count) {
        if (count <= 0)
            return;
        auto& data = out.data_ptr();
        // The room must hold the terminating '\0' as well.
        if (data.needsDetach() || data.freeSpaceAtEnd() <= count)
            out.reserve(std::max<qsizetype>(2 * out.capacity(), out.size() + count + 64));
        std::memcpy(data.data() + data.size, bytes, static_cast<std::size_t>(count));
        data.size += count;
        data.data()[data.size] = '\0';
    }
};

/// The bytes or characters [at, at + size) of `whole`, sharing its storage rather than copying it. Like a raw
/// array's, they need not end in a '\0'. Raw data, which `whole` does not own, is copied.
template <class Array>
Array SharedPart(Array whole, qsizetype at, qsizetype size) {
    if (at < 0 || size < 0 || size > whole.size() - at)
        throw Malformed{};
    auto& part = whole.data_ptr();
    if (!part.d_ptr())
        return Array(whole.constData() + at, size);
    part.setBegin(part.data() + at);
    part.size = size;
    return whole;
}

inline std::uint16_t U16At(QByteArrayView bytes, qsizetype at) {
    return ByteReader(bytes, at).U16();
}

inline void PutU16(QByteArray& bytes, qsizetype at, std::uint16_t value) {
    if (at + 2 > bytes.size())
        throw Malformed{};
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

inline void PutU32(QByteArray& bytes, qsizetype at, std::uint32_t value) {
    PutU16(bytes, at, static_cast<std::uint16_t>(value & 0xFFFF));
    PutU16(bytes, at + 2, static_cast<std::uint16_t>(value >> 16));
}

}  // namespace korvel
