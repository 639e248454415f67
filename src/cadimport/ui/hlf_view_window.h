// The HLF viewer: a project database's rows and the summary of its pipe types, before it is converted.
#pragma once

#include <QString>
#include <memory>

class QWidget;

namespace korvel {

class TModDB;

/// Shows the viewer over `owner`; nothing when the file cannot be read (the user has been told).
std::unique_ptr<QWidget> ShowHlfView(TModDB& db, const QString& path, QWidget* owner);
/// The copy that the viewer edits, which a conversion of its file reads while it holds changes; empty when it has
/// none, or none that the file lacks.
QString HlfViewCopyOf(const QWidget* viewer, const QString& source);

}  // namespace korvel
