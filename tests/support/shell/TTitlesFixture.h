#pragma once
// The editor with the demo project in a folder of its own, for tests of page titles and
// title files: message boxes and file dialogs answered by the test, messages counted by
// number, titles typed as the page list does.
#include "appui/ShowMsg.h"
#include "appui/TLangHost.h"
#include "devices/TDeviceInfo.h"
#include "platform/CodePage.h"
#include "platform/ui/UiSeams.h"
#include "projsettings/TFrmKivMap.h"
#include "projsettings/TKivMapConvert.h"
#include "shell/TVhm.h"
#include "shell/TVhmSettings.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"
#include "support/shell/MsgFragment.h"
#include "support/shell/ShownEditor.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class TTitlesFixture : public ::testing::Test {
protected:
    // questions: the messages that ask before the title file is written (answered with
    // Answer); parts: every message the test counts with Said.
    TTitlesFixture(std::vector<int> questions, std::vector<int> parts)
        : FQuestions(std::move(questions)), FParts(std::move(parts))
    {
    }

    void SetUp() override
    {
        UiSeams::SetMsgBoxHook([this](const UiSeams::TMsgBoxCall& c) {
            Boxes << c.Text;
            for (const int n : FQuestions)
                if (c.Text.contains(Parts.at(n))) {
                    // Nothing of the project's own title file is written before the question.
                    TilAtQuestion << TestFiles::Bytes(P(QStringLiteral("Demo.Til")));
                    return Answer;
                }
            if (c.Text.startsWith(Parts.at(31)))
                return CloseAnswer;
            return QMessageBox::Yes;
        });
        // A file dialog asked again (after No to a question over the chosen file) gets
        // another name.
        UiSeams::SetFileHook([this](const UiSeams::TFileCall&) {
            return std::exchange(Target, P(QStringLiteral("Other.kve")));
        });
        Folder = Tmp.path();
    }
    void TearDown() override
    {
        V.reset();
        UiSeams::ResetHooks();
    }

    QString P(const QString& name) const { return QDir(Folder).filePath(name); }
    // How many boxes showed message n (its longest part between the places filled in; taken
    // while the editor had its messages, which Exit lets go).
    int Said(int n) const
    {
        const QString& part = Parts.at(n);
        int count = 0;
        for (const QString& b : Boxes)
            count += b.contains(part) ? 1 : 0;
        return count;
    }
    void TakeParts()
    {
        for (const int n : FParts)
            Parts[n] = MsgFragment(n);
    }
    std::string Told() const { return Boxes.join(u'\n').toStdString(); }
    void ClearFolder() const
    {
        for (const QString& f : QDir(Folder).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(P(f));
    }
    // The demo project (three pages) with the given title file.
    void PutDemo(const QByteArray& til)
    {
        ClearFolder();
        for (const char* ext : {".kve", ".kve.Sta", ".rcp"})
            TestFiles::Put(P(QStringLiteral("Demo") + QLatin1String(ext)),
                           TestFiles::Bytes(TestEnv::ProjectsDir() + QStringLiteral("/Demo") + QLatin1String(ext)));
        TestFiles::Put(P(QStringLiteral("Demo.Til")), til);
    }
    // A new editor in language 2; given a language, it loads that language's messages.
    void NewEditor(bool autoSave = false, std::optional<int> lang = std::nullopt)
    {
        V.reset();
        V = ShownEditor(autoSave ? 3 : 0);
        V->LangIndex = lang.value_or(2);
        if (lang)
            LoadMessageTable();
        TakeParts();
        Boxes.clear();
        TilAtQuestion.clear();
    }
    void Open(const QString& kve)
    {
        Target = kve;
        V->TbOpenClick(nullptr);
    }
    QStringList Titles() const
    {
        QStringList out;
        for (const auto& page : V->PgDataList)
            out << page->Title;
        return out;
    }
    // Titles typed as the page list does: the title, then the project marked changed.
    void Type(const QStringList& titles)
    {
        for (int i = 0; i < titles.size(); ++i)
            V->PgDataList[size_t(i)]->Title = titles[i];
        V->MarkModified();
    }
    // The model dialog converts the project to model 8; the next editor is not started.
    void Convert()
    {
        UiSeams::SetExecHook([](QDialog& d) {
            auto* dlg = qobject_cast<TFrmKivMap*>(&d);
            if (!dlg)
                return int(QDialog::Rejected);
            d.show();
            const int i = dlg->CB_KivType->findText(DevInfo->HmiList.value(8));
            dlg->CB_KivType->setCurrentIndex(i);
            emit dlg->CB_KivType->activated(i);
            dlg->BtnOK->click();
            return d.result();
        });
        const auto start = KivMapStartEditor;
        KivMapStartEditor = [](const QString&) { return true; };
        V->MmKivSetClick(nullptr);
        KivMapStartEditor = start;
        UiSeams::SetExecHook(nullptr);
    }
    // A title file of the titles in the code page (nullptr: UTF-8 without a mark).
    static QByteArray TitleFile(const QStringList& titles, const char* codePage, const QByteArray& eol = "\r\n")
    {
        QString text = QStringLiteral("[Title]") + QString::fromLatin1(eol);
        for (const QString& t : titles)
            text += t + QString::fromLatin1(eol);
        return codePage ? CodePage::ToCodePage(text, QLatin1String(codePage)) : text.toUtf8();
    }

    QTemporaryDir Tmp;
    QString Folder, Target;
    std::unique_ptr<TVhm> V;
    QStringList Boxes;
    std::map<int, QString> Parts;
    QList<QByteArray> TilAtQuestion;
    QMessageBox::StandardButton Answer = QMessageBox::Cancel;       // to the questions
    QMessageBox::StandardButton CloseAnswer = QMessageBox::Yes;     // to the close question (31)

private:
    const std::vector<int> FQuestions;
    const std::vector<int> FParts;
};
