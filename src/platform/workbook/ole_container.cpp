/*
 * Reads the streams of an OLE2 compound file into memory and writes such a file from streams, with
 * libgsf doing the work on the format. Reading walks the tree of folders and returns a flat list
 * of paths with their bytes, which share the file's buffer where a stream is contiguous in it.
 * Writing recreates the folders from the paths and sends libgsf's output to a small GObject class
 * that fills a QByteArray. Children are closed before their folders and the root last, before the
 * finished array is cut to its length.
 */
#include "platform/workbook/ole_container.h"

#include <gsf/gsf.h>

#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/system/error.h"
#include "platform/workbook/bytes.h"

namespace korvel {

namespace {

// The limit for a single stream; a larger one is refused as TooLarge rather than as damage. The
// next limit stops a file whose directory lists an absurd number of entries.
constexpr gsf_off_t kMaxStream = 512 * 1024 * 1024;
constexpr int kMaxStreams = 4096;

// Takes over one reference and drops it when it goes out of scope, also when an exception passes.
// It may hold null. Copying is ruled out because two holders would drop the same reference twice.
template <class Object>
struct GObjectHolder {
    Object* object = nullptr;
    explicit GObjectHolder(Object* o) : object(o) {}
    ~GObjectHolder() {
        if (object)
            g_object_unref(object);
    }
    GObjectHolder(const GObjectHolder&) = delete;
    GObjectHolder& operator=(const GObjectHolder&) = delete;
};

/// A stream whose sectors lie in order in the file is read where it is, sharing the file's bytes.
QByteArray StreamBytes(const QByteArray& file, const guint8* data, qsizetype size) {
    // Compared as integers, since ordering pointers into unrelated buffers is not defined in C++.
    const auto begin = reinterpret_cast<std::uintptr_t>(file.constData());
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    // Written with subtractions so that nothing can overflow; the size test before it keeps the
    // last one from going negative. In a file of 10000 bytes, a stream of 4096 at offset 5904 just
    // fits and is shared.
    if (start >= begin && size <= file.size() && start - begin <= static_cast<std::uintptr_t>(file.size() - size))
        return SharedPart(file, static_cast<qsizetype>(start - begin), size);
    // The bytes lie in a buffer that belongs to libgsf's input, so they are copied before that
    // object goes.
    return QByteArray(reinterpret_cast<const char*>(data), size);
}

// Appends the streams of one folder and calls itself for folders inside it. The depth limit bounds
// the recursion on files whose folders nest too deep. A folder without streams leaves no trace in
// the list.
void Collect(const QByteArray& file, GsfInfile* folder, const QString& prefix, int depth,
             std::vector<std::pair<QString, QByteArray>>& streams) {
    if (depth > 8)
        throw Malformed{};
    const int count = gsf_infile_num_children(folder);
    for (int i = 0; i < count; ++i) {
        if (streams.size() >= kMaxStreams)
            throw Malformed{};
        GObjectHolder<GsfInput> child(gsf_infile_child_by_index(folder, i));
        if (!child.object)
            throw Malformed{};
        const QString name = prefix + QString::fromUtf8(gsf_input_name(child.object));
        // libgsf gives streams of a compound file the folder type as well, and a negative number
        // of children tells them apart.
        if (GSF_IS_INFILE(child.object) && gsf_infile_num_children(GSF_INFILE(child.object)) >= 0) {
            Collect(file, GSF_INFILE(child.object), name + "/", depth + 1, streams);
            continue;
        }
        const gsf_off_t size = gsf_input_size(child.object);
        if (size < 0)
            throw Malformed{};
        if (size > kMaxStream)
            throw Refused{ReadFailure::TooLarge};
        // An empty stream is listed without a read, since null from the read below counts as
        // damage.
        if (size == 0) {
            streams.emplace_back(name, QByteArray());
            continue;
        }
        const guint8* data = gsf_input_read(child.object, static_cast<std::size_t>(size), nullptr);
        if (!data)
            throw Malformed{};
        streams.emplace_back(name, StreamBytes(file, data, static_cast<qsizetype>(size)));
    }
}

// Opens a new stream at the path, making the folders that are not there yet. For "A/B/C" it looks
// up or makes "A/" and "A/B/", then adds C. The list keeps one folder per path, so that two
// streams of "A" share it. The caller closes and releases the stream; the folders stay open for
// later streams.
GsfOutput* ChildOf(GsfOutfile* root, const QString& path, std::vector<std::pair<QString, GsfOutfile*>>& folders) {
    const QStringList parts = path.split('/');
    GsfOutfile* folder = root;
    QString sofar;
    for (int i = 0; i + 1 < parts.size(); ++i) {
        sofar += parts[i] + "/";
        const auto at = std::find_if(folders.begin(), folders.end(), [&](const auto& f) { return f.first == sofar; });
        if (at != folders.end()) {
            folder = at->second;
            continue;
        }
        GsfOutput* made = gsf_outfile_new_child(folder, parts[i].toUtf8().constData(), TRUE);
        if (!made)
            throw Error("The workbook's container could not be written.");
        folder = GSF_OUTFILE(made);
        folders.emplace_back(sofar, folder);
    }
    GsfOutput* child = gsf_outfile_new_child(folder, parts.last().toUtf8().constData(), FALSE);
    if (!child)
        throw Error("The workbook's container could not be written.");
    return child;
}

/// A container's bytes, written straight into an array that is given room for all of them at the start, so that
/// a large workbook is neither copied as its buffer fills nor copied out of the buffer at the end.
struct BytesOutput {
    // Must stay the first member: GObject treats the start of the structure as its parent, and
    // WriteBytes casts the pointer back.
    GsfOutput output;
    // Borrowed from WriteOleStreams, whose array outlives the sink.
    QByteArray* bytes;
};

// Writes at libgsf's position, which may lie before the end when it goes back to fill in the
// header. With 1000 bytes present, 300 bytes at 900 overwrite 100 and append 200. A position past
// the end is first reached with zeros.
gboolean WriteBytes(GsfOutput* output, std::size_t count, const guint8* data) {
    QByteArray& bytes = *reinterpret_cast<BytesOutput*>(output)->bytes;
    const auto at = static_cast<qsizetype>(output->cur_offset);
    const auto* from = reinterpret_cast<const char*>(data);
    auto size = static_cast<qsizetype>(count);
    if (at < bytes.size()) {
        const qsizetype over = std::min(size, bytes.size() - at);
        std::memcpy(bytes.data() + at, from, static_cast<std::size_t>(over));
        from += over;
        size -= over;
    } else if (at > bytes.size()) {
        bytes.append(at - bytes.size(), '\0');
    }
    bytes.append(from, size);
    return TRUE;
}

// The position is kept by libgsf itself.
gboolean SeekBytes(GsfOutput*, gsf_off_t, GSeekType) {
    return TRUE;
}

// Nothing is buffered here, so there is nothing left to write.
gboolean CloseBytes(GsfOutput*) {
    return TRUE;
}

GType BytesOutputType() {
    // Registered once, on the first call, because a GObject type name can be registered a single
    // time in a process.
    static const GType type = g_type_register_static_simple(
        GSF_OUTPUT_TYPE, "KorvelBytesOutput", sizeof(GsfOutputClass),
        [](gpointer type, gpointer) {
            auto* output = static_cast<GsfOutputClass*>(type);
            output->Write = WriteBytes;
            output->Seek = SeekBytes;
            output->Close = CloseBytes;
        },
        sizeof(BytesOutput), nullptr, GTypeFlags{});
    return type;
}

/// Room for the streams' bytes, their sectors' padding and the tables that chain the sectors.
qsizetype ContainerRoom(const std::vector<std::pair<QString, std::vector<QByteArrayView>>>& streams) {
    qsizetype room = 4096;
    for (const auto& [path, pieces] : streams) {
        room += 1024;
        for (const QByteArrayView content : pieces)
            room += content.size();
    }
    return room + room / 64;
}

}  // namespace

std::vector<std::pair<QString, QByteArray>> ReadOleStreams(const QByteArray& bytes) {
    // FALSE keeps ownership with the caller and makes no copy. The streams can then be recognised
    // as parts of the same buffer in StreamBytes.
    GObjectHolder<GsfInput> input(
        gsf_input_memory_new(reinterpret_cast<const guint8*>(bytes.constData()), bytes.size(), FALSE));
    GError* error = nullptr;
    GObjectHolder<GsfInfile> root(gsf_infile_msole_new(input.object, &error));
    // The message is dropped, as a missing root already says that this is no compound file.
    if (error)
        g_error_free(error);
    if (!root.object)
        throw Malformed{};
    std::vector<std::pair<QString, QByteArray>> streams;
    Collect(bytes, root.object, {}, 0, streams);
    return streams;
}

QByteArray WriteOleStreams(const std::vector<std::pair<QString, QByteArray>>& streams) {
    std::vector<std::pair<QString, std::vector<QByteArrayView>>> pieces;
    pieces.reserve(streams.size());
    // The pieces are views of the caller's arrays, so no content is copied on the way to the other
    // overload.
    for (const auto& [path, content] : streams)
        pieces.emplace_back(path, std::vector<QByteArrayView>{content});
    return WriteOleStreams(pieces);
}

QByteArray WriteOleStreams(const std::vector<std::pair<QString, std::vector<QByteArrayView>>>& streams) {
    QByteArray bytes;
    bytes.reserve(ContainerRoom(streams));
    GObjectHolder<GsfOutput> sink(GSF_OUTPUT(g_object_new(BytesOutputType(), nullptr)));
    // Has to be set before the container is opened on the sink, because WriteBytes follows the
    // pointer unchecked.
    reinterpret_cast<BytesOutput*>(sink.object)->bytes = &bytes;
    GsfOutfile* root = gsf_outfile_msole_new(sink.object);
    if (!root)
        throw Error("The workbook's container could not be written.");
    std::vector<std::pair<QString, GsfOutfile*>> folders;
    bool written = true;
    for (const auto& [path, pieces] : streams) {
        GsfOutput* child = ChildOf(root, path, folders);
        for (const QByteArrayView content : pieces) {
            // After a failed write the remaining ones are skipped, but the loop goes on so that
            // streams and folders are still closed and released. The error is thrown once that is
            // done.
            written =
                written && gsf_output_write(child, content.size(), reinterpret_cast<const guint8*>(content.data()));
        }
        gsf_output_close(child);
        g_object_unref(child);
    }
    // A folder is listed after the one it lies in, so going backwards closes inner folders first.
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
        gsf_output_close(GSF_OUTPUT(it->second));
        g_object_unref(it->second);
    }
    // Closing the root completes the container, so the size is not final before this.
    gsf_output_close(GSF_OUTPUT(root));
    g_object_unref(root);
    if (!written)
        throw Error("The workbook's container could not be written.");
    bytes.truncate(static_cast<qsizetype>(gsf_output_size(sink.object)));
    return bytes;
}

}  // namespace korvel
