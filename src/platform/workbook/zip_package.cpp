#include "platform/workbook/zip_package.h"

#include <zip.h>

#include <cstdlib>
#include <cstring>

#include "platform/system/error.h"
#include "platform/workbook/workbook_original.h"

namespace korvel {

namespace {

// No workbook of a shop comes near these; a file that claims more is damaged or hostile.
constexpr zip_uint64_t kMaxPart = 256ull << 20;
constexpr zip_uint64_t kMaxTotal = 1ull << 30;
constexpr zip_int64_t kMaxParts = 10000;

}  // namespace

PackageParts ReadZipPackage(const QByteArray& bytes) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.constData(), bytes.size(), 0, &error);
    if (!source)
        throw Malformed{};
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    zip_error_fini(&error);
    if (!archive) {
        zip_source_free(source);
        throw Malformed{};
    }
    struct Closer {
        zip_t* archive;
        ~Closer() { zip_discard(archive); }
    } closer{archive};
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0 || count > kMaxParts)
        throw Malformed{};
    PackageParts parts;
    zip_uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive, i, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) ||
            !(stat.valid & ZIP_STAT_NAME)) {
            throw Malformed{};
        }
        total += stat.size;
        if (stat.size > kMaxPart || total > kMaxTotal)
            throw Malformed{};
        zip_file_t* file = zip_fopen_index(archive, i, 0);
        if (!file)
            throw Malformed{};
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
        if (zip_file_add(archive, utf8.constData(), part, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(part);
            zip_discard(archive);
            zip_source_free(memory);
            throw fail();
        }
    }
    if (zip_close(archive) != 0) {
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
