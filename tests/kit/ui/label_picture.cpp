/*
 * Reads ZPL text into labels made of placed fields, finds the fields that cross each other or
 * leave the stock, and paints the labels for the eye. LabelReader walks the text command by
 * command: settings gather in its members until ^FS turns them into one field of the open label,
 * and ^XZ hands that label over. CollidingFields then judges a finished label, both for the
 * messages of Collisions and for the red frames of Draw, so the two agree. Positions are printer
 * dots, and Draw paints one pixel for each.
 */
#include "kit/ui/label_picture.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <array>
#include <cmath>
#include <optional>

namespace korvel {
namespace {

struct Font {
    int height = 18;  // The printer's own font D, until a label names another.
    int width = 10;
    // A fixed font takes `width` dots for each character; a scalable one is measured by the
    // outline of its letters.
    bool scalable = false;
};

// What ^BY sets. It holds for every later barcode, in later labels too, until another ^BY.
struct BarcodeDefaults {
    int module = 2;
    double ratio = 3.0;
    int height = 10;
};

// A barcode command comes before its ^FD, and the size depends on the data, so the command waits
// here until ^FS.
struct PendingBarcode {
    QString kind;
    QStringList params;
};

// Empty text gives no parameters, where split alone would give one empty string. Empty parts
// between commas stay, so "10,,5" keeps 5 at index 2.
QStringList ParamsOf(const QString& text) {
    return text.isEmpty() ? QStringList() : text.split(u',');
}

// A parameter that is missing, blank or not a whole number gives the fallback; past the end of the
// list `ok` simply stays false.
int IntAt(const QStringList& params, int index, int fallback) {
    bool ok = false;
    const int value = index < params.size() ? params[index].trimmed().toInt(&ok) : 0;
    return ok ? value : fallback;
}

QString TextAt(const QStringList& params, int index, const QString& fallback) {
    const QString value = index < params.size() ? params[index].trimmed() : QString();
    return value.isEmpty() ? fallback : value;
}

// One shared face, built on the first call, which must come after the application object exists
// because Qt's fonts need it.
const QFont& FaceOf() {
    static const QFont face = [] {
        QFont font("Liberation Sans Narrow");
        font.setBold(true);
        // TextBox and Draw divide by this 100 to scale the face to a label's font, so the three
        // must change together.
        font.setPixelSize(100);
        font.setStyleStrategy(QFont::NoAntialias);
        return font;
    }();
    return face;
}

/// The inked part of a text, of a cell `font.height` high: blanks, and the room kept for descenders and accents
/// that the text lacks, touch nothing.
QRect TextBox(QPoint at, const QString& text, const Font& font) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    // Only blanks stand before the first inked character, so its index is the number of leading
    // blanks. In a fixed font 10 wide, "  AB" at x 100 gives a box from 120, 20 dots wide.
    const int lead = static_cast<int>(text.indexOf(trimmed[0]));
    if (!font.scalable)
        return QRect(at.x() + lead * font.width, at.y(), static_cast<int>(trimmed.size()) * font.width, font.height);
    const QFontMetricsF metrics(FaceOf());
    QPainterPath outline;
    // The baseline lies at 0, so ink above it has a negative top; adding the ascent below turns
    // that into a distance from the top of the cell.
    outline.addText(0, 0, FaceOf(), trimmed);
    const QRectF ink = outline.boundingRect();
    const double across = font.width / 100.0;
    // Ascent and descent together fill the font's height, so the height of the face is the divisor
    // here, not its pixel size.
    const double down = font.height / metrics.height();
    const double left = at.x() + (metrics.horizontalAdvance(text.left(lead)) + ink.left()) * across;
    const double top = at.y() + (metrics.ascent() + ink.top()) * down;
    // Rounds outwards, so that the box covers all of the ink.
    return QRectF(left, top, ink.width() * across, ink.height() * down).toAlignedRect();
}

// The smallest version from 1 to 10 that holds the data. Pure digits pack tighter: 30 digits fit
// version 1, while 30 letters need version 3. Empty data counts as bytes and gives version 1; data
// longer than the last entry is measured as version 10.
int QrVersionFor(const QString& data) {
    static constexpr std::array<int, 10> kNumeric = {34, 63, 101, 149, 202, 255, 293, 365, 432, 513};
    static constexpr std::array<int, 10> kBytes = {14, 26, 42, 62, 84, 106, 122, 152, 180, 213};
    bool digits = !data.isEmpty();
    for (const QChar c : data)
        digits = digits && c.isDigit();
    const auto& capacity = digits ? kNumeric : kBytes;
    for (std::size_t version = 0; version < capacity.size(); ++version)
        if (data.size() <= capacity[version])
            return static_cast<int>(version) + 1;
    return 10;
}

// Works out the size from the number of characters alone; the bars themselves are never encoded.
// `m` is the width of a narrow bar and `r` how many times wider a wide one is.
QSize BarcodeSize(const PendingBarcode& barcode, const QString& data, const BarcodeDefaults& defaults) {
    const int m = defaults.module;
    const double r = defaults.ratio;
    const auto n = static_cast<double>(data.size());
    const QStringList& p = barcode.params;
    // The line of digits that the printer adds beneath the bars.
    const auto withLine = [&](int width, int height, const QString& line) {
        // The line adds ten modules to the height, 20 dots at module 2. The callers pass "Y" when
        // the parameter is left out, so the line is there unless it is refused.
        return QSize(width, height + (line == "Y" ? 10 * m : 0));
    };
    // Ten characters at module 2 take (13 * 11 + 2) * 2 = 290 dots.
    if (barcode.kind == "BC")
        return withLine(static_cast<int>(((n + 3) * 11 + 2) * m), IntAt(p, 1, defaults.height), TextAt(p, 2, "Y"));
    // Five characters at module 2 and ratio 3 take 7 * 16 * 2 = 224 dots.
    if (barcode.kind == "B3")
        return withLine(static_cast<int>((n + 2) * (7 + 3 * r) * m), IntAt(p, 2, defaults.height), TextAt(p, 3, "Y"));
    // Six digits at module 2 and ratio 3 take (6 * 9 + 9) * 2 = 126 dots.
    if (barcode.kind == "B2")
        return withLine(static_cast<int>((n * (3 + 2 * r) + 6 + r) * m), IntAt(p, 1, defaults.height),
                        TextAt(p, 2, "Y"));
    // A QR code: its data follows the error correction letter and a comma.
    const QString code = data.section(u',', 1);
    // Version 1 has 21 modules a side, so at the default magnification of 2 it is 42 dots square.
    // The module of ^BY plays no part here.
    const int side = (17 + 4 * QrVersionFor(code)) * IntAt(p, 2, 2);
    return {side, side};
}

/// One field at a time, as the printer reads them.
class LabelReader {
public:
    // Text between commands is skipped. Command never returns a place before the one it was given,
    // so the loop moves on even past a ^ that ends the text. A label that no ^XZ closes is not
    // returned.
    std::vector<PrintedLabel> Read(const QString& zpl) {
        for (qsizetype at = 0; at < zpl.size();) {
            const QChar c = zpl[at];
            if (c != u'^' && c != u'~') {
                ++at;
                continue;
            }
            at = Command(zpl, at + 1);
        }
        // Empties the reader, so one reader serves one text; ReadLabels makes a new one for each
        // call.
        return std::move(labels_);
    }

private:
    qsizetype Command(const QString& zpl, qsizetype at) {
        if (at >= zpl.size())
            return at;
        // ^A takes its font name at once: ^A0N,42,59.
        const int length = zpl[at] == u'A' ? 1 : 2;
        const QString code = zpl.mid(at, length).toUpper();
        at += length;
        // Data may hold ~ or line breaks, so it runs to ^FS and not to the next command sign. The
        // return value points at that ^FS, which is then read as a command of its own and closes
        // the field. Without one, the data takes the rest of the text.
        if (code == "FD") {
            const qsizetype end = zpl.indexOf("^FS", at);
            data_ = zpl.mid(at, end < 0 ? -1 : end - at);
            return end < 0 ? zpl.size() : end;
        }
        qsizetype end = at;
        while (end < zpl.size() && zpl[end] != u'^' && zpl[end] != u'~' && zpl[end] != u'\r' && zpl[end] != u'\n')
            ++end;
        Apply(code, zpl.mid(at, end - at));
        return end;
    }

    // Commands not named here are passed over without effect.
    void Apply(const QString& code, const QString& rest) {
        const QStringList p = ParamsOf(rest);
        if (code == "XA") {
            // A second ^XA inside an open label changes nothing, so the fields read so far are
            // kept.
            if (!label_)
                label_ = PrintedLabel{.number = static_cast<int>(labels_.size()) + 1};
        } else if (code == "XZ") {
            // A label without fields, such as one that only sets up the printer, is dropped, and
            // its number goes to the next one.
            if (label_ && !label_->fields.empty())
                labels_.push_back(*label_);
            label_.reset();
        } else if (code == "LR") {
            // Holds for the whole label, also for fields that were read before it.
            if (label_)
                label_->reversePrint = rest.startsWith(u'Y');
        } else if (code == "CF") {
            // "0,30,25" gives a scalable font 30 high and 25 wide; the first parameter is the
            // font's name.
            defaultFont_ = {IntAt(p, 1, 18), IntAt(p, 2, 10), !rest.startsWith(u'D')};
        } else if (code == "A") {
            // "0N,42,59": the font, its turn, then height and width.
            const QStringList sizes = ParamsOf(rest.mid(rest.indexOf(u',') + 1));
            // Without a width the letters are as wide as they are high: "0N,42" is read as 42 by
            // 42.
            const int height = IntAt(sizes, 0, 18);
            font_ = Font{height, IntAt(sizes, 1, height), rest.startsWith(u'0')};
        } else if (code == "FO" || code == "FT") {
            origin_ = QPoint(IntAt(p, 0, 0), IntAt(p, 1, 0));
            baseline_ = code == "FT";
        } else if (code == "FB") {
            // A pair rather than a size: the width of the block in dots, and the most lines it may
            // take.
            block_ = QSize(IntAt(p, 0, 0), IntAt(p, 1, 1));
        } else if (code == "GB") {
            box_ = p;
        } else if (code == "BY") {
            // A parameter left out goes back to its default here; it does not keep the value of
            // the ^BY before.
            barcodeDefaults_ = {IntAt(p, 0, 2), TextAt(p, 1, "3").toDouble(), IntAt(p, 2, 10)};
        } else if (code == "BC" || code == "B3" || code == "B2" || code == "BQ") {
            barcode_ = PendingBarcode{code, ParamsOf(rest)};
        } else if (code == "FS") {
            EndField();
        }
    }

    // Makes the one field that the gathered settings describe. Outside a label they are dropped.
    void EndField() {
        if (label_) {
            // The barcode is asked first, since it has data as well and would otherwise pass for a
            // text.
            if (barcode_)
                AddBarcode();
            else if (box_)
                AddBox();
            else if (data_)
                AddText();
        }
        // These belong to one field, and the next must not inherit them. The origin, the default
        // font and the barcode defaults stay.
        font_.reset();
        block_.reset();
        box_.reset();
        barcode_.reset();
        data_.reset();
        baseline_ = false;
    }

    void AddText() {
        const Font font = font_.value_or(defaultFont_);
        // ^FT gives the foot of the cell: at y 100 a font 42 high has its top at 58.
        const QPoint top = baseline_ ? origin_ - QPoint(0, font.height) : origin_;
        QRect box = TextBox(top, *data_, font);
        if (block_ && !box.isEmpty()) {
            // Text 900 dots wide in a block of 400 needs three lines, fewer if the block allows
            // fewer. The inner limit of 1.0 keeps a block of no width from dividing by zero.
            const int lines = std::min(block_->height(),
                                       static_cast<int>(std::ceil(box.width() / std::max(1.0, 1.0 * block_->width()))));
            // The field claims the full width of the block, not only the ink, and at least one
            // line even if the block allows none.
            box = QRect(top.x(), top.y(), block_->width(), std::max(1, lines) * font.height);
        }
        // The cell's corner and the font go along because `box` may hold only the ink, while Draw
        // and CollidingFields need the cell.
        label_->fields.push_back({LabelField::Kind::Text, box, *data_, false, top, QSize(font.width, font.height)});
    }

    void AddBox() {
        const QStringList& p = *box_;
        const int thickness = IntAt(p, 2, 1);
        // No side is thinner than the line itself: "0,200,3" becomes a rule 3 wide and 200 high.
        const int width = std::max(IntAt(p, 0, 1), thickness);
        const int height = std::max(IntAt(p, 1, 1), thickness);
        const bool white = TextAt(p, 3, "B").startsWith(u'W');
        // Lines from opposite sides meet when twice their thickness spans the shorter side: a box
        // 40 high with lines of 20 is filled.
        const bool solid = 2 * thickness >= std::min(width, height);
        // Bands and backgrounds are what a label prints its titles on.
        const bool ground = white || (solid && width >= 300);
        label_->fields.push_back({ground ? LabelField::Kind::Ground : LabelField::Kind::Drawing,
                                  QRect(origin_, QSize(width, height)), QString("box %1x%2").arg(width).arg(height),
                                  white});
    }

    void AddBarcode() {
        const QString data = data_.value_or(QString());
        label_->fields.push_back(
            {LabelField::Kind::Barcode, QRect(origin_, BarcodeSize(*barcode_, data, barcodeDefaults_)), data});
    }

    std::vector<PrintedLabel> labels_;
    // Holds a value only between ^XA and ^XZ.
    std::optional<PrintedLabel> label_;
    Font defaultFont_;
    BarcodeDefaults barcodeDefaults_;
    // From here on the members describe the field being read.
    std::optional<Font> font_;
    QPoint origin_;
    bool baseline_ = false;
    std::optional<QSize> block_;
    std::optional<QStringList> box_;
    std::optional<PendingBarcode> barcode_;
    std::optional<QString> data_;
};

// Grounds are left out because text is meant to lie on them, and blank texts because they have no
// ink.
bool Counts(const LabelField& field) {
    return field.kind != LabelField::Kind::Ground && !field.box.isEmpty();
}

// Sharing a single row or column of dots is no crossing, which leaves room for boxes rounded
// outwards. Boxes 10 wide at x 0 and x 9 share one column and pass; at 0 and 8 they share two and
// cross, if they also share two rows.
bool Cross(const LabelField& a, const LabelField& b) {
    if (a.kind == LabelField::Kind::Drawing && b.kind == LabelField::Kind::Drawing)
        return false;
    const QRect common = a.box.intersected(b.box);
    return common.width() > 1 && common.height() > 1;
}

QString Name(const LabelField& field) {
    return "'" + field.data.trimmed() + "'";
}

// The pointers lead into `label.fields`, so they hold only while the label lives unchanged. A
// field comes back once for each trouble it is in. `found` may be null when no messages are
// wanted.
std::vector<const LabelField*> CollidingFields(const PrintedLabel& label, int stockHeight, QStringList* found) {
    std::vector<const LabelField*> colliding;
    const QRect stock(0, 0, kLabelWidth, stockHeight);
    const QString prefix = "label " + QString::number(label.number) + ": ";
    for (std::size_t i = 0; i < label.fields.size(); ++i) {
        const LabelField& field = label.fields[i];
        if (!Counts(field))
            continue;
        // A text's cell is as high as its font, whatever the letters: the printer places it whole or not at all.
        const QRect placed = field.kind == LabelField::Kind::Text
                                 ? field.box.united(QRect(field.box.left(), field.origin.y(), 1, field.font.height()))
                                 : field.box;
        if (!stock.contains(placed)) {
            colliding.push_back(&field);
            if (found)
                *found << prefix + Name(field) + " runs off the label";
        }
        // Starting after `i` reports each pair once and never sets a field against itself.
        for (std::size_t j = i + 1; j < label.fields.size(); ++j) {
            const LabelField& other = label.fields[j];
            if (!Counts(other) || !Cross(field, other))
                continue;
            // Both partners go in, so that Draw frames both.
            colliding.insert(colliding.end(), {&field, &other});
            if (found)
                *found << prefix + Name(field) + " crosses " + Name(other);
        }
    }
    return colliding;
}

}  // namespace

QString PrintedLabel::Texts() const {
    QStringList texts;
    for (const LabelField& field : fields)
        if (field.kind == LabelField::Kind::Text && !field.data.trimmed().isEmpty())
            texts << field.data.trimmed();
    return texts.join(u'|');
}

std::vector<PrintedLabel> ReadLabels(const QString& zpl) {
    return LabelReader().Read(zpl);
}

QStringList Collisions(const PrintedLabel& label, int stockHeight) {
    QStringList found;
    CollidingFields(label, stockHeight, &found);
    return found;
}

QStringList Collisions(const std::vector<PrintedLabel>& labels, int stockHeight) {
    QStringList found;
    for (const PrintedLabel& label : labels)
        found << Collisions(label, stockHeight);
    return found;
}

QImage Draw(const PrintedLabel& label, int stockHeight) {
    QImage image(kLabelWidth, stockHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Under reverse printing every field turns over what lies beneath it, so a title on a band prints white.
    const auto ink = [&](const QColor& normal) {
        // Exclusive or with white inverts what is there: black becomes white and white becomes
        // black. Besides giving the colour, this sets the painter's mode, so it must be called
        // anew for each field.
        painter.setCompositionMode(label.reversePrint ? QPainter::RasterOp_SourceXorDestination
                                                      : QPainter::CompositionMode_SourceOver);
        return label.reversePrint ? QColor(Qt::white) : normal;
    };
    for (const LabelField& field : label.fields) {
        switch (field.kind) {
            case LabelField::Kind::Ground:
            case LabelField::Kind::Drawing:
                if (field.white) {
                    // A white box covers what lies beneath it in either mode; inverting would turn
                    // it black on bare stock.
                    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
                    painter.fillRect(field.box, Qt::white);
                } else {
                    painter.fillRect(field.box, ink(Qt::black));
                }
                break;
            // Upright stripes stand in for the bars; only the area is true to size.
            case LabelField::Kind::Barcode: painter.fillRect(field.box, QBrush(ink(Qt::black), Qt::VerPattern)); break;
            case LabelField::Kind::Text: {
                if (field.box.isEmpty())
                    break;
                const QFontMetricsF metrics(FaceOf());
                // Keeps the shift and the scale of this text from reaching the next field.
                painter.save();
                painter.setPen(ink(Qt::black));
                // Starts from the cell, not from the ink box, since the data still has its leading
                // blanks, which TextBox has already counted in the box.
                painter.translate(field.origin);
                painter.scale(field.font.width() / 100.0, field.font.height() / metrics.height());
                painter.setFont(FaceOf());
                painter.drawText(QPointF(0, metrics.ascent()), field.data);
                painter.restore();
                break;
            }
        }
    }
    // Without this the frames would be inverted into the picture on a label with reverse printing.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::red, 2));
    for (const LabelField* field : CollidingFields(label, stockHeight, nullptr))
        painter.drawRect(field->box);
    painter.setPen(QPen(Qt::gray, 1));
    // drawRect paints one pixel beyond the width and height it is given, so the right and bottom
    // edges would otherwise fall outside the image.
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    return image;
}

void SaveLabelSheet(const std::vector<PrintedLabel>& labels, int stockHeight, const QString& name) {
    const QString folder = qEnvironmentVariable("KORVEL_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    // Sheets of three labels across and eight down, numbered from 1, small enough to look at.
    constexpr int kAcross = 3;
    constexpr int kDown = 8;
    constexpr int kGap = 12;
    constexpr std::size_t kPerSheet = kAcross * kDown;
    for (std::size_t first = 0; first < labels.size(); first += kPerSheet) {
        const std::size_t count = std::min(kPerSheet, labels.size() - first);
        // Rounds up, so seven labels take three rows. The last sheet is only as high as its labels
        // need.
        const int rows = static_cast<int>((count + kAcross - 1) / kAcross);
        QImage sheet(kAcross * (kLabelWidth + kGap), rows * (stockHeight + kGap), QImage::Format_RGB32);
        sheet.fill(QColor(200, 200, 200));
        QPainter painter(&sheet);
        for (std::size_t i = 0; i < count; ++i) {
            const int column = static_cast<int>(i % kAcross);
            const int row = static_cast<int>(i / kAcross);
            painter.drawImage(column * (kLabelWidth + kGap), row * (stockHeight + kGap),
                              Draw(labels[first + i], stockHeight));
        }
        // The painter must let go of the image before it is saved.
        painter.end();
        // Label 25, at index 24, opens the sheet numbered 2.
        sheet.save(folder + "/" + name + "_" + QString::number(first / kPerSheet + 1) + ".png");
    }
}

}  // namespace korvel
