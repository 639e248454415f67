/*
 * Unpacks a ZIP package from memory into named parts and packs such parts into a new one. Reading
 * first goes through the directory of entries and refuses by claimed sizes, and only then
 * allocates and unpacks, so the claimed size can serve as the buffer size. Writing lets libzip
 * build the archive in a memory source and reads the bytes back once the archive is closed. Much
 * of the code settles who frees a source when a libzip call fails.
 */
#include "platform/workbook/zip_package.h"

#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/system/error.h"
#include "platform/workbook/workbook_original.h"

namespace korvel {

namespace {

constexpr zip_uint64_t kMaxPart = 256ull << 20;
constexpr zip_uint64_t kMaxTotal = kMaxWorkbookFile;
constexpr zip_int64_t kMaxParts = 10000;
// The XML of a real sheet packs to a tenth or a fiftieth of its size; beyond a few megabytes, a part or a
// package that claims to unpack to more than this many times its packed size was made to fill the memory.
constexpr zip_uint64_t kBombRatio = 200;
constexpr zip_uint64_t kBombFloor = 16ull << 20;

bool LooksLikeBomb(zip_uint64_t size, zip_uint64_t packed) {
    // Dividing instead of multiplying cannot overflow, and a packed size of 0 needs no special
    // case. 20 MiB is 20971520 bytes, and a 200th of that is 104857, so such a part is refused
    // when it is packed into fewer bytes. At 16 MiB or less the ratio is not looked at.
    return size > kBombFloor && size / kBombRatio > packed;
}

/// Refuses the package by the sizes that its entries claim, before any is unpacked.
std::vector<zip_stat_t> CheckedEntries(zip_t* archive) {
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0 || count > kMaxParts)
        throw Malformed{};
    std::vector<zip_stat_t> entries(static_cast<std::size_t>(count));
    zip_uint64_t total = 0;
    zip_uint64_t packed = 0;
    bool tooLarge = false;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t& stat = entries[static_cast<std::size_t>(i)];
        if (zip_stat_index(archive, i, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) ||
            !(stat.valid & ZIP_STAT_NAME) || !(stat.valid & ZIP_STAT_COMP_SIZE)) {
            throw Malformed{};
        }
        if (LooksLikeBomb(stat.size, stat.comp_size))
            throw Refused{ReadFailure::Bomb};
        // One byte over the limit is enough to trip it, so a larger claim is cut to that and
        // cannot wrap the sum round to a small number.
        total += std::min(stat.size, kMaxTotal + 1);
        packed += stat.comp_size;
        // Only noted here, so that a later entry, or the package as a whole, can still be reported
        // as a bomb, which takes precedence over being too large.
        tooLarge = tooLarge || stat.size > kMaxPart || total > kMaxTotal;
    }
    if (LooksLikeBomb(total, packed))
        throw Refused{ReadFailure::Bomb};
    if (tooLarge)
        throw Refused{ReadFailure::TooLarge};
    return entries;
}

}  // namespace

PackageParts ReadZipPackage(const QByteArray& bytes) {
    zip_error_t error;
    zip_error_init(&error);
    // The 0 means that libzip neither copies nor frees the buffer, so `bytes` has to outlive the
    // archive.
    zip_source_t* source = zip_source_buffer_create(bytes.constData(), bytes.size(), 0, &error);
    if (!source)
        throw Malformed{};
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    zip_error_fini(&error);
    if (!archive) {
        // A failed open leaves the source with the caller; after a successful one it belongs to
        // the archive.
        zip_source_free(source);
        throw Malformed{};
    }
    struct Closer {
        zip_t* archive;
        // Runs on the throws below as well as on return; discarding closes the archive without
        // writing.
        ~Closer() { zip_discard(archive); }
    } closer{archive};
    const std::vector<zip_stat_t> entries = CheckedEntries(archive);
    PackageParts parts;
    for (const zip_stat_t& stat : entries) {
        zip_file_t* file = zip_fopen_index(archive, stat.index, 0);
        if (!file)
            throw Malformed{};
        // Left unfilled because a read that falls short of the whole size throws below.
        QByteArray content(static_cast<qsizetype>(stat.size), Qt::Uninitialized);
        const zip_int64_t read = stat.size ? zip_fread(file, content.data(), stat.size) : 0;
        zip_fclose(file);
        if (read != static_cast<zip_int64_t>(stat.size))
            throw Malformed{};
        parts.emplace_back(QString::fromUtf8(stat.name), std::move(content));
    }
    return parts;
}

QByteArray WriteZipPackage(const PackageParts& parts) {
    const auto fail = [] { return Error("The workbook's package could not be written."); };
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* memory = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_error_fini(&error);
    if (!memory)
        throw fail();
    // The archive takes over one reference and gives it up when it closes; this second one keeps
    // the memory alive for reading the result.
    zip_source_keep(memory);
    zip_t* archive = zip_open_from_source(memory, ZIP_TRUNCATE, nullptr);
    if (!archive) {
        zip_source_free(memory);
        throw fail();
    }
    for (const auto& [name, content] : parts) {
        // The archive owns each copy until it is written; an empty part has none.
        void* copy = content.isEmpty() ? nullptr : std::malloc(content.size());
        if (!content.isEmpty() && !copy)
            throw fail();
        if (copy)
            std::memcpy(copy, content.constData(), content.size());
        zip_source_t* part = zip_source_buffer(archive, copy, content.size(), copy ? 1 : 0);
        if (!part) {
            std::free(copy);
            zip_discard(archive);
            zip_source_free(memory);
            throw fail();
        }
        const QByteArray utf8 = name.toUtf8();
        // With the overwrite flag a repeated name replaces the earlier entry, so the last part of
        // that name wins. On failure the source is still ours to free.
        if (zip_file_add(archive, utf8.constData(), part, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(part);
            zip_discard(archive);
            zip_source_free(memory);
            throw fail();
        }
    }
    if (zip_close(archive) != 0) {
        // A failed close leaves the archive open, so it has to be discarded as well.
        zip_discard(archive);
        zip_source_free(memory);
        throw fail();
    }
    QByteArray bytes;
    zip_stat_t stat;
    if (zip_source_stat(memory, &stat) != 0 || zip_source_open(memory) != 0) {
        zip_source_free(memory);
        throw fail();
    }
    bytes.resize(static_cast<qsizetype>(stat.size));
    const zip_int64_t read = zip_source_read(memory, bytes.data(), stat.size);
    zip_source_close(memory);
    zip_source_free(memory);
    if (read != static_cast<zip_int64_t>(stat.size))
        throw fail();
    return bytes;
}

}  // namespace korvel
