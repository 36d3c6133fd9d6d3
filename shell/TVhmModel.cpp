// Panel model set-up, the user-menu pages and the project-level block.
#include "shell/TVhm.h"

#include "KivObj/ObjAs.h"
#include "KivObj/TOpList.h"
#include "appui/ShowMsg.h"
#include "appui/TLangFile.h"
#include "appui/TRecReader.h"
#include "devices/TByteWriter.h"
#include "devices/TDeviceInfo.h"
#include "link/TPanelSeries.h"
#include "macros/TMacroDevModel.h"
#include "macros/TMacroTextDecoder.h"
#include "pages/THmPage.h"
#include "pages/TImagePage.h"
#include "platform/AppFolders.h"
#include "platform/TFileStamp.h"
#include "platform/TSafeFile.h"
#include "platform/TUserFile.h"
#include "platform/TUserPicture.h"
#include "platform/ui/Tag.h"
#include "platform/ui/UiSeams.h"
#include "project/TPrjFile.h"
#include "project/TSysBlockReader.h"
#include "project/TSysBlockWriter.h"
#include "shell/TVhmFiles.h"

#include <QPainter>
#include <QSerialPort>
#include <QStorageInfo>

using namespace TVhmFiles;

// ---- Panel model set-up and user-menu pages ------------------------------------------

QString TVhm::MachineListFile(int panelModel)
{
    // Models 5 and 6 share a list, and a number outside 0 to 9 gets the general one.
    switch (panelModel) {
    case 0: return QStringLiteral("HMI/MachineList_31.hmi");
    case 1: return QStringLiteral("HMI/MachineList_17.hmi");
    case 2: return QStringLiteral("HMI/MachineList_31_NX_K.hmi");
    case 3: return QStringLiteral("HMI/MachineList_31_NX3.hmi");
    case 4: return QStringLiteral("HMI/MachineList_31_RM_K.hmi");
    case 5:
    case 6: return QStringLiteral("HMI/MachineList_31_RM_HV.hmi");
    case 7: return QStringLiteral("HMI/MachineList_39.hmi");
    case 8: return QStringLiteral("HMI/MachineList_76.hmi");
    case 9: return QStringLiteral("HMI/MachineList_CKeyPad.hmi");
    default: return QStringLiteral("HMI/MachineList.hmi");
    }
}

void TVhm::CreateDevInfo()
{
    // The assignment destroys the earlier tables, so a raw pointer taken from DevInfo before, such
    // as the Dev of a page environment, must not be used afterwards.
    DevInfo = std::make_unique<TDeviceInfo>();
    DevInfo->LoadHmiList(AppFolders::DataFile(QStringLiteral("HMI/HMI.hmi")));
    if (DevInfo->LoadMachineList(AppFolders::DataFile(MachineListFile(PanelModel)))
        == TDeviceInfo::TLoadResult::OpenFailed)
        UiSeams::MessageBox(QString::fromLatin1(TDeviceInfo::MachineListOpenFail));
}

void TVhm::LoadDevInfo()
{
    DevInfo = MakeDevInfo(PlcType, PanelModel, MemOption);
}

QString TVhm::ModelBmpFile(int panelModel, float defaultPageSize)
{
    // Model and page size are joined as text, not added: model 3 with size 4 gives "34" and so 34,
    // model 0 with size 2 gives "02" and so 2. A fractional size such as 2.5 does not convert,
    // gives 0 and so no picture.
    const int key = (QString::number(panelModel) + QString::number(double(defaultPageSize), 'g', 6)).toInt();
    switch (key) {
    case 2:
    case 92: return QStringLiteral("Kiv31S_2.bmp");
    case 94: return QStringLiteral("Kiv31S_4.bmp");
    case 4: case 24: case 34: case 44: case 54: case 64: return QStringLiteral("Kiv31S_NX_4.bmp");
    case 22: case 32: case 42: case 52: case 62: return QStringLiteral("Kiv31S_NX_2.bmp");
    case 12: return QStringLiteral("Kiv17S_2.bmp");
    case 14: return QStringLiteral("Kiv17S_4.bmp");
    case 72: return QStringLiteral("Kiv39S_2.bmp");
    case 74: return QStringLiteral("Kiv39S_4.bmp");
    case 82: return QStringLiteral("Kiv76S_2.bmp");
    default: return QString();
    }
}

void TVhm::LoadModelBmp()
{
    if (!HmPage)
        return;
    const QSize size = HmPage->ClientSize();
    const QString name = DevInfo ? ModelBmpFile(PanelModel, DevInfo->Default_PageSize) : QString();
    const QString path = name.isEmpty() ? QString() : AppFolders::DataFile(name);
    // Every page window made asks again, mostly for the picture it has already: it is read
    // and drawn again only when the size, the file or its contents differ.
    const TFileStamp stamp = path.isEmpty() ? TFileStamp{} : TFileStamp::Of(path);
    if (size == ModelBmp.size() && path == FModelBmpPath && stamp == FModelBmpStamp)
        return;
    ModelBmp = QImage(size, QImage::Format_RGB32);
    // The white ground stays wherever the picture does not reach, and everywhere when there is
    // none or it cannot be read; the picture is drawn unscaled from the top left corner.
    ModelBmp.fill(Qt::white);
    QImage picture;
    if (!path.isEmpty() && !(picture = TUserPicture::Read(path)).isNull()) {
        QPainter p(&ModelBmp);
        p.drawImage(0, 0, picture);
    }
    // Kept after a failed read as well, so an unreadable file is not tried again until the size,
    // the path or the stamp changes.
    FModelBmpPath = path;
    FModelBmpStamp = stamp;
}

bool TVhm::BitDevAllowed() const
{
    // ShowModelTools hides both bit commands for these four controller types, whatever the panel
    // model's own set says.
    return PlcType != 4 && PlcType != 6 && PlcType != 41 && PlcType != 42;
}

void TVhm::ShowModelTools()
{
    // Only the low four bits choose the tool set, the same part of the number that SaveUserMenus
    // writes to its file.
    const int model = PanelModel & 0x0F;
    auto show = [](std::initializer_list<QAction*> items, bool visible) {
        for (QAction* a : items)
            a->setVisible(visible);
    };
    if (model == 1) {
        show({TbCirMeter, TbCurves, TbXyCurve, MmCurve, MmXY}, false);
        show({MmMsg, MmBit, MmActBmp, MmMeter, MmLight}, true);
        SetTag(TbBit, 3);
    } else if (model == 9) {
        show({TbCirMeter, TbCurves, TbXyCurve, TbActBmp, TbBit, TbMsg, TbValRange, MmMsg, MmBit, MmActBmp,
              MmMeter, MmCurve, MmXY, MmLight},
             false);
        SetTag(TbBit, 3);
    } else if (model == 6) {
        show({TbCurves, TbXyCurve}, false);
    } else {
        show({TbCirMeter, TbCurves, TbXyCurve, TbValRange, MmMeter, MmCurve, MmXY, MmMsg, MmBit, MmActBmp, MmLight},
             true);
        SetTag(TbBit, 3);
    }
    if (PanelModel != 9) {
        // Has to follow the branches above: MmBit copies the tag they gave TbBit, and the
        // visibility they set is overruled by the controller type. With model 1 and PlcType 4,
        // MmBit is first shown and then hidden here.
        SetTag(MmBit, Tag(TbBit));
        show({MmBit, TbBit}, BitDevAllowed());
    }
    show({TbQuickKey, ToolButton7}, PlcType == 200);
}

namespace {
// The path is relative, so that the same one serves for looking the file up and for writing it to
// the user's folder.
QString UserMenuPath(const QString& series)
{
    return QStringLiteral("UserMenu/") + series + QStringLiteral("/UserMenu.Men");
}
}

// Closes the open project and opens the user-menu file of the series the sender stands for.
// Header, device tables and blocks are first decoded into locals, and a file that fails one of the
// checks is refused before the window takes over any of its values.
void TVhm::Kiv311Click(QObject* Sender)
{
    SetTag(this, 15);
    if (!ClosePrj())
        return;
    // The project's tool windows go with it, from its pages and from its start-up screen
    // alike, as when the project is closed.
    if (!PgDataList.empty() && ((EditMode == 3 && HmPage) || EditMode == 1))
        SaveDockLayout();
    ClearPrj();
    // The sender's tag is the series number, 0 to 3; a call without sender or with another tag
    // opens series 0.
    int series = Sender ? Tag(Sender) : 0;
    if (series < 0 || series > 3)
        series = 0;
    const QString rel = UserMenuPath(TPanelSeries::Name(series));
    const QString path = AppFolders::UserOrDataFile(rel);
    Prj.RcpReset();
    // Missing is what reinstalling mends; anything else there is named by the read door.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) {
        UiSeams::MessageBox(MsgText(86) + QStringLiteral("\n\n") + MsgText(131));
        return;
    }
    const std::optional<QByteArray> read = TUserFile::Read(path, MaxPrjFileSize);
    if (!read) {
        ShowRefused(path, ReadCauseText(TUserFile::LastError(), MaxPrjFileSize));
        return;
    }
    const QByteArray& bytes = *read;
    const std::optional<TPrjHeader> header = TPrjFile::DecodeHeader(bytes);
    if (!header) {
        ShowRefused(path, QStringLiteral("shorter than its header"));
        return;
    }
    // The user-menu file keeps its own model numbering.
    const int model = header->StoredModel;
    // Built beside DevInfo, which is replaced only once the file has passed every check. The last
    // argument follows the same rule as MemOption below.
    std::unique_ptr<TDeviceInfo> dev = MakeDevInfo(header->PlcType, model, model == 1);
    // A model or controller type without installed tables cannot be edited.
    const QString plcKey = QStringLiteral("M%1").arg(TDeviceInfo::MapDrvCode(header->PlcType));
    // The model serves as an index into HmiList, so its range is tested before anything uses it.
    if (model < 0 || model >= dev->HmiList.size() || !dev->MachineKeys.contains(plcKey)) {
        ShowRefused(path, QStringLiteral("panel model %1 or controller type %2 not installed")
                              .arg(model)
                              .arg(header->PlcType));
        return;
    }
    QString why;
    // The capacity is that of the file's own device, since DevInfo still holds the previous one
    // here.
    std::optional<TPrjBlocks> blocks = TPrjFile::DecodeBlocks(bytes, header->Version, Capacity(dev.get()), &why);
    if (!blocks) {
        ShowRefused(path, why);
        return;
    }
    // From here on nothing is refused any more, and the window takes over the values of the file.
    EditMode = 2;
    LoadToolBarPos();
    PagesCurrent = bytes.at(511) != 0;
    PlcType = header->PlcType;
    PanelModel = model;
    MemOption = model == 1;
    DevInfo = std::move(dev);
    ImageBufAlloc();
    PrjVersion = header->Version;
    HmiStation = header->HmiStation;
    SysBlockLen = int(blocks->SysBlock.size());
    // Page offsets count from the start of the image, behind the system block. A block of 100
    // bytes with pages of 40 and 60 gives 100, 140 and 200: one entry more than there are pages,
    // the last being the end of the image.
    int offset = SysBlockLen;
    for (QByteArray& block : blocks->Pages) {
        UserMenuOffsetList << QString::number(offset);
        // The size is added before the block is moved away below, after which it could no longer
        // be relied on.
        offset += int(block.size());
        auto entry = std::make_unique<PgDataStr>();
        entry->PgData = std::move(block);
        UserMenuPgDataList.push_back(std::move(entry));
    }
    UserMenuOffsetList << QString::number(offset);
    ImageLen = offset;
    PagesCurrent = true;
    UserMenuFile = rel;
    OpenUserMenuPages();
    // Cleared after the pages are opened, so that a mark set while they open does not stay.
    Modified = false;
    setWindowTitle(UserMenuCaption());
    MmClosePrj->setEnabled(true);
    // The commands of the page window now up, whichever way the command came: after a
    // question answered first, no activation of the window sets them.
    if (ImagePage) {
        ModeCommandStates();
        ImagePageCommandState(*ImagePage);
        ImageEditMenuRefresh(*ImagePage);
    }
}

// Puts the user-menu pages together into the image and, if they were modified, asks and writes the
// file. It returns 6 once written, 7 when there was nothing to write or the answer was No, and 2
// when compiling, fitting or writing failed or the question was cancelled.
int TVhm::SaveUserMenus()
{
    if (!CompileUserMenuPages())
        return 2;
    const qint64 capacity = Capacity(DevInfo.get());
    PgOffsetList.clear();
    ImageLen = 0;
    ImageBufAlloc();
    for (const auto& page : UserMenuPgDataList) {
        // Tested before the page is copied, so the image does not grow past the capacity. With
        // 1000 bytes of capacity and 900 used, a page of 100 still fits and one of 101 ends the
        // saving.
        if (ImageLen + page->PgData.size() > capacity) {
            ShowMsg(26);
            return 2;
        }
        ImageBuf.replace(ImageLen, page->PgData.size(), page->PgData);
        PgOffsetList << QString::number(ImageLen);
        ImageLen += int(page->PgData.size());
    }
    // The closing offset marks the end of the last page: pages of 40 and 60 bytes give 0, 40 and
    // 100. Without pages the list stays empty.
    if (!UserMenuPgDataList.empty())
        PgOffsetList << QString::number(ImageLen);
    // The image and its offsets are rebuilt on each call that gets this far; only the question and
    // the file depend on the mark.
    if (!Modified)
        return 7;
    const auto answer = UiSeams::MessageBox(MsgText(31) + MsgText(194) + QLatin1Char('?'),
                                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                            QMessageBox::Question, MsgText(501));
    // Anything but a clear Yes or No counts as Cancel.
    if (answer == QMessageBox::Cancel || (answer != QMessageBox::Yes && answer != QMessageBox::No))
        return 2;
    if (answer == QMessageBox::No)
        return 7;
    // Written back to the series it was opened from, in the user's folder.
    const QString series = TPanelSeries::Name(0);
    // UserMenuFile is the relative path set by Kiv311Click; series 0 serves only when it is empty.
    const QString target = AppFolders::UserFile(UserMenuFile.isEmpty() ? UserMenuPath(series) : UserMenuFile);
    QDir().mkpath(QFileInfo(target).absolutePath());
    TByteWriter w;
    // The order and widths of these writes are the file format, low byte first, and must not be
    // changed on their own.
    w.U16LE(quint16(PlcType));
    w.U16LE(quint16(PanelModel & 0x0F));
    w.U32LE(quint32(CurVersion));
    w.U8(HmiStation);
    w.U8(quint8(ComPortNo));
    w.U32LE(quint32(MMICom->baudRate()));
    w.U8(MMICom->parity() == QSerialPort::NoParity ? 0 : MMICom->parity() == QSerialPort::OddParity ? 1
         : MMICom->parity() == QSerialPort::EvenParity ? 2 : MMICom->parity() == QSerialPort::MarkParity ? 3 : 4);
    w.U8(MMICom->stopBits() == QSerialPort::TwoStop ? 2 : 1);
    w.U8(quint8(MMICom->dataBits()));
    // The fields so far take 2+2+4+1+1+4+1+1+1 = 17 bytes, so 494 zeros follow and the page flag
    // lands at offset 511, which is where Kiv311Click reads it. The header is 512 bytes long, and
    // the blocks come right behind it.
    w.Fill(0, 511 - w.Pos());
    w.U8(PagesCurrent ? 1 : 0);
    std::vector<int> offsets;
    for (const QString& o : PgOffsetList)
        offsets.push_back(o.toInt());
    const QByteArray bytes = w.Data() + TPrjFile::EncodeBlocks(ImageBuf, 0, offsets);
    if (!TSafeFile::Write(target, bytes)) {
        UiSeams::MessageBox(
            WithWriteCause(ShownPath(target) + QLatin1Char(' ') + MsgText(451), TSafeFile::LastError()));
        return 2;
    }
    // Cleared only after the file is written, so a failed save leaves the menus marked as modified
    // and the next call asks again.
    Modified = false;
    PrjVersion = CurVersion;
    return 6;
}

int TVhm::SysToImage()
{
    const QByteArray block = TSysBlockWriter::SysToImage(Prj);
    // A buffer that is too short is first filled up with 0xFF to the block's length; a longer one
    // keeps its size and the bytes behind the block.
    if (ImageBuf.size() < block.size())
        ImageBuf.append(QByteArray(block.size() - ImageBuf.size(), char(0xFF)));
    ImageBuf.replace(0, block.size(), block);
    return int(block.size());
}

bool TVhm::DataToSysBlk(const QByteArray& buf, int start, int end)
{
    // sliced below requires a range inside the buffer, so a wrong one is turned away first. An
    // empty range, with start equal to end, passes.
    if (start < 0 || end < start || end > buf.size())
        return false;
    TRecReader reader(PrjVersion);
    if (!reader.Load())
        return false;
    TMacroTextDecoder text(*MacroText, MacroCtx());
    // BeginSys and End enclose the reading: the decoder gets the records one by one in between, in
    // the order the reader delivers them.
    text.BeginSys();
    int unreadable = 0;
    const bool complete =
        TSysBlockReader::DataToSysBlk(Prj, reader.Entries(), QByteArrayView(buf).sliced(start, end - start),
                                      [&](QByteArrayView rec, int line) {
                                          // A negative line number marks a record that could not
                                          // be read. It is counted, and its bytes still go to the
                                          // text decoder.
                                          unreadable += line < 0 ? 1 : 0;
                                          text.SysLine(rec);
                                      })
            .Complete;
    text.End();
    // Unreadable records are reported once with their number, not one by one, and do not change
    // the result, which tells only whether the reader got through.
    if (unreadable > 0)
        UiSeams::MessageBox(MsgText(560).arg(unreadable));
    return complete;
}

void TVhm::MarcoReset()
{
    Prj.MarcoReset();
    // Emptied together with the project's macros, so that no text is left for macros that are
    // gone.
    MacroText->Clear();
    // The device model stays: it depends only on the driver, the panel model and the
    // program folder's files, which For compares.
}

TMacroCtx TVhm::MacroCtx() const
{
    // Put together anew at each call, so a change of PlcType or PanelModel shows in the next
    // context without any reset.
    return {TMacroDevModel::For(PlcType, PanelModel), PlcType};
}

// Tells whether the project with extra more bytes would exceed the image capacity, and shows the
// message itself if so. With a capacity of 1000, a system block of 300, pages of 400 and 250 and
// an extra of 60, the first page passes at 760 and the second fails at 1010.
bool TVhm::ImageSizeOver(int extra)
{
    if (PgDataList.empty())
        return false;
    // A modified active page counts at the size it would be stored with now.
    qsizetype active = -1;
    if (Modified && HmPage && HmPage->ObjList && HmPage->PageNo >= 0)
        active = HmPage->PageNo;
    const qint64 capacity = TPageEnv::FromProject().ImageCapacity();
    qint64 sum = TSysBlockWriter::SysToImage(Prj).size();
    for (size_t i = 0; i < PgDataList.size(); ++i) {
        qint64 len = PgDataList[i]->PgData.size();
        if (qsizetype(i) == active) {
            const std::vector<TKivObj*> objs = TPageWriter::Ptrs(*HmPage);
            len = TPageWriter::PageBlock(*HmPage, &objs, true, PanelModel).size();
        }
        // The extra is tested with each page but not added to the sum, so it counts once. As the
        // sum only grows, stopping at the first excess gives the same answer as a test at the end.
        if (capacity < sum + len + extra) {
            ShowMsg(26);
            return true;
        }
        sum += len;
    }
    return false;
}

// Counts the same way as ImageSizeOver, with the modified active page at its present size, but
// shows no message. The result is negative when the project is already over the capacity.
qint64 TVhm::ImageRoom()
{
    qint64 used = TSysBlockWriter::SysToImage(Prj).size();
    for (size_t i = 0; i < PgDataList.size(); ++i) {
        if (Modified && HmPage && HmPage->ObjList && HmPage->PageNo == qsizetype(i)) {
            const std::vector<TKivObj*> objs = TPageWriter::Ptrs(*HmPage);
            used += TPageWriter::PageBlock(*HmPage, &objs, true, PanelModel).size();
        } else {
            used += PgDataList[i]->PgData.size();
        }
    }
    return TPageEnv::FromProject().ImageCapacity() - used;
}

QString TVhm::ButtonTypeName() const
{
    // Asked for every button of a page read; the caption changes only with the language.
    static QString caption, name;
    const QString now = MmBtn->text();
    // On the first call an empty button text would equal the still null caption, so the null name
    // is what forces the first reading.
    if (now != caption || name.isNull()) {
        name = TLangFile::PlainCaption(now);
        caption = now;
    }
    return name;
}

void TVhm::SetObjTypeName(TKivObj* obj) const
{
    if (!obj)
        return;
    const int t = obj->ObjType;
    // Zero stands for no message: a type not listed below, such as 21, keeps the InfoTxt it has.
    // Most types map by a fixed step, type 3 to 38 and type 12 to 47, and the exceptions are
    // listed singly.
    int msg = 0;
    if ((t >= 1 && t <= 10) || (t >= 12 && t <= 16))
        msg = t + 35;
    else if (t == 11)
        msg = 142;
    else if (t == 17)
        msg = 71;
    else if (t == 18)
        msg = 52;
    else if (t == 19)
        msg = 70;
    else if (t == 20)
        msg = 91;
    else if (t == 22 || t == 23) {
        // A numeric object with an operation chain names it.
        const auto* ops = ObjAs<const TOpList>(obj);
        // An object that does not convert to TOpList counts as one without a chain. Type 22 with
        // OpCount 2 gets message 197, with 0 it gets 37.
        const bool chain = ops && ops->OpCount > 0;
        msg = t == 22 ? (chain ? 197 : 37) : (chain ? 198 : 91);
    }
    if (msg != 0)
        obj->InfoTxt = MsgList.Text(msg);
}

