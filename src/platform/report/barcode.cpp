/*
 * Turns a text into dark rectangles measured in modules and scales them for a report. A Code 128
 * text becomes symbol values, then a row of light and dark modules with check symbol and stop,
 * then one bar for each dark run. The module patterns are learned once from zint by encoding short
 * probe texts, and kept for later calls. A QR code takes another path: zint lays out the whole
 * symbol, and its rectangles are copied out. Empty texts, and those outside the chosen Code 128
 * set, are turned away first.
 */
#include "platform/report/barcode.h"

#include <zint.h>

#include <memory>

#include "platform/report/report.h"

namespace korvel {
namespace {

using SymbolHandle = std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)>;

constexpr int kQuietModules = 10;
constexpr int kSymbolModules = 11;
constexpr int kStartB = 104;
constexpr int kStartC = 105;
constexpr int kCodeB = 100;

// These 95 characters are the ones that SymbolValues turns into values 0 to 94 by taking 32 away.
bool IsSetB(const QString& text) {
    return std::ranges::all_of(text, [](QChar c) { return c >= ' ' && c <= '~'; });
}

bool IsDigits(const QString& text) {
    return std::ranges::all_of(text, [](QChar c) { return c >= '0' && c <= '9'; });
}

std::vector<bool> ModulesOf(const zint_symbol& symbol) {
    std::vector<bool> modules;
    // Bits are packed from the lowest up: column 10 is bit 2 of byte 1.
    for (int column = 0; column < symbol.width; ++column)
        modules.push_back((symbol.encoded_data[0][column >> 3] >> (column & 7)) & 1);
    return modules;
}

std::optional<std::vector<bool>> EncodedByZint(const QByteArray& bytes, int symbology = BARCODE_CODE128B) {
    const SymbolHandle symbol(ZBarcode_Create(), ZBarcode_Delete);
    symbol->symbology = symbology;
    if (ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                        static_cast<int>(bytes.size())) >= ZINT_ERROR)
        return std::nullopt;
    return ModulesOf(*symbol);
}

/// The eleven modules of each symbol value, and the stop, as the library draws them. Its encoder stops at sixty
/// characters, but a code of fifteen outlets has more than a hundred, so the symbols are joined here.
struct Code128Patterns {
    std::vector<std::vector<bool>> values;
    std::vector<bool> stop;

    Code128Patterns() {
        values.resize(kStartC + 1);
        // Four digits start in set C.
        const std::vector<bool> digits = EncodedByZint("0000", BARCODE_CODE128).value();
        values[kStartC].assign(digits.begin(), digits.begin() + kSymbolModules);
        for (int value = 0; value <= kStartB; ++value) {
            // A value that no character of set B has is found as the check symbol of two characters.
            const bool character = value < 95;
            // Two characters of values a and b have the check (104 + a + 2b) % 103. With b as
            // second and a as value - 1 - 2b, the sum is 103 + value. For 100, b is 3 and a is 93,
            // so the text is "}#" and 203 % 103 gives 100.
            const int second = character ? 0 : (value - 93) / 2;
            QByteArray text(1, char((character ? value : value - 1 - 2 * second) + 32));
            if (second > 0)
                text += char(second + 32);
            const std::vector<bool> modules = EncodedByZint(text).value();
            const auto at = [&](std::size_t symbolIndex) {
                return std::vector<bool>(modules.begin() + symbolIndex * kSymbolModules,
                                         modules.begin() + (symbolIndex + 1) * kSymbolModules);
            };
            // A probe reads start, characters, check, stop: the start is at 0, a single character
            // at 1 and the check of two characters at 3.
            values[value] = at(value == kStartB ? 0 : character ? 1 : text.size() + 1);
            stop.assign(modules.begin() + (text.size() + 2) * kSymbolModules, modules.end());
        }
    }
};

/// The symbol values of a text: in set B one a character, in set C one for each pair of digits, a last odd digit
/// after a change to set B.
std::vector<int> SymbolValues(const QByteArray& text, bool digits) {
    // The digits 12345 give 105, 12, 34, 100, 21: start C, two pairs, the change to set B, then
    // '5' as 53 - 32.
    std::vector<int> values{digits ? kStartC : kStartB};
    int i = 0;
    for (; digits && i + 1 < text.size(); i += 2)
        values.push_back((text[i] - '0') * 10 + (text[i + 1] - '0'));
    if (digits && i < text.size())
        values.push_back(kCodeB);
    for (; i < text.size(); ++i)
        values.push_back(text[i] - 32);
    return values;
}

std::vector<bool> Code128(const QByteArray& text, bool digits) {
    static const Code128Patterns patterns;
    std::vector<bool> modules(kQuietModules, false);
    const auto add = [&](int value) {
        modules.insert(modules.end(), patterns.values[value].begin(), patterns.values[value].end());
    };
    const std::vector<int> values = SymbolValues(text, digits);
    // The start value counts once here and adds nothing in the loop, where its weight is 0. For
    // 105, 12, 34, 100, 21 the sum is 569, and 569 % 103 gives 54.
    int check = values.front();
    for (std::size_t i = 0; i < values.size(); ++i) {
        add(values[i]);
        check += static_cast<int>(i) * values[i];
    }
    add(check % 103);
    modules.insert(modules.end(), patterns.stop.begin(), patterns.stop.end());
    modules.resize(modules.size() + kQuietModules, false);
    return modules;
}

// Modules 0 0 1 1 1 0 give a single bar at x 2, 3 wide. Bars are one module high, so the module
// height given to DrawBarcode is the height of the whole barcode.
BarcodeSymbol BarsOf(const std::vector<bool>& modules) {
    BarcodeSymbol symbol{QSizeF(modules.size(), 1), {}};
    for (std::size_t start = 0; start < modules.size();) {
        std::size_t end = start;
        while (end < modules.size() && modules[end] == modules[start])
            ++end;
        if (modules[start])
            symbol.bars.emplace_back(start, 0, end - start, 1);
        start = end;
    }
    return symbol;
}

}  // namespace

std::optional<BarcodeSymbol> EncodeBarcode(BarcodeKind kind, const QString& text) {
    if (text.isEmpty() || (kind == BarcodeKind::Code128 && !IsSetB(text)) ||
        (kind == BarcodeKind::Code128Digits && !IsDigits(text)))
        return std::nullopt;
    const QByteArray bytes = text.toLatin1();
    if (kind != BarcodeKind::QrCode)
        return BarsOf(Code128(bytes, kind == BarcodeKind::Code128Digits));
    const SymbolHandle symbol(ZBarcode_Create(), ZBarcode_Delete);
    symbol->symbology = BARCODE_QRCODE;
    symbol->output_options = BARCODE_QUIET_ZONES;
    // At scale 0.5 a vector unit is one module.
    symbol->scale = 0.5;
    const int status = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<int>(bytes.size()), 0);
    if (status >= ZINT_ERROR || !symbol->vector)
        return std::nullopt;
    BarcodeSymbol result{{symbol->vector->width, symbol->vector->height}, {}};
    // The list belongs to the zint symbol, which is freed on return, so each rectangle kept is
    // copied.
    for (const zint_vector_rect* bar = symbol->vector->rectangles; bar; bar = bar->next) {
        if (bar->colour <= 0 || bar->colour == 7)
            result.bars.emplace_back(bar->x, bar->y, bar->width, bar->height);
    }
    return result;
}

void DrawBarcode(Report& report, QPointF corner, QSizeF module, const BarcodeSymbol& symbol) {
    std::vector<QRectF> bars;
    bars.reserve(symbol.bars.size());
    for (const QRectF& bar : symbol.bars) {
        // With modules of 0.01 by 0.5 inches, a bar at x 12 and 3 wide starts 0.12 inches from the
        // corner and is 0.03 wide.
        bars.emplace_back(corner + QPointF(bar.x() * module.width(), bar.y() * module.height()),
                          QSizeF(bar.width() * module.width(), bar.height() * module.height()));
    }
    report.FillRectangles(std::move(bars), Qt::black);
}

}  // namespace korvel
