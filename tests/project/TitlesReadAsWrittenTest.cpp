// Page titles read as they were written: real titles of four code pages, in title files as
// earlier editors wrote them (the system's code page, no record) and as other programs rewrite
// them, read on each of the four systems.
#include "platform/CodePage.h"
#include "project/TPrjFile.h"
#include "support/RealTitles.h"
#include "support/TCodePageScope.h"

#include <QStringEncoder>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using TEnc = TPrjFile::TTitleEnc;
using RealTitles::CodePages;

// The title files of one code page's titles: each title alone (the shortest file, the hardest
// to tell), three by three as a small project has them, and the whole table in one file.
std::vector<QStringList> Files(const QStringList& titles)
{
    std::vector<QStringList> out;
    for (const QString& t : titles)
        out.push_back({t});
    for (qsizetype i = 0; i + 3 <= titles.size(); i += 3)
        out.push_back(titles.mid(i, 3));
    out.push_back(titles);
    return out;
}

std::string Name(const char* written, const char* system, const QStringList& titles)
{
    return std::string(written) + " under " + system + ": " + titles.mid(0, 3).join(u'|').toStdString();
}

// Line i of a title file (0 is "[Title]").
QByteArray Line(const QByteArray& file, int i)
{
    return file.split('\n').value(i);
}

QByteArray Utf16(const QString& text, QStringConverter::Encoding enc, const char* mark)
{
    return QByteArray(mark) + QStringEncoder(enc).encode(text);
}
}

// The table itself: at least a hundred titles of each code page, single words among them,
// every one a text of its code page.
TEST(TitlesReadAsWritten, TheTableHoldsRealTitlesOfEachCodePage)
{
    for (const char* cp : CodePages) {
        const QStringList& titles = RealTitles::ByCodePage().at(QLatin1String(cp));
        EXPECT_GE(titles.size(), 100) << cp;
        EXPECT_TRUE(std::any_of(titles.cbegin(), titles.cend(), [](const QString& t) { return !t.contains(u' '); })) << cp;
        for (const QString& t : titles)
            EXPECT_EQ(CodePage::FromCodePage(CodePage::ToCodePage(t, QLatin1String(cp)), QLatin1String(cp)), t)
                << cp << ": " << t.toStdString();
    }
}

// Files as earlier editors wrote them, read on every system: on their own system every title
// reads as written; on any system a title reads as written or the file is marked guessed,
// never a wrong reading taken silently. The same holds for UTF-8 files of the same titles
// that another program wrote, which read right on the single-byte systems too.
TEST(TitlesReadAsWritten, EveryTitleAsWrittenOrTheFileGuessedOnEverySystem)
{
    for (const char* written : CodePages) {
        const QStringList& titles = RealTitles::ByCodePage().at(QLatin1String(written));
        for (const char* system : CodePages) {
            const TCodePageScope cp(system);
            const bool own = QLatin1String(written) == QLatin1String(system);
            for (const QStringList& t : Files(titles)) {
                const std::string name = Name(written, system, t);
                for (const char* form : {written, static_cast<const char*>(nullptr)}) {
                    const QByteArray file = RealTitles::File(t, form);
                    const std::optional<TPrjFile::TTitleFile> read = TPrjFile::ReadTitles(file, int(t.size()));
                    ASSERT_TRUE(read) << name;
                    const bool right = read->Titles == t;
                    EXPECT_TRUE(right || read->Guessed) << name << (form ? "" : " (UTF-8)") << " read as "
                                                        << read->Titles.join(u'|').toStdString();
                    if (form && own) {
                        EXPECT_TRUE(right && read->Whole) << name << " read as " << read->Titles.join(u'|').toStdString();
                    }
                    if (!form && QByteArray(system).startsWith("CP12")) {
                        EXPECT_TRUE(right) << name << " (UTF-8) read as " << read->Titles.join(u'|').toStdString();
                    }
                }
            }
        }
    }
}

// The same files after one edit elsewhere (another page retitled, in ASCII or in the system's
// own script): the untouched titles keep their bytes and the file its form, or the change is
// one the save asks about first (a guessed file changing form).
TEST(TitlesReadAsWritten, OneEditElsewhereChangesNoFormUnasked)
{
    for (const char* written : CodePages) {
        const QStringList& titles = RealTitles::ByCodePage().at(QLatin1String(written));
        for (const char* system : CodePages) {
            const TCodePageScope cp(system);
            const QString native = RealTitles::ByCodePage().at(QLatin1String(system)).at(1);
            for (qsizetype i = 0; i + 3 <= titles.size(); i += 3) {
                const QStringList t = titles.mid(i, 3);
                for (const char* form : {written, static_cast<const char*>(nullptr)}) {
                    const std::string name = Name(written, system, t) + (form ? "" : " (UTF-8)");
                    const QByteArray file = RealTitles::File(t, form);
                    const TPrjFile::TTitleFile read = *TPrjFile::ReadTitles(file, 3);
                    for (const QString& edit : {QStringLiteral("Page 2"), native}) {
                        QStringList edited = read.Titles;
                        edited[1] = edit;
                        const TPrjFile::TTitleWrite w = TPrjFile::WriteTitles(edited, read);
                        EXPECT_TRUE(w.Bytes.startsWith("[Title]\r\n")) << name;
                        // A UTF-8 file read for sure goes back to the code page where its
                        // titles fit, for readers of the code page.
                        if (!form && !read.Guessed) {
                            EXPECT_EQ(TPrjFile::ReadTitles(w.Bytes, 3, w.Record)->Titles, edited) << name;
                            continue;
                        }
                        if (read.Guessed && w.FormChanged)
                            continue;  // the save asks first (message 1067)
                        if (!read.Whole)
                            continue;  // so it does over a file not read whole (message 951)
                        // Read again as it was read, with its record or, for a guess, by content.
                        EXPECT_EQ(TPrjFile::ReadTitles(w.Bytes, 3, w.Record)->Titles, edited) << name;
                        EXPECT_EQ(w.After.Enc, read.Enc) << name << " edited with " << edit.toStdString();
                        EXPECT_EQ(Line(w.Bytes, 1), Line(file, 1)) << name;
                        EXPECT_EQ(Line(w.Bytes, 3), Line(file, 3)) << name;
                        // An ASCII title never makes a guessed file change its form.
                        if (edit.startsWith(u'P')) {
                            EXPECT_FALSE(w.FormChanged) << name;
                        }
                    }
                }
            }
        }
    }
}

// The record names the file it was written with: that file reads as written on every system.
// Rewritten by another program (UTF-8 with and without a mark, UTF-16 either way round,
// another code page), the file is read by its content, as one without a record; an earlier
// editor's record, naming no file, gives its code page and leaves the form to the content, so
// that a rewrite in Unicode is told.
TEST(TitlesReadAsWritten, ARecordOfARewrittenFileReadsByContent)
{
    for (const char* written : CodePages) {
        const QStringList titles = RealTitles::ByCodePage().at(QLatin1String(written)).mid(0, 3);
        TPrjFile::TTitleFile none;
        none.CodePage = QLatin1String(written);
        const TPrjFile::TTitleWrite ours = TPrjFile::WriteTitles(titles, none);
        ASSERT_TRUE(ours.Record && ours.Record->Names(ours.Bytes)) << written;
        TTitleRecord earlier = *ours.Record;
        earlier.Size = -1;
        earlier.Digest.clear();
        const QString text = QString::fromLatin1(RealTitles::File({}, nullptr)) + titles.join(QStringLiteral("\r\n"))
                             + QStringLiteral("\r\n");
        // Another code page: the titles of another system, in its bytes.
        const char* other = QLatin1String(written) == QLatin1String("CP1252") ? "CP1251" : "CP1252";
        const QStringList otherTitles = RealTitles::ByCodePage().at(QLatin1String(other)).mid(3, 3);
        struct TRewrite {
            const char* Name;
            QByteArray File;
            QStringList Titles;
            bool Marked;
        };
        const TRewrite rewrites[] = {
            {"UTF-8", text.toUtf8(), titles, false},
            {"UTF-8 with a mark", "\xEF\xBB\xBF" + text.toUtf8(), titles, true},
            {"UTF-16LE with a mark", Utf16(text, QStringConverter::Utf16LE, "\xFF\xFE"), titles, true},
            {"UTF-16BE with a mark", Utf16(text, QStringConverter::Utf16BE, "\xFE\xFF"), titles, true},
            {"another code page", RealTitles::File(otherTitles, other), otherTitles, false},
        };
        for (const char* system : CodePages) {
            const TCodePageScope cp(system);
            const std::string at = std::string(written) + " record under " + system;
            EXPECT_EQ(TPrjFile::ReadTitles(ours.Bytes, 3, ours.Record)->Titles, titles) << at;
            EXPECT_FALSE(TPrjFile::ReadTitles(ours.Bytes, 3, ours.Record)->Guessed) << at;
            EXPECT_EQ(TPrjFile::ReadTitles(ours.Bytes, 3, earlier)->Titles, titles) << at;
            for (const TRewrite& r : rewrites) {
                const std::string name = at + ", rewritten as " + r.Name;
                const auto byContent = TPrjFile::ReadTitles(r.File, 3);
                const auto read = TPrjFile::ReadTitles(r.File, 3, ours.Record);
                ASSERT_TRUE(read && byContent) << name;
                EXPECT_EQ(read->Titles, byContent->Titles) << name;
                EXPECT_EQ(read->Guessed, byContent->Guessed) << name;
                EXPECT_TRUE(read->Titles == r.Titles || read->Guessed)
                    << name << " read as " << read->Titles.join(u'|').toStdString();
                if (r.Marked) {
                    EXPECT_EQ(read->Titles, r.Titles) << name;
                }
                if (r.Name == std::string("UTF-8") && QByteArray(system).startsWith("CP12")) {
                    EXPECT_EQ(read->Titles, r.Titles) << name;
                }
                // An earlier record cannot tell its code page's bytes from another single-byte
                // code page's: only the rewrites in Unicode are told.
                const auto withEarlier = TPrjFile::ReadTitles(r.File, 3, earlier);
                if (r.Titles == titles) {
                    EXPECT_TRUE(withEarlier->Titles == r.Titles || withEarlier->Guessed)
                        << name << " with an earlier record, read as " << withEarlier->Titles.join(u'|').toStdString();
                }
            }
        }
    }
}

// "[Title]" first in every file this editor writes: a marked file (as this editor wrote them
// before, or another program) is written at its first save without its mark, in the code page
// where its titles fit, else in UTF-8.
TEST(TitlesReadAsWritten, AMarkedFilesFirstSaveStartsWithTheTitleLine)
{
    const TCodePageScope cp("CP1252");
    const QStringList fit{QString::fromUtf8("Grüße"), QStringLiteral("Main")};
    const QStringList wide{QString::fromUtf8("Grüße"), QString::fromUtf8("Насос")};
    for (const QStringList& titles : {fit, wide}) {
        const QString text = QStringLiteral("[Title]\r\n") + titles.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
        for (const QByteArray& file : {"\xEF\xBB\xBF" + text.toUtf8(), Utf16(text, QStringConverter::Utf16LE, "\xFF\xFE"),
                                       Utf16(text, QStringConverter::Utf16BE, "\xFE\xFF")}) {
            const TPrjFile::TTitleFile read = *TPrjFile::ReadTitles(file, 2);
            ASSERT_EQ(read.Titles, titles);
            const TPrjFile::TTitleWrite w = TPrjFile::WriteTitles(titles, read);
            EXPECT_TRUE(w.Bytes.startsWith("[Title]\r\n")) << w.Bytes.left(12).toHex().toStdString();
            EXPECT_EQ(w.After.Enc, titles == fit ? TEnc::Legacy : TEnc::Utf8);
            EXPECT_EQ(w.Bytes, RealTitles::File(titles, titles == fit ? "CP1252" : nullptr));
            EXPECT_TRUE(w.Record && w.Record->Names(w.Bytes));
            // And written so it is the file as read: the next save writes it as it stands.
            EXPECT_EQ(TPrjFile::WriteTitles(titles, w.After).Bytes, w.Bytes);
        }
    }
}

// Titles leave the code page when a title it lacks comes where all fitted; not again while one
// already does, and never for a file already in UTF-8 that stays so.
TEST(TitlesReadAsWritten, TitlesLeaveTheCodePageOnce)
{
    const TCodePageScope cp("CP1252");
    const QString gruss = QString::fromUtf8("Grüße"), pump = QString::fromUtf8("Насос");
    TPrjFile::TTitleFile fresh;
    EXPECT_TRUE(TPrjFile::TitlesLeaveCodePage({gruss, "A"}, {gruss, pump}, fresh));
    EXPECT_FALSE(TPrjFile::TitlesLeaveCodePage({gruss, "A"}, {gruss, "B"}, fresh));
    EXPECT_FALSE(TPrjFile::TitlesLeaveCodePage({pump, "A"}, {pump, pump}, fresh));
    const TPrjFile::TTitleFile utf8 = *TPrjFile::ReadTitles(RealTitles::File({gruss, "A"}, nullptr), 2);
    ASSERT_EQ(utf8.Enc, TEnc::Utf8);
    ASSERT_TRUE(utf8.Guessed);  // valid CP1252 too
    EXPECT_FALSE(TPrjFile::TitlesLeaveCodePage({gruss, "A"}, {gruss, pump}, utf8));
    // What older editors show of a title stored in UTF-8.
    EXPECT_EQ(TPrjFile::AsOlderEditorsShow(gruss, QStringLiteral("CP1252")), QString::fromUtf8("GrÃ¼ÃŸe"));
}

// The bound counts characters: 255 of them, one outside the Basic Multilingual Plane among
// them, is a title; 256 is not. A longer line in a file is cut at 255 characters, never
// between the two halves of one.
TEST(TitlesReadAsWritten, TheBoundCountsCharacters)
{
    const QString astral = QString::fromUcs4(U"\U00020BB7");
    const QString at = QString(TPrjFile::MaxTitleLen - 1, QLatin1Char('a')) + astral;
    ASSERT_EQ(at.size(), TPrjFile::MaxTitleLen + 1);
    EXPECT_EQ(TPrjFile::TitleLength(at), TPrjFile::MaxTitleLen);
    EXPECT_TRUE(TPrjFile::TitleFits(at));
    EXPECT_FALSE(TPrjFile::TitleFits(at + QLatin1Char('b')));
    EXPECT_TRUE(TPrjFile::TitleFits(QString(TPrjFile::MaxTitleLen, QChar(0x4E3B))));
    const QString allAstral = astral.repeated(TPrjFile::MaxTitleLen);
    EXPECT_TRUE(TPrjFile::TitleFits(allAstral));
    const auto read = TPrjFile::ReadTitles(RealTitles::File({at, allAstral + astral, allAstral}, nullptr), 3);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Titles, (QStringList{at, allAstral, allAstral}));
    EXPECT_EQ(read->CutPages, QList<int>{1});
}
