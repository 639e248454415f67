// The file layer under every database we open: a journal's writes are gathered and handed on at its next sync.
#pragma once

namespace korvel {

/// The name of the layer, for `sqlite3_open_v2`. SQLite writes a rollback journal page by page, three small writes
/// each, and counts on none of them before it syncs the journal: so they are kept in memory and written in one piece
/// just before that sync, or sooner when the journal is written elsewhere, closed, or outgrows its buffer. Reads,
/// sizes and cuts see them in memory, and a write that the disk refuses leaves them there, for the undo to read.
/// The database file itself, and everything else SQLite opens, goes straight to the operating system as before.
const char* JournalBufferingLayer();

}  // namespace korvel
