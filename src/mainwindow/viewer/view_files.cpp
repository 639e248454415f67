#include "mainwindow/viewer/view_files.h"

#include <QUrl>

#include "platform/system/files.h"
#include "platform/system/ini_file.h"
#include "platform/system/paths.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

constexpr char kLayoutSection[] = "Layouts";
constexpr char kFilterSection[] = "Filter";

std::optional<QString> AskPath(Prompts& prompts, FileBox::Kind use, ViewFileKind kind, const QString& proposal) {
    const bool isView = kind == ViewFileKind::View;
    const QString extension = isView ? ".V_F" : ".L_F";
    const auto chosen = prompts.ChooseFile(
        {use, isView ? "View" : "Layout", proposal + extension, isView ? "ViewFiles (*.V_F)" : "LayoutFiles (*.L_F)"});
    if (!chosen)
        return std::nullopt;
    return ExtractPathPart(*chosen) + ExtractNamePart(*chosen).section('.', 0, 0) + extension;
}

/// A field may hold line breaks, and letters that an INI file cannot.
QString Escaped(const QString& text) {
    return QUrl::toPercentEncoding(text, "{}[]:, ").replace(' ', "%20");
}

QString Unescaped(const QString& text) {
    return QUrl::fromPercentEncoding(text.toLatin1());
}

}  // namespace

void SaveViewFile(Prompts& prompts, ViewFileKind kind, const QString& proposal, const TableView& view) {
    const bool isView = kind == ViewFileKind::View;
    ShowInfo(
        prompts,
        isView
            ? "Enter a New name for a New View and press Open in the following screen to save the View into a new file."
            : "Enter a New name for a New Layout and press Open in the following screen to save the layout into a new "
              "file.",
        "Note");
    const auto path = AskPath(prompts, FileBox::Kind::Save, kind, proposal);
    if (!path)
        return;
    const QString name = ChangeFileExt(ExtractNamePart(*path), "");
    if (!isView && name.toLower() == "_initial") {
        ShowInfo(prompts, "The Initial layout file can not be altered.", "Problem");
        return;
    }
    const QString question = "Overwrite existing " + (isView ? *path + " view file?" : name + " layout file?");
    if (FileExists(*path) && !prompts.Confirm(question, "Confirmation"))
        return;

    IniFile file(*path);
    file.WriteString(kLayoutSection, "Columns", Escaped(view.columns));
    file.EraseSection(kFilterSection);
    for (auto entry = view.filter.begin(); isView && entry != view.filter.end(); ++entry)
        file.WriteString(kFilterSection, Escaped(entry.key()), Escaped(entry.value()));
    file.Save();
    if (!isView)
        ShowInfo(prompts, "Layout file " + name + " has been saved.", "Saved");
}

std::optional<TableView> LoadViewFile(Prompts& prompts, ViewFileKind kind, const QString& proposal) {
    const auto path = AskPath(prompts, FileBox::Kind::Open, kind, proposal);
    if (!path)
        return std::nullopt;
    if (!FileExists(*path)) {
        ShowInfo(
            prompts,
            kind == ViewFileKind::View ? "The View file could not be found." : "The layout file could not be found.",
            "Problem");
        return std::nullopt;
    }
    const IniFile file(*path);
    TableView view{Unescaped(file.ReadString(kLayoutSection, "Columns")), {}};
    for (const QString& field : file.Names(kFilterSection))
        view.filter[Unescaped(field)] = Unescaped(file.ReadString(kFilterSection, field));
    return view;
}

}  // namespace korvel
