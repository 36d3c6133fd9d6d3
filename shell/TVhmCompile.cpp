// Compile, Compile All and the project check.
#include "shell/TVhm.h"

#include "KivObj/TKivBtnBase.h"
#include "KivObj/TPanelFont.h"
#include "appui/ShowMsg.h"
#include "appui/TLangFile.h"
#include "appui/TRecReader.h"
#include "devices/TDeviceInfo.h"
#include "link/ui/TComProgBar.h"
#include "macros/TMacroTextDecoder.h"
#include "pages/THmPage.h"
#include "pages/TPageEnv.h"
#include "pages/TPageMsg.h"
#include "pages/TPrntmp.h"
#include "pages/TScratchFile.h"
#include "platform/AppFolders.h"
#include "platform/CodePage.h"
#include "platform/ui/UiSeams.h"
#include "shell/TFrmMsgShow.h"
#include "shell/TVhmFiles.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStorageInfo>
#include <vector>

using namespace TVhmFiles;

// ---- Compile, Compile All and the project check -----------------------------------------

int (*TVhm::ScreenDpi)(const TVhm*) = [](const TVhm* v) { return v->logicalDpiX(); };

namespace {
// The records of a stored page block: big-endian tag at 0 and length at 2. A length that
// cannot frame a record (below 4 or beyond the block) ends the walk of that block.
template <typename F>
void WalkRecords(const QByteArray& block, F&& visit)
{
    const qsizetype size = block.size();
    qsizetype pos = 0;
    while (size - pos >= 4) {
        const auto* d = reinterpret_cast<const uchar*>(block.constData()) + pos;
        const quint16 tag = quint16((d[0] << 8) | d[1]);
        const qsizetype len = (d[2] << 8) | d[3];
        if (len < 4 || len > size - pos)
            break;
        visit(tag, pos, len);
        pos += len;
    }
}

quint16 U16At(const QByteArray& b, qsizetype at)
{
    if (at < 0 || at + 2 > b.size())
        return 0;
    return quint16((uchar(b[at]) << 8) | uchar(b[at + 1]));
}

quint8 U8At(const QByteArray& b, qsizetype at)
{
    return at >= 0 && at < b.size() ? quint8(b[at]) : 0;
}

// A device address inside a record becomes "none" (-1); room for it is checked.
void ClearAddr(QByteArray& b, qsizetype at)
{
    if (at < 0 || at + 4 > b.size())
        return;
    b.replace(at, 4, QByteArray(4, char(0xFF)));
}

// The zero-terminated name inside a record, at most up to the record's end.
// The stored bytes of a zero-ended name, without its end.
QByteArrayView RawNameAt(const QByteArray& b, qsizetype at, qsizetype end)
{
    if (at < 0 || at >= end)
        return {};
    qsizetype stop = at;
    while (stop < end && b[stop] != '\0')
        ++stop;
    return QByteArrayView(b).sliced(at, stop - at);
}


QString NoAccel(QString text)
{
    return TLangFile::PlainCaption(text);
}
}

QString TVhm::LogDir()
{
    return AppFolders::UserDir() + QStringLiteral("Log");
}

void TVhm::NumericKinds(QByteArray& block, bool current)
{
    // An older display of 32 bytes ends with its product index; the current form has its
    // operation list there and the index only when linked (byte 21 = 1), so an unlinked
    // one loses that byte and becomes the 31 bytes of a display without operations.
    constexpr int OlderDisplayLen = 32, LinkByte = 21;
    std::vector<qsizetype> cut;
    WalkRecords(block, [&](quint16 tag, qsizetype pos, qsizetype len) {
        quint16 to = tag;
        if (tag == 20 || tag == 23)
            to = current ? 23 : 20;
        else if (tag == 2 || tag == 22)
            to = current ? 22 : 2;
        if (to != tag) {
            block[pos] = char(to >> 8);
            block[pos + 1] = char(to & 0xFF);
        }
        if (tag == 2 && to == 22 && len == OlderDisplayLen && quint8(block[pos + LinkByte]) != 1)
            cut.push_back(pos);
    });
    for (auto at = cut.rbegin(); at != cut.rend(); ++at) {
        block.remove(*at + OlderDisplayLen - 1, 1);
        block[*at + 2] = 0;
        block[*at + 3] = char(OlderDisplayLen - 1);
    }
}

void TVhm::ValToOPValType()
{
    for (const auto& page : PgDataList)
        NumericKinds(page->PgData, true);
}

bool TVhm::UserLevelUsed(qint32 level) const
{
    if (level == 0)
        return true;
    return std::any_of(Prj.UserPwd.begin(), Prj.UserPwd.end(),
                       [level](const TUserPwdRec& p) { return p.Level == level; });
}

namespace {
constexpr int MsgKindLacking = 1113, MsgNoKindStoredAsKind = 1114, MsgNoKindBeforeStore = 1116,
              MsgStoreAllTheSame = 1117;
}

bool TVhm::FontCheck(QString& name)
{
    return FontCheck(name, InstalledFaces());
}

QSet<QString> TVhm::InstalledFaces()
{
    // Face names match as the desktop's font enumeration does: without regard to case.
    QSet<QString> faces;
    for (const QString& f : QFontDatabase::families())
        faces.insert(f.toCaseFolded());
    // The panel fonts' faces, which the editor draws itself.
    for (const QString& f : TPanelFont::Families())
        faces.insert(f.toCaseFolded());
    return faces;
}

bool TVhm::FontCheck(QString& name, const QSet<QString>& faces)
{
    auto installed = [&faces](const QString& n) { return faces.contains(n.toCaseFolded()); };
    if (!name.isEmpty() && installed(name))
        return true;
    // An empty name names no face.
    for (QString part = name.chopped(name.isEmpty() ? 0 : 1); !part.isEmpty(); part.chop(1)) {
        if (installed(part)) {
            name = part;
            return true;
        }
    }
    return false;
}

bool TVhm::CheckPrj()
{
    QStringList findings;
    bool errors = false;
    auto error = [&](const QString& line) {
        findings << line;
        errors = true;
    };
    if (AuthorDpi != 0 && ScreenDpi(this) != AuthorDpi)
        findings << MsgText(118);

    const int keys = std::min<int>(Prj.FunKeyCount(), int(Prj.SysFunKey.size()));
    for (int k = 0; k < keys; ++k) {
        if (!Prj.SysFunKeyUsed[size_t(k)])
            continue;
        TFunKeyRec& key = Prj.SysFunKey[size_t(k)];
        if (!UserLevelUsed(key.UserLevel))
            error(MsgText(108) + QLatin1Char(' ') + QString::number(k) + QStringLiteral(" - ") + MsgText(107));
        if (key.BtnType == 11)
            key.WrAddr = key.RdAddr = key.NtAddr = -1;
    }

    const QString textName = TbStTxt->toolTip(), msgName = TbMsg->toolTip(), lampName = TbLighter->toolTip();
    const QString btnName = ButtonTypeName(), inputName = NoAccel(MmInputVal->text());
    // The desktop's faces are listed once for the whole check, not at every text object,
    // and each stored face name is looked up once: a project's texts share a few faces.
    const QSet<QString> faces = InstalledFaces();
    struct TFaceFound {
        QString Name;
        bool Installed = false;
    };
    QHash<QByteArray, TFaceFound> checkedFaces;
    for (size_t pg = 0; pg < PgDataList.size(); ++pg) {
        QByteArray& b = PgDataList[pg]->PgData;
        const QString pageTxt = MsgText(142) + QString::number(pg) + QStringLiteral(": ");
        bool macroTold = false;
        WalkRecords(b, [&](quint16 tag, qsizetype at, qsizetype len) {
            const qsizetype end = at + len;
            // Only the larger models run a page macro.
            if (tag == 1010 && (PanelModel & 0x0F) < 7 && !macroTold && len > 5 && U8At(b, at + 5) != 0) {
                macroTold = true;
                findings << pageTxt + MsgText(1007);
            }
            auto in = [&](qsizetype off, int n) { return off + n <= len; };
            if (tag == 1001) {
                if (!in(38, 1))
                    return;
                const int keyIndex = U8At(b, at + 33);
                if (!UserLevelUsed(U8At(b, at + 34)))
                    error(pageTxt + MsgText(109) + QLatin1Char(' ') + QString::number(keyIndex) + QStringLiteral(" - ") + MsgText(107));
                const quint8 type = U8At(b, at + 38);
                if (type >= 11 && type <= 13)
                    for (int off : {4, 13, 22})
                        ClearAddr(b, at + off);
                return;
            }
            if (tag < 1 || tag > 25 || !in(6, 2))
                return;
            auto prefix = [&](const QString& kind, const char* close) {
                return pageTxt + kind + QStringLiteral(" [") + QString::number(U16At(b, at + 4)) + QLatin1Char(',')
                       + QString::number(U16At(b, at + 6)) + QLatin1String(close);
            };
            if (tag == 1 || tag == 12 || tag == 18) {
                const int off = tag == 1 ? 20 : tag == 12 ? 30 : 33;
                const QByteArrayView raw = RawNameAt(b, at + off, end);
                auto found = checkedFaces.constFind(QByteArray::fromRawData(raw.data(), raw.size()));
                if (found == checkedFaces.cend()) {
                    const QByteArray name = raw.toByteArray();
                    const QString font = CodePage::FromLegacy(name);
                    QString probe = font;
                    found = checkedFaces.insert(name, {font, FontCheck(probe, faces)});
                }
                if (!found->Installed)
                    findings << prefix(tag == 1 ? textName : tag == 12 ? msgName : lampName, "] : ") + MsgText(117)
                                    + found->Name;
            } else if (tag == 13) {
                if (!in(62, 1))
                    return;
                const quint8 action = U8At(b, at + 62);
                // Read as the page reads it: the writer's 15 and a foreign 255 alike.
                if (TKivBtnBase::NoKindStored(action, PanelModel))
                    error(prefix(btnName, "]") + MsgText(90));
                else if (TKivBtnBase::KindLacking(action, PanelModel))
                    error(prefix(btnName, "]") + MsgText(MsgKindLacking).arg(action));
                if (action >= 11 && action <= 13)
                    for (int off : {14, 23, 32})
                        ClearAddr(b, at + off);
                if (!UserLevelUsed(U8At(b, at + 54)))
                    error(prefix(btnName, "]") + MsgText(107));
            } else if (tag == 20 || tag == 23) {
                if (in(44, 1) && !UserLevelUsed(U8At(b, at + 44)))
                    error(prefix(inputName, "]") + MsgText(107));
            }
        });
    }
    for (const QString& line : PageTargetFindings())
        error(line);
    // Named from the objects: their stored blocks already read as another kind.
    for (const QString& line : NoKindButtons())
        error(line);
    CheckFound = !findings.isEmpty();
    if (CheckFound)
        ShowMsgWindow(findings);
    return !errors;
}

QStringList TVhm::NoKindButtons() const
{
    QStringList lines;
    // Elsewhere the stored byte reads back as no kind, which the check of the blocks names.
    if (TKivBtnBase::NoKindStored(TKivBtnBase::StoredNoKind, PanelModel))
        return lines;
    const TPageEnv env = TPageEnv::FromProject();
    const QString btnName = ButtonTypeName();
    for (const THmPage* page : PgFormList) {
        if (!page || !page->ObjList)
            continue;
        for (const auto& o : *page->ObjList) {
            const auto* b = dynamic_cast<const TKivBtnBase*>(o.get());
            if (!b || b->BtnKind != TKivBtnBase::NoKind)
                continue;
            // Its place in panel pixels, as the record gives it.
            const int unit = std::max(1, page->Zoom * env.GridW()), vunit = std::max(1, page->Zoom * env.GridH());
            lines << MsgText(142) + QString::number(page->PageNo) + QStringLiteral(": ") + btnName
                         + QStringLiteral(" [") + QString::number(b->Left / unit) + QLatin1Char(',')
                         + QString::number(b->Top / vunit) + QStringLiteral("] - ")
                         + MsgText(MsgNoKindStoredAsKind).arg(MsgText(TKivBtnBase::KindMsg(TKivBtnBase::StoredNoKind, PanelModel)));
        }
    }
    return lines;
}

bool TVhm::TellNoKindButtons(bool asking)
{
    QStringList lines = NoKindButtons();
    if (!asking) {
        lines.removeIf([this](const QString& l) { return NoKindTold.contains(l); });
        NoKindTold += lines;
    }
    if (lines.isEmpty())
        return true;
    const QString text = MsgText(MsgNoKindBeforeStore) + QLatin1Char('\n') + lines.join(QLatin1Char('\n'));
    if (!asking) {
        UiSeams::MessageBox(text, QMessageBox::Ok, QMessageBox::Warning);
        return true;
    }
    return UiSeams::MessageBox(text + QStringLiteral("\n\n") + MsgText(MsgStoreAllTheSame),
                               QMessageBox::Yes | QMessageBox::No, QMessageBox::Warning)
           == QMessageBox::Yes;
}

QStringList TVhm::PageTargetFindings() const
{
    constexpr int MsgNoSuchPage = 941, MsgSysPgJump = 942, MsgPgJump = 943;
    constexpr quint8 ChangePage = 11;
    const int pages = int(PgDataList.size());
    QStringList lines;
    auto check = [&](const QString& what, int target) {
        if (target < 0 || target >= pages)
            lines << what + QStringLiteral(" - ") + MsgText(MsgNoSuchPage).arg(target).arg(pages);
    };
    const int keys = std::min<int>(Prj.FunKeyCount(), int(Prj.SysFunKey.size()));
    for (int k = 0; k < keys; ++k)
        if (Prj.SysFunKey[size_t(k)].BtnType == ChangePage)
            check(MsgText(108) + QLatin1Char(' ') + QString::number(k), Prj.SysFunKey[size_t(k)].ValA);
    for (size_t i = 0; i < Prj.SysPgJump.size(); ++i)
        check(MsgText(MsgSysPgJump) + QLatin1Char(' ') + QString::number(i), Prj.SysPgJump[i]->TargetPg);

    const QString btnName = ButtonTypeName();
    for (size_t pg = 0; pg < PgDataList.size(); ++pg) {
        const QByteArray& b = PgDataList[pg]->PgData;
        const QString pageTxt = MsgText(142) + QString::number(pg) + QStringLiteral(": ");
        int jumps = 0;
        WalkRecords(b, [&](quint16 tag, qsizetype at, qsizetype len) {
            // The target follows the kind byte of a key (38) and of a button (62), and the
            // value kind of a condition (14), big-endian.
            if (tag == 1000 && len >= 17)
                check(pageTxt + MsgText(MsgPgJump) + QLatin1Char(' ') + QString::number(jumps++), U16At(b, at + 15));
            else if (tag == 1001 && len >= 41 && U8At(b, at + 38) == ChangePage)
                check(pageTxt + MsgText(109) + QLatin1Char(' ') + QString::number(U8At(b, at + 33)), U16At(b, at + 39));
            else if (tag == 13 && len >= 65 && U8At(b, at + 62) == ChangePage)
                check(pageTxt + btnName + QStringLiteral(" [") + QString::number(U16At(b, at + 4)) + QLatin1Char(',')
                          + QString::number(U16At(b, at + 6)) + QLatin1Char(']'),
                      U16At(b, at + 63));
        });
    }
    return lines;
}

void TVhm::MmTranslateClick(QObject*)
{
    ImageBufAlloc();
    AuthorDpi = quint8(std::clamp(ScreenDpi(this), 0, 255));
    if (!AutoSaveBeforeCompile()) {
        ShowMsg(27);
        return;
    }
    if (!PagesWhole())
        return;
    const qint64 capacity = ImageCapacity();
    int percent = capacity > 0 ? int(qint64(ImageLen) * 100 / capacity) : 0;
    if (percent == 0 && ImageLen > 0)
        percent = 1;
    const QString text = MsgText(63) + QStringLiteral("\n\n") + MsgText(84) + QString::number(percent) + QLatin1Char('%');
    if (CheckPrj()) {
        // Nothing to report: the window goes; warnings stay on view.
        if (FrmMsgShow && !CheckFound)
            FrmMsgShow->hide();
        UiSeams::MessageBox(text);
    } else {
        ShowMsg(27);
    }
    Compiled = true;
    FormActivate(this);
}

bool TVhm::PagesWhole()
{
    if (Modified && HmPage && HmPage->ObjList)
        HmPage->CompilePage();
    for (size_t i = 0; i < PgDataList.size(); ++i) {
        const int at = TPageDecoder::DamagedAt(PgDataList[i]->PgData);
        if (at >= 0) {
            UiSeams::MessageBox(PageMsgText(546, {QString::number(i), QString::number(at)}));
            return false;
        }
    }
    return true;
}

bool TVhm::CompileAll()
{
    if (!PagesWhole())
        return false;
    MacroTextRestart = true;
    // The transfer's progress window serves here too; its height leaves room for the bar
    // only, the percentage goes into the caption.
    ComProgBar = new TComProgBar(this, ProgressHeld());
    const QString hint = TbCompAll->toolTip() + QStringLiteral(" ...");
    ComProgBar->setWindowTitle(hint);
    // The window shows once the run has lasted a frame: a shorter one would be gone before
    // it could be seen, its window made and closed for nothing.
    QElapsedTimer running;
    running.start();
    auto showBar = [&] {
        ComProgBar->show();  // takes its texts from the language file
        ComProgBar->setFixedHeight(ComProgBar->ComBar->height() + 2);
    };

    // The measure of the work: the project block and every page block, with the recipe of
    // the larger models. A project too large for the panel is reported once, by the build
    // that follows this.
    LayImage(false);
    qint64 total = SysBlockLen;
    for (const auto& page : PgDataList)
        total += page->PgData.size();
    if ((PanelModel & 0x0F) >= 7 && Prj.RcpRec)
        total += qint64(Prj.RcpRec->WordsPerRcp) * Prj.RcpRec->RcpCount / 2;
    total = std::max<qint64>(total, 1);
    ComProgBar->ComBar->setRange(0, int(std::min<qint64>(total, INT_MAX)));
    ComProgBar->ComBar->setValue(0);
    ComProgBar->Ratio_Lab->clear();

    ImageBuf.fill(0);
    LayImage(false);
    if (HmPage && HmPage->ObjList)
        HmPage->CompilePage();

    qint64 pos = SysBlockLen;
    int shown = -1;
    auto report = [&] {
        const int percent = int(pos * 100 / total);
        ComProgBar->ComBar->setValue(int(std::min<qint64>(pos, ComProgBar->ComBar->maximum())));
        const bool showNow = ComProgBar->isHidden() && running.elapsed() >= 16;
        if (showNow)
            showBar();
        // The texts change with the percentage only, the caption while it is seen.
        if (percent == shown && !showNow)
            return;
        shown = percent;
        ComProgBar->Ratio_Lab->setText(QString::number(percent) + QLatin1Char('%'));
        if (!ComProgBar->isHidden())
            ComProgBar->setWindowTitle(hint + QStringLiteral(" ( ") + QString::number(percent) + QStringLiteral("%") + QStringLiteral(" )"));
    };
    report();

    const qint64 capacity = ImageCapacity();
    const TPageEnv env = TPageEnv::FromProject();
    const CodePage::THold codePage;  // every page's texts are converted in one code page
    TRecReader reader(PrjVersion);
    const bool readable = reader.Load();
    bool fits = true;
    // One hidden host serves every page: each decode empties it first.
    TPrntmp host;
    host.Scale = DevInfo && DevInfo->Default_PageSize > 0 ? DevInfo->Default_PageSize : 1.0f;
    host.PaintOnAttach = false;  // the pages are only stored: only pictures the records hold are drawn
    host.NamesObjects = false;   // nor are they listed
    host.KeepsMadeObjects = true;
    TScratchRun scratch(TScratchFile::PathFor(PrjName));
    host.Scratch = &scratch;
    // The image's page starts and length follow the pages as compiled now: a recompile may
    // change a page's size from what the image was measured with.
    QStringList offsets;
    qint64 laid = pos;
    for (size_t j = 0; j < PgDataList.size(); ++j) {
        PgDataStr& page = *PgDataList[j];
        if (readable) {
            host.PageNo = int(j);
            Prj.PgMacroLineCount = 0;
            host.DataToPage(reader.Entries(), page.PgData, env);
            // A block the host could not read to its end keeps what it holds.
            if (host.Result().Complete)
                host.CompilePage(host);
        }
        const qsizetype len = page.PgData.size();
        // Nothing is laid beyond the panel's memory; once a block does not fit, the rest
        // would stand at wrong places and stays out too.
        fits = fits && pos + len <= capacity && pos + len <= ImageBuf.size();
        if (fits) {
            ImageBuf.replace(pos, len, page.PgData);
            offsets << QString::number(pos);
            laid = pos + len;
        }
        pos += len;
        report();
    }
    if (!PgDataList.empty())
        offsets << QString::number(laid);
    PgOffsetList = offsets;
    ImageLen = int(laid);
    ComProgBar->close();
    ComProgBar = nullptr;
    Compiled = true;
    return true;
}

QString TVhm::NextLogFile()
{
    const QString dir = LogDir();
    if (!QFileInfo(dir).isDir() && !QDir().mkpath(dir)) {
        UiSeams::MessageBox(QStringLiteral("Cannot create directory."));
        return QString();
    }
    if (QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty())
        LogCounter = 0;
    if (LogCounter >= 10 || LogCounter < 0)
        LogCounter = 0;
    const QString log = dir + QStringLiteral("/log_") + QString::number(LogCounter) + QStringLiteral(".log");
    ++LogCounter;
    return log;
}

void TVhm::TbCompAllClick(QObject*)
{
    const int counter = LogCounter;
    const QString log = NextLogFile();
    if (log.isEmpty())
        return;
    if (!CompileAll()) {
        LogCounter = counter;  // no copy took the number
        return;
    }
    // The copy is a record, not the project's own file: the project still asks to be saved.
    // It is the image as just compiled; one cut short by the panel's memory would make a
    // copy without its last pages.
    qint64 whole = SysBlockLen;
    for (const auto& page : PgDataList)
        whole += page->PgData.size();
    if (ImageLen == whole) {
        const bool modified = Modified, named = HasFileName;
        if (!SavePrjFile(log))
            LogCounter = counter;
        Modified = modified;
        HasFileName = named;
    } else {
        LogCounter = counter;
    }
    MmTranslateClick(this);
}
