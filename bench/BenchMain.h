#pragma once
// The benchmarks' main: a private user folder, and the data set and record reader of the
// program folder beside bench/.
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

template <class TApp>
int BenchMain(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir userDir;
    qputenv("XDG_CONFIG_HOME", userDir.path().toLocal8Bit());
    TApp app(argc, argv);
    if (qEnvironmentVariableIsEmpty("KIVEDIT_HOME"))
        qputenv("KIVEDIT_HOME", QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin"))
                                    .absolutePath()
                                    .toLocal8Bit());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
