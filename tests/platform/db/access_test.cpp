/*
 * Compares the reader of Access files with the mdb-tables and mdb-export programs, then checks
 * Nulls, conversion and damaged files. SetUp loads the samples from the folder named by
 * KORVEL_ACCESS_SAMPLES into memory, and the tests write copies of them into a scratch folder, so
 * the samples themselves stay as they are. Opening for reading works on the Access file directly,
 * while editing needs ConvertAccessFile first.
 */
#include <QDir>
#include <random>

#include "kit/failing_writes.h"
#include "platform/db/access_file.h"
#include "platform/system/files.h"
#include "platform/system/processes.h"
#include "shop_file.h"

namespace korvel {
namespace {

/// The samples were written by Access itself, and are not ours to ship.
class AccessFiles : public testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp, and the test's body is then not run.
        if (qEnvironmentVariableIsEmpty("KORVEL_ACCESS_SAMPLES"))
            GTEST_SKIP() << "KORVEL_ACCESS_SAMPLES names no folder of Access files";
        for (const QFileInfo& sample : QDir(qEnvironmentVariable("KORVEL_ACCESS_SAMPLES")).entryInfoList({"*.mdb"}))
            samples[sample.fileName()] = ReadFileBytes(sample.filePath());
        // A folder without samples is a failure and not a skip, because the loops over the samples
        // would otherwise pass without testing anything.
        ASSERT_FALSE(samples.empty());
    }

    static QString Output(const QString& program, const QStringList& arguments) {
        const ProcessResult result = RunProcess({program, arguments});
        EXPECT_TRUE(result.Succeeded()) << result.errors.constData();
        return QString::fromUtf8(result.output);
    }

    /// mdb-export writes nothing for both Null and "", and numbers with fewer digits.
    static void ExpectSame(const Value& value, const QString& exported) {
        // Null must come first and give an empty text, as the export shows it. Dates may differ by
        // 1/86400 of a day, which is one second, and the remaining numbers by the few last places
        // of a float.
        if (value.IsNull() || value.IfText())
            EXPECT_EQ(value.ToText(), exported);
        else if (value.IfBytes())
            EXPECT_EQ(value.IfBytes()->toHex().toUpper(), exported.toLatin1());
        else if (value.Type() == ValueType::Date)
            EXPECT_NEAR(value.ToDouble(), Value(exported).ToDate().days, 1.0 / 86400) << exported;
        else if (value.Type() == ValueType::Boolean)
            EXPECT_EQ(value.ToBool(), exported == "1");
        else
            EXPECT_FLOAT_EQ(value.ToDouble(), exported.toDouble());
    }

    ScratchFolder folder;
    std::map<QString, QByteArray> samples;
};

TEST_F(AccessFiles, EveryFieldReadsAsMdbExportShowsIt) {
    // Used for both -D and -T, so that dates come with their time in one form that Value can read
    // back.
    const QString date = "%Y-%m-%d %H:%M:%S";
    for (const auto& [name, bytes] : samples) {
        Connection file(folder.Write(name, bytes), OpenMode::ReadOnly);
        const QString local = folder.Local(name);
        ASSERT_EQ(file.Tables(), Output("mdb-tables", {"-1", local}).split('\n', Qt::SkipEmptyParts));
        for (const QString& table : file.Tables()) {
            SCOPED_TRACE((name + ' ' + table).toStdString());
            // Without a header or quotes, and with separators that are unlikely in the data, a
            // comma or a line break inside a text does not split a field.
            const QStringList exported = Output("mdb-export", {"-HQ", "-d", "<|>", "-R", "<$>", "-b", "hex", "-D", date,
                                                               "-T", date, local, table})
                                             .split("<$>");
            const Rows rows = file.ReadTable(table);
            // The last row ends with the separator too, so two rows split into three pieces, the
            // third one empty.
            ASSERT_EQ(std::ssize(rows), exported.size() - 1);
            for (int row = 0; row < std::ssize(rows); ++row) {
                const QStringList fields = exported[row].split("<|>");
                ASSERT_EQ(fields.size(), rows[row].Columns()->Count());
                for (int column = 0; column < fields.size(); ++column)
                    ExpectSame(rows[row].At(column), fields[column]);
            }
        }
        // Reading must not change a single byte of the file.
        EXPECT_TRUE(folder.Read(name) == bytes);
    }
}

TEST_F(AccessFiles, NullIsKeptApartFromAnEmptyText) {
    // In the row "a", "b": once with the second text's length taken away, once with its bit in the mask of Nulls.
    const QByteArray whole = samples.at("jet3-all-types.mdb");
    const QByteArray ending = QByteArray::fromHex("616222212002ff");
    // The changed bytes are as many as the ones they replace, so nothing else in the file moves.
    const auto second = [&](const char* changed) {
        const QString path = folder.Write("Parts.mdb", QByteArray(whole).replace(ending, QByteArray::fromHex(changed)));
        return Connection(path, OpenMode::ReadOnly).Scalar("SELECT B FROM Table1");
    };
    // Without this, a sample that lacks the bytes would be written unchanged, and the checks below
    // would say nothing about Nulls.
    ASSERT_TRUE(whole.contains(ending));
    EXPECT_TRUE(second("616221212002ff") == "");
    // fd is ff with its second bit cleared, and the second column then reads as Null.
    EXPECT_TRUE(second("616222212002fd").IsNull());
}

TEST_F(AccessFiles, IsEditedOnlyAfterAConversionThatKeepsTheOriginal) {
    const QByteArray original = samples.at("jet4-unicode.mdb");
    const QString path = folder.Write("Mill.job", original);
    // The name for the kept original is already taken, so the conversion has to choose another and
    // must leave this file alone.
    folder.Write("Mill.job.access", "an earlier original");
    EXPECT_THROW(Connection{path}, AccessFormatError);
    EXPECT_THROW(Connection(path, OpenMode::ReadOnly).Execute("DELETE FROM [Table]"), ReadOnlyError);

    QString kept;
    // Runs the conversion with its writes made to fail in turn, until it succeeds. After a failure
    // there may be only the two files from before, with no half-written one left.
    FailEachWrite({.run = [&] { kept = ConvertAccessFile(path); },
                   .check =
                       [&] {
                           EXPECT_TRUE(folder.Read("Mill.job") == original);
                           EXPECT_EQ(folder.Files().size(), 2);
                       }});
    EXPECT_TRUE(ReadFileBytes(kept) == original);
    EXPECT_EQ(folder.Read("Mill.job.access"), "an earlier original");
    EXPECT_FALSE(IsAccessFile(path));
    Connection job(path);
    EXPECT_EQ(job.Execute("DELETE FROM [Table] WHERE Unicode = ?", {"МИР"}), 1);
}

TEST_F(AccessFiles, DamageIsAnErrorNeverACrashOrAHang) {
    // The fixed seed gives the same random numbers in each run, so a failure can be repeated.
    std::mt19937 random(1);
    int refused = 0;
    for (const auto& [name, whole] : samples) {
        for (int round = 0; round < 60; ++round) {
            // One round in ten also cuts the file to between 1 and 40 pages of 2048 bytes. Of the
            // hits that follow, those with an odd count land in the first 64 bytes of a page and
            // the others anywhere in it.
            QByteArray bytes = round % 10 == 0 ? whole.left(2048 * (1 + random() % 40)) : whole;
            // The beginnings of the pages say where everything else lies.
            for (int hits = 1 + random() % 60; hits > 0; --hits)
                bytes[random() % (bytes.size() / 2048) * 2048 + random() % (hits % 2 ? 64 : 2048)] = char(random());
            const QString copy = folder.Path("Copy.mdb");
            try {
                ImportAccessFile(folder.Write("Bad.mdb", bytes), copy, std::chrono::seconds(1));
                // If the import accepts the damaged file, its copy must be sound; otherwise it
                // must be refused with an error that names the file.
                Connection file(copy);
                EXPECT_THAT(CheckIntegrity(file), testing::IsEmpty());
            } catch (const DamagedError& error) {
                EXPECT_THAT(error.what(), testing::HasSubstr("Bad.mdb"));
                ++refused;
            }
        }
    }
    // Shows that the damage was at times bad enough to be noticed.
    EXPECT_GT(refused, 0);
    // The refused imports leave no working files behind.
    EXPECT_THAT(folder.Files(), testing::ElementsAre("Bad.mdb", "Copy.mdb"));
}

}  // namespace
}  // namespace korvel
