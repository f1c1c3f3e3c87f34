/*
 * Reads the sources of each folder in levels and checks that a quoted include names either the
 * same folder or one of a lower level. layer_of places both sides of the comparison, the included
 * path and the including folder.
 */
#include <QDirIterator>
#include <QRegularExpression>

#include "tests/support/office.h"
#include "tests/support/places.h"

namespace {

// Lowest first. Folders of one level may not use each other.
const QList<QStringList> levels{
    {"runtime/value"},
    {"runtime/database", "runtime/expression"},
    {"runtime/datawindow", "runtime/desktop"},
    {"runtime/view"},
    {"runtime/window"},
    {"schema", "host", "camera"},
    {"staffcard", "plan", "cost", "wages"},
    {"accessory"},
    {"app"},
};

// The slash after the folder makes the whole folder name match, not just its beginning. A path in
// none of the folders gets level 9, one past the last, so a listed folder that includes it fails
// the test.
std::pair<qsizetype, QString> layer_of(const QString& path) {
    for (qsizetype level = 0; level < levels.size(); ++level)
        for (const QString& folder : levels[level])
            if (path.startsWith(folder + '/')) return {level, folder};
    return {levels.size(), path};
}

TEST(Layers, IncludesPointOnlyDownward) {
    const QDir root(office_sources);
    const QRegularExpression include("#include \"(.+)\"");
    for (const QStringList& folders : levels) {
        for (const QString& folder : folders) {
            QDirIterator paths(root.filePath(folder), {"*.h", "*.cpp"}, QDir::Files,
                               QDirIterator::Subdirectories);
            // A folder that is misspelt or empty would otherwise pass with nothing checked.
            EXPECT_TRUE(paths.hasNext()) << folder.toStdString();
            while (paths.hasNext()) {
                QFile file(paths.next());
                ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                const QString text = file.readAll();
                for (const auto& line : include.globalMatch(text)) {
                    const auto [level, used] = layer_of(line.captured(1));
                    EXPECT_TRUE(used == folder || level < layer_of(folder + '/').first)
                        << file.fileName().toStdString() << ": " << line.captured().toStdString();
                }
            }
        }
    }
}

}  // namespace
