/*
 * Tests a folder by creating a temporary file, which QTemporaryFile removes again.
 */
#include "platform/WritableFolder.h"

#include <QString>
#include <QTemporaryFile>

bool CanWriteIn(const std::filesystem::path& dir) {
    QTemporaryFile probe(QString::fromStdString((dir / ".livex-write-XXXXXX").string()));
    return probe.open();
}
