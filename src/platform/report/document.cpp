/*
 * Keeps a page's marks either as a plain list, while it is drawn on, or as compressed bytes beside
 * a list of images. Finish walks the marks through PagePacker, which writes each as a kind byte
 * and its fields, and Marks replays those bytes through Unpacker in the same order. The bytes
 * carry no field names or types, so each Put must be matched by a Take of the same type in the
 * same place. The font of texts and the pen of lines are running state on both sides: written when
 * they change, and remembered while reading.
 */
#include "platform/report/document.h"

#include <cstring>
#include <type_traits>

namespace korvel {
namespace {

/// Quick rather than small: a report packs every page that it makes.
constexpr int kPackLevel = 1;

/// What the next packed item is. A font or a pen holds for the texts or lines after it, until the next.
enum class Item : char { Font, Pen, Text, Line, Shape, Bitmap, Bars };

// Appends values to one byte string in the machine's own layout, without padding between them. A
// type that needs its own form has an overload, which C++ prefers to the general template.
class Packer {
public:
    template <class T>
    void Put(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        bytes_.append(reinterpret_cast<const char*>(&value), sizeof(T));
    }

    void Put(const QRectF& box) {
        for (const double side : {box.x(), box.y(), box.width(), box.height()})
            Put(side);
    }

    /// A text of Latin-1 letters takes a byte a letter.
    void Put(const QString& text) {
        bool latin1 = true;
        for (const QChar letter : text)
            latin1 = latin1 && letter.unicode() < 0x100;
        // The letter count sits above the lowest bit, which marks Latin-1: "Total" has the header
        // 11 and takes 9 bytes in all, while five letters with one beyond Latin-1 have the header
        // 10 and take 14.
        Put(static_cast<quint32>(text.size() << 1 | (latin1 ? 1 : 0)));
        if (latin1)
            bytes_.append(text.toLatin1());
        else
            bytes_.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    }

    // Goes field by field, in the order that TakePen reads, so padding inside the struct stays out
    // of the bytes.
    void Put(const ReportPen& pen) {
        Put(pen.width);
        Put(pen.dotted);
        Put(pen.color);
    }

    template <class T>
    void Put(const std::optional<T>& value) {
        Put(value.has_value());
        if (value)
            Put(*value);
    }

    void Put(Item item) { Put<char>(static_cast<char>(item)); }

    const QByteArray& Bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

// Reads through a bare pointer into the bytes it was given, so they must outlive it. Take moves on
// by exactly the size of the type asked for.
class Unpacker {
public:
    explicit Unpacker(const QByteArray& bytes) : at_(bytes.constData()), end_(at_ + bytes.size()) {}

    bool AtEnd() const { return at_ == end_; }

    template <class T>
    T Take() {
        static_assert(std::is_trivially_copyable_v<T>);
        T value;
        // Values lie at any offset, so they are copied out rather than read in place, which could
        // break alignment.
        std::memcpy(&value, at_, sizeof(T));
        at_ += sizeof(T);
        return value;
    }

    QRectF TakeBox() {
        const double x = Take<double>();
        const double y = Take<double>();
        const double width = Take<double>();
        const double height = Take<double>();
        return {x, y, width, height};
    }

    QString TakeText() {
        const auto header = Take<quint32>();
        const qsizetype size = header >> 1;
        QString text;
        if (header & 1) {
            text = QString::fromLatin1(at_, size);
            at_ += size;
        } else {
            text.resize(size);
            std::memcpy(text.data(), at_, size * 2);
            at_ += size * 2;
        }
        return text;
    }

    ReportPen TakePen() {
        ReportPen pen;
        pen.width = Take<int>();
        pen.dotted = Take<bool>();
        pen.color = Take<QColor>();
        return pen;
    }

    template <class T>
    std::optional<T> TakeOptional(T (Unpacker::*take)()) {
        if (!Take<bool>())
            return std::nullopt;
        return (this->*take)();
    }

    QColor TakeColor() { return Take<QColor>(); }

private:
    const char* at_;
    const char* end_;
};

// Put takes each field's size from its declared type, while TakeFont names the type itself. A
// field that is added, moved or given another type needs the same change there.
void PutFont(Packer& packer, const ReportFont& font) {
    packer.Put(Item::Font);
    packer.Put(font.name);
    packer.Put(font.size);
    packer.Put(font.bold);
    packer.Put(font.underline);
    packer.Put(font.color);
    packer.Put(font.rotation);
    packer.Put(font.background);
}

ReportFont TakeFont(Unpacker& unpacker) {
    ReportFont font;
    font.name = unpacker.TakeText();
    font.size = unpacker.Take<double>();
    font.bold = unpacker.Take<bool>();
    font.underline = unpacker.Take<bool>();
    font.color = unpacker.TakeColor();
    font.rotation = unpacker.Take<int>();
    font.background = unpacker.TakeOptional(&Unpacker::TakeColor);
    return font;
}

/// Packs one page's marks; its bitmaps go to `images`.
class PagePacker {
public:
    explicit PagePacker(std::vector<QImage>& images) : images_(images) {}

    void operator()(const TextMark& mark) {
        // Texts in fonts A, A, B pack as font A, text, text, font B, text. The font and the pen
        // are remembered apart, so a line between two texts does not make the font be written
        // again.
        if (!font_ || *font_ != mark.font) {
            PutFont(packer_, mark.font);
            font_ = mark.font;
        }
        packer_.Put(Item::Text);
        packer_.Put(mark.x);
        packer_.Put(mark.y);
        packer_.Put(mark.text);
    }

    void operator()(const LineMark& mark) {
        if (!pen_ || !SamePen(*pen_, mark.pen)) {
            packer_.Put(Item::Pen);
            packer_.Put(mark.pen);
            pen_ = mark.pen;
        }
        packer_.Put(Item::Line);
        packer_.Put(static_cast<quint32>(mark.points.size()));
        for (const QPointF& point : mark.points) {
            packer_.Put(point.x());
            packer_.Put(point.y());
        }
    }

    void operator()(const ShapeMark& mark) {
        packer_.Put(Item::Shape);
        packer_.Put(mark.kind);
        packer_.Put(mark.box);
        // The outline is written whole with its shape and leaves pen_ alone, since Unpack does not
        // change the running pen for a shape either.
        packer_.Put(mark.outline);
        packer_.Put(mark.fill);
    }

    void operator()(const BitmapMark& mark) {
        packer_.Put(Item::Bitmap);
        // The place is the list's size before the image is added, so the first image on a page is
        // 0. This holds because images_ is empty whenever Finish starts to pack.
        packer_.Put(static_cast<quint32>(images_.size()));
        packer_.Put(mark.box);
        images_.push_back(mark.image);
    }

    void operator()(const BarsMark& mark) {
        packer_.Put(Item::Bars);
        packer_.Put(mark.fill);
        packer_.Put(static_cast<quint32>(mark.boxes.size()));
        for (const QRectF& box : mark.boxes)
            packer_.Put(box);
    }

    const QByteArray& Bytes() const { return packer_.Bytes(); }

private:
    static bool SamePen(const ReportPen& one, const ReportPen& other) {
        return one.width == other.width && one.dotted == other.dotted && one.color == other.color;
    }

    Packer packer_;
    std::vector<QImage>& images_;
    std::optional<ReportFont> font_;
    std::optional<ReportPen> pen_;
};

std::vector<PageMark> Unpack(const QByteArray& packed, const std::vector<QImage>& images) {
    std::vector<PageMark> marks;
    Unpacker unpacker(packed);
    ReportFont font;
    ReportPen pen;
    while (!unpacker.AtEnd()) {
        switch (unpacker.Take<Item>()) {
            case Item::Font: font = TakeFont(unpacker); break;
            case Item::Pen: pen = unpacker.TakePen(); break;
            case Item::Text: {
                // Read into locals because the text comes last in the bytes but first in TextMark,
                // whose braces are evaluated from left to right.
                const double x = unpacker.Take<double>();
                const double y = unpacker.Take<double>();
                marks.emplace_back(TextMark{unpacker.TakeText(), x, y, font});
                break;
            }
            case Item::Line: {
                QPolygonF points(unpacker.Take<quint32>());
                for (QPointF& point : points) {
                    point.setX(unpacker.Take<double>());
                    point.setY(unpacker.Take<double>());
                }
                marks.emplace_back(LineMark{std::move(points), pen});
                break;
            }
            case Item::Shape: {
                ShapeMark shape;
                shape.kind = unpacker.Take<ShapeMark::Kind>();
                shape.box = unpacker.TakeBox();
                shape.outline = unpacker.TakeOptional(&Unpacker::TakePen);
                shape.fill = unpacker.TakeOptional(&Unpacker::TakeColor);
                marks.emplace_back(std::move(shape));
                break;
            }
            case Item::Bitmap: {
                const QImage& image = images.at(unpacker.Take<quint32>());
                marks.emplace_back(BitmapMark{image, unpacker.TakeBox()});
                break;
            }
            case Item::Bars: {
                BarsMark bars;
                bars.fill = unpacker.TakeColor();
                bars.boxes.resize(unpacker.Take<quint32>());
                for (QRectF& box : bars.boxes)
                    box = unpacker.TakeBox();
                marks.emplace_back(std::move(bars));
                break;
            }
        }
    }
    return marks;
}

}  // namespace

std::vector<PageMark> ReportPage::Marks() const {
    if (packed_.isEmpty())
        return open_;
    return Unpack(qUncompress(packed_), images_);
}

std::vector<TextMark> ReportPage::Texts() const {
    std::vector<TextMark> texts;
    // Marks returns a fresh list, so moving texts out of it leaves the page as it was.
    for (PageMark& mark : Marks()) {
        if (auto* text = std::get_if<TextMark>(&mark))
            texts.push_back(std::move(*text));
    }
    return texts;
}

void ReportPage::Add(PageMark mark) {
    if (!packed_.isEmpty()) {
        // Unpacked before packed_ and images_ are cleared, since Marks reads both. The page is
        // then open again until the next Finish.
        open_ = Marks();
        packed_.clear();
        images_.clear();
    }
    open_.push_back(std::move(mark));
}

void ReportPage::Finish() {
    // Also covers a second Finish: open_ is then empty, and the packed marks stay as they are.
    if (open_.empty())
        return;
    PagePacker packer(images_);
    for (const PageMark& mark : open_)
        std::visit(packer, mark);
    // A page's texts repeat their lines, fonts and words: packed small, a large job's pages take a quarter of it.
    packed_ = qCompress(packer.Bytes(), kPackLevel);
    packed_.squeeze();
    // Let go of the room that the marks grew into, not only of the marks.
    std::vector<PageMark>().swap(open_);
}

}  // namespace korvel
