// Text files as the shop's other programs expect them: Windows-1252, lines ending in CR LF.
// Failures throw `FileError`.
#pragma once

#include <QStringList>
#include <memory>

namespace korvel {

class PendingFile;

/// A character that the code page lacks becomes "?".
QByteArray ToWindows1252(QStringView text);
QString FromWindows1252(QByteArrayView bytes);
/// The text of a file that another program may have written either way: UTF-8 when the bytes are UTF-8 (a leading
/// byte-order mark is dropped), and otherwise Windows-1252.
QString FromUtf8OrWindows1252(QByteArrayView bytes);

/// Lines may end in CR LF, LF or CR. A final line break starts no further line.
QStringList SplitLines(QStringView text);

QString ReadTextFile(const QString& path);
QStringList ReadLines(const QString& path);
/// Both replace the file safely. `WriteTextFile` leaves line breaks as they are given.
void WriteTextFile(const QString& path, QStringView text);
void WriteLines(const QString& path, const QStringList& lines);
/// For a file that people read in the desktop's text editors rather than one that programs read: UTF-8, lines
/// ending in CR LF, so that it reads the same wherever it is opened or mailed. Replaces the file safely.
void WriteUtf8Lines(const QString& path, const QStringList& lines);
/// For logs: the file is made when missing, and the line survives a crash of the program.
void AppendLine(const QString& path, const QString& line);

/// Writes a long file through a buffer. The file appears, whole, at `Close`; without that the old one stays.
class TextWriter {
public:
    explicit TextWriter(const QString& path);
    ~TextWriter();

    void Write(const QString& text);
    void WriteLine(const QString& line = {});
    void Close();

private:
    std::unique_ptr<PendingFile> file_;
    QByteArray buffer_;
};

}  // namespace korvel
