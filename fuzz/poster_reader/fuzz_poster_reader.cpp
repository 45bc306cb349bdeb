// Feeds arbitrary bytes to the poster reader, with the program's own item kinds (curves and
// drawings, whose bodies run the path effects) and the test item kind, so that item records are
// read too. Besides not crashing, a read must either fail and leave the fresh scene as it was,
// or succeed and leave at least one layer with a current one.
#include "document/file/posterreader.h"
#include "document/scene.h"
#include "tests/support/testitem.h"

#include <QApplication>
#include <QBuffer>

#include <cstdint>
#include <cstdlib>

static void ensureApplication()
{
    static int argc = 1;
    static char name[] = "fuzz_poster_reader";
    static char *argv[] = {name, nullptr};
    if (QApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ensureApplication();
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char *>(data), qsizetype(size));
    buffer.open(QIODevice::ReadOnly);
    Scene scene;
    PosterReader reader(&scene, TestItem::createWithProgramKinds);
    if (reader.read(&buffer)) {
        if (scene.layerCount() < 1 || !scene.currentLayer())
            std::abort();
    } else if (scene.layerCount() != 1 || !scene.canvasItems().isEmpty()
               || reader.errorString().isEmpty()) {
        std::abort();
    }
    return 0;
}
