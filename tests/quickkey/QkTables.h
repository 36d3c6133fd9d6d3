#pragma once
#include <QString>
#include <QStringList>

#include <vector>

// Rows of a tab-separated case table under tests/data/quickkey (comment lines skipped),
// and of files of the same name in KIV_TEST_CORPUS when it is set.
std::vector<QStringList> QkTable(const QString& name);
