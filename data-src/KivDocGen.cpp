// Build-time tool: turns a change log kept as Markdown text into the PDF the editor's
// Change Log command opens.   KivDocGen <text.md> <out.pdf>
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

#include <cstdio>

int main(int argc, char** argv)
{
    // No display is needed to lay out text.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: KivDocGen <text.md> <out.pdf>\n");
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "KivDocGen: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString text = QString::fromUtf8(in.readAll());

    const QString outPath = QString::fromLocal8Bit(argv[2]);
    QPdfWriter pdf(outPath);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                                  QPageLayout::Millimeter));
    pdf.setResolution(300);
    pdf.setTitle(QStringLiteral("KivEditor"));
    pdf.setCreator(QStringLiteral("KivEditor"));

    QTextDocument doc;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("WenQuanYi Micro Hei")});
    font.setPointSizeF(10);
    doc.setDefaultFont(font);
    doc.setMarkdown(text);
    // Laid out again for the writer's pages, margins and resolution.
    doc.print(&pdf);
    return QFile(outPath).size() > 0 ? 0 : 1;
}
