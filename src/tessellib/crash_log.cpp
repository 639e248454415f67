#include "tessellib/crash_log.h"

#include "platform/system/text_file.h"
#include "tessellib/text.h"

namespace korvel {
namespace {

constexpr char kRegisterDump[] = "Main Thread ID =";
constexpr char kStackHeading[] = "Call stack:";

constexpr const char* kLibraryMarkers[] = {" (Classes",  " (Controls",  " (Stdctrls", " (variants.",  " (sysutils.",
                                           " (Forms",    " (Registry",  " (Menus",    " (Graphics",   " (DB.",
                                           " (ADODB.",   " (OleCtrls.", " (Comobj.",  " (Dialogs",    " (FmxUtils",
                                           " (FileCtrl", " (ExtCtrls",  " (System",   " (GETMEM.INC", " (cx",
                                           " (dx",       " (RPShell.",  " (Rpbase.",  " (RPSystem."};

constexpr const char* kLibraryWords[] = {"WndProc",  "Procedure", "Control", "Forms",          "System",
                                         "Sysutils", "Stdctrls",  "Classes", "initialization", "Thread"};

QString WithoutNoise(QString line) {
    if (line.contains("Recursive call") || line.contains("Procedure: UNKNOWN"))
        return {};
    if (line.contains("in module "))
        line = line.left(std::max<qsizetype>(0, line.indexOf("in module") - 1)) + ": ";
    if (line.contains("Module: "))
        return " ";
    return line.contains("-----") ? QString() : line;
}

bool IsAboutLibrary(const QString& line) {
    return std::ranges::any_of(kLibraryWords, [&](const char* word) { return line.contains(word); });
}

}  // namespace

CondensedLog ReadExceptionLogText(const QString& path) {
    CondensedLog log;
    QString condensed;
    QString stack;
    bool inStack = false;
    int number = 0;
    for (const QString& written : ReadLines(path)) {
        QString line = RemoveBetween(':', ']', written);
        if (++number == 3)
            log.crashLogLine3 = line;
        line = WithoutNoise(Trim(line).isEmpty() ? line : KeepPrintable(line));
        if (line.contains(kRegisterDump))
            break;
        if (line.contains(kStackHeading)) {
            inStack = true;
            continue;
        }
        if (inStack)
            stack += line;
        if (!IsAboutLibrary(line) && !condensed.contains(line))
            condensed += line;
    }
    condensed = StripLibraryEntries(condensed);
    log.crashLogStack = TextFromParenthesis(condensed);
    log.text = QString(condensed + " *** " + stack).replace(", line ", ":").replace(") (", " ").remove(".cpp");
    log.text.replace("  (", " (");
    return log;
}

QString TextBeforeMarker(const QString& text, const QString& marker) {
    return text.left(text.indexOf(marker, 0, Qt::CaseInsensitive));
}

QString CutMarkedSpans(QString text, const QString& marker) {
    for (qsizetype start = 0; (start = text.indexOf(marker, start, Qt::CaseInsensitive)) >= 0;) {
        const qsizetype end = text.indexOf(')', start);
        if (end < 0)
            break;
        text.remove(start, end + 1 - start);
    }
    return text;
}

QString StripLibraryEntries(const QString& text) {
    QString stripped = TextBeforeMarker(text, kRegisterDump);
    for (const char* marker : kLibraryMarkers)
        stripped = CutMarkedSpans(std::move(stripped), marker);
    return stripped;
}

QString TextFromParenthesis(const QString& text) {
    return text.mid(std::max<qsizetype>(0, text.indexOf('(')));
}

}  // namespace korvel
