// The printer's language, ZPL II: labels, text fields, boxes and barcodes, each one line of the label file.
// Positions are dots from the top left corner, before the user's adjustment.
#pragma once

#include <QPoint>
#include <QString>
#include <optional>

#include "platform/system/text_file.h"

namespace korvel {

struct Context;
struct ReportOptions;

struct Font {
    int height;
    int width;
};
inline constexpr Font kTitleFont{42, 59};
inline constexpr Font kNarrowFont{42, 30};
inline constexpr Font kHugeFont{84, 119};

inline constexpr char kEndOfFormat[] = "^XB^XZ";

enum class Symbology { Code128, Code39, Interleaved2of5, Qr };

/// Where the stock in use carries its barcode.
struct BarcodePlace {
    int left;
    int top;
    int height;
};

int Code128Width(const QString& code);
int Code39Width(const QString& code);

/// "Label output  Korvel Version: 1.2.3"
QString FileHeading(const Context& context, const QString& title);
QString NowText(const Context& context);

/// Writes nothing until it is opened.
class ZplWriter {
public:
    explicit ZplWriter(const ReportOptions& report);

    /// The file appears, whole, at `Close`. Both throw `FileError`.
    void Open(const QString& path) { file_.emplace(path); }
    void Close();
    bool IsOpen() const { return file_.has_value(); }

    void WriteLblLine(const QString& line);
    /// A line for people, between labels. Nothing in it is taken for a command.
    void Remark(QString text);

    void ZplStartLabel(bool inverse = false);
    /// White on black, if the user wants pieces so.
    void StartPieceLabel();
    void ZplEndLabel();

    void Text(QPoint at, const QString& text, Font font = kTitleFont);
    /// The line that `Text` writes.
    QString TextLine(QPoint at, const QString& text, Font font = kTitleFont) const;
    void Barcode(QPoint at, Symbology symbology, int height, const QString& code);
    /// A Code 128 barcode on its white box.
    void Code128(QPoint at, int height, const QString& code);
    void Frame(QPoint at, int width, int height, int thickness);
    void ZplBox(int x, int y, int width, int height);
    /// Clears the ground for a barcode on an inverse label.
    void ZplWhiteBox(int y, int height, int width);
    /// The black band behind a divider's title, if the user wants bands.
    void ZplHorizontalRule(int y, int height);

    BarcodePlace BarcodeArea() const;
    int NapBarcodeWidth() const;

private:
    QString Origin(QPoint at) const;
    QString FilledBox(int x, int y, int width, int height) const;
    QString BarcodeCommand(Symbology symbology, int height) const;

    const ReportOptions& report_;
    const QString barWidth_;
    const QString barRatio_;
    std::optional<TextWriter> file_;
};

}  // namespace korvel
