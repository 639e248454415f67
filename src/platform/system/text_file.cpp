/*
 * Converts text to and from single-byte and UTF-8 form, and reads and writes text files with it.
 * Writing a whole file goes through `PendingFile`, by way of `WriteFileBytes` or `TextWriter`, so
 * the target changes only once everything is written. `AppendLine` is the exception and adds to
 * the file in place. Lines are split at "\r\n", "\r" or "\n" and written with "\r\n".
 */
#include "platform/system/text_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <QStringDecoder>

#include "platform/system/posix.h"
#include "platform/system/safe_replace.h"

namespace korvel {
namespace {

// Where the code page differs from Latin-1. Its five unused bytes stand for themselves, so every file reads back.
constexpr int kFirstSpecial = 0x80;
constexpr std::array<char16_t, 32> kSpecials = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr qsizetype kBufferSize = 64 * 1024;

bool IsSpecial(char16_t code) {
    return code >= kFirstSpecial && code < kFirstSpecial + kSpecials.size();
}

char ByteOf(char16_t code) {
    // Codes up to 0xFF outside the special range stand for themselves; the others are looked up by
    // position: 0x2022 is entry 21, so it becomes 0x80 + 21 = 0x95. What the table lacks becomes
    // "?".
    if (code <= 0xFF && !IsSpecial(code))
        return static_cast<char>(code);
    const auto special = std::ranges::find(kSpecials, code);
    return special == kSpecials.end() ? '?' : static_cast<char>(kFirstSpecial + (special - kSpecials.begin()));
}

}  // namespace

QByteArray ToWindows1252(QStringView text) {
    QByteArray bytes(text.size(), Qt::Uninitialized);
    std::transform(text.utf16(), text.utf16() + text.size(), bytes.data(), ByteOf);
    return bytes;
}

QString FromWindows1252(QByteArrayView bytes) {
    QString text = QString::fromLatin1(bytes);
    for (QChar& c : text) {
        if (IsSpecial(c.unicode()))
            c = kSpecials[c.unicode() - kFirstSpecial];
    }
    return text;
}

QString FromUtf8OrWindows1252(QByteArrayView bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    // Stateless, so that a sequence cut off at the end counts as an error instead of waiting for
    // more input.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Decoding happens on conversion to `QString`; with `auto` nothing would be decoded yet when
    // `hasError` is asked.
    QString text = utf8(bytes);
    return utf8.hasError() ? FromWindows1252(bytes) : text;
}

// A break ends a line rather than starting one: "a\r\n\nb\n" gives "a", "" and "b", with no empty
// line at the end.
QStringList SplitLines(QStringView text) {
    QStringList lines;
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = start;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        lines << text.sliced(start, end - start).toString();
        start = end + (text.sliced(end).startsWith(u"\r\n") ? 2 : 1);
    }
    return lines;
}

QString ReadTextFile(const QString& path) {
    return FromWindows1252(ReadFileBytes(path));
}

QStringList ReadLines(const QString& path) {
    return SplitLines(ReadTextFile(path));
}

void WriteTextFile(const QString& path, QStringView text) {
    WriteFileBytes(path, ToWindows1252(text));
}

void WriteLines(const QString& path, const QStringList& lines) {
    TextWriter writer(path);
    for (const QString& line : lines)
        writer.WriteLine(line);
    writer.Close();
}

void WriteUtf8Lines(const QString& path, const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    WriteFileBytes(path, bytes);
}

void AppendLine(const QString& path, const QString& line) {
    const int descriptor = open(NativePath(path), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (descriptor < 0)
        throw FileError(FileStep::Open, path, LastSystemError());
    const bool written = WriteAll(descriptor, ToWindows1252(line).append("\r\n"));
    // `close` stands first so that it also runs after a failed write.
    if (close(descriptor) != 0 || !written)
        throw FileError(FileStep::Write, path, LastSystemError());
}

TextWriter::TextWriter(const QString& path) : file_(std::make_unique<PendingFile>(path)) {}
// Commits nothing: a writer dropped before `Close` leaves the target as it was.
TextWriter::~TextWriter() = default;

void TextWriter::Write(const QString& text) {
    buffer_ += ToWindows1252(text);
    if (buffer_.size() >= kBufferSize)
        file_->Write(std::exchange(buffer_, {}));
}

void TextWriter::WriteLine(const QString& line) {
    Write(line);
    buffer_ += "\r\n";
}

// Must come last and only once: `Commit` closes the descriptor, and a second one fails on it.
void TextWriter::Close() {
    file_->Write(std::exchange(buffer_, {}));
    file_->Commit();
}

}  // namespace korvel
