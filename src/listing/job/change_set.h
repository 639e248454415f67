// Which fields of the row being edited were touched, so that its check runs only the rules that depend on them.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace korvel {

/// A metric column shares its imperial twin's kind.
enum class LineColumn {
    Qty,
    EndOp,
    Label,
    SizeP,
    Length,
    Inch,
    Abbr,
    Size1,
    Size2,
    Size3,
    Size4,
    Orien,
    Desc,
    Finish,
    Merrow,
    BrennicPartName,
    TakeoutType,
    TakeoutSize,
    PipeCode,
    Whole,
    SkipChecks,
    Other,
};

enum class OutletColumn {
    Length,
    Inch,
    Orien,
    Outlet,
    Size,
    Running,
    Desc,
    Comment,
    Abbr,
    Size1,
    Size2,
    Size3,
    Size4,
    AbbrDesc,
    Finish,
    Merrow,
    BrennicPartName,
    Whole,
    SkipChecks,
    Other,
};

template <class Kind>
class ChangeSet {
public:
    void Add(Kind kind) { bits_ |= Bit(kind); }
    void Remove(Kind kind) { bits_ &= ~Bit(kind); }
    void Clear() { bits_ = 0; }
    void SetOnly(Kind kind) { bits_ = Bit(kind); }

    bool IsEmpty() const { return bits_ == 0; }
    bool Has(Kind kind) const { return bits_ & Bit(kind); }
    bool HasAny(std::initializer_list<Kind> kinds) const {
        for (const Kind kind : kinds)
            if (Has(kind))
                return true;
        return false;
    }

private:
    static constexpr std::uint32_t Bit(Kind kind) { return 1U << static_cast<int>(kind); }

    std::uint32_t bits_ = 0;
};

}  // namespace korvel
