// libFuzzer target: any bytes as an ini file and as a language file applied to a form:
// reading never fails, whatever the lines, sections, keys and code page.
#include "FuzzSupport.h"

#include "platform/IniFile.h"
#include "appui/TLangFile.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Must be set before the application is constructed, because Qt picks its platform plugin
    // then; offscreen lets widgets exist without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = FuzzSupport::Bytes(data, size);
    const QString path = FuzzSupport::ScratchFile(bytes, QStringLiteral("DATAFuzz.lan"));
    IniFile ini(path);
    // Section names come from the input itself, so both section reads are asked for names the
    // parser has just reported.
    for (const QString& section : ini.ReadSections()) {
        ini.ReadSection(section);
        ini.ReadSectionValues(section);
    }
    // The names here are fixed, so an input reaches the number conversion only if it holds a
    // matching entry; 10 is the fallback.
    ini.ReadInteger(QStringLiteral("Native"), QStringLiteral("FontSize"), 10);
    ini.ReadBool(QStringLiteral("Native"), QStringLiteral("Bool"), false);
    ini.SetText(ini.Text());

    // Built once and never deleted, so whatever ApplyTo changes on it carries over to the next
    // input.
    static QWidget* form = [] {
        auto* w = new QWidget;
        w->setObjectName(QStringLiteral("TFuzzForm"));
        (new QLabel(w))->setObjectName(QStringLiteral("Label1"));
        (new QPushButton(w))->setObjectName(QStringLiteral("OkBtn"));
        (new QComboBox(w))->setObjectName(QStringLiteral("ComboBox1"));
        (new QGroupBox(w))->setObjectName(QStringLiteral("GroupBox1"));
        return w;
    }();
    // Constructed after the static application and therefore destroyed before it, as Qt requires
    // of widgets.
    static QWidget main;
    TLangFile lang(path);
    lang.NativeFont(QFont());
    lang.EngName();
    lang.ApplyTo(form, &main);
    return 0;
}
