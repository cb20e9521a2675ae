/*
 * Hands out printers through one factory pointer kept for the whole program: a factory set
 * beforehand is used as it is, otherwise the first call loads the module and keeps the factory
 * found there for later calls.
 */
#include "DiaryPrinter.h"

#include "Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <dlfcn.h>

namespace kd::diary {
namespace {
DiaryPrinterFactory g_factory = nullptr;
}  // namespace

void setDiaryPrinterFactory(DiaryPrinterFactory factory) { g_factory = factory; }

std::unique_ptr<DiaryPrinter> makeDiaryPrinter()
{
    if (!g_factory) {
        // Opened once and kept: the printer's code stays loaded while the program runs.
        const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(kDiaryPrinterModule));
        // RTLD_NOW resolves the module's functions at once, so one that is missing fails here and
        // not during a print.
        void* module = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        void* factory = module ? dlsym(module, kDiaryPrinterFactory) : nullptr;
        if (!factory) {
            // Read before dlclose(), which may replace the message.
            const QString reason = QString::fromLocal8Bit(dlerror());
            if (module) dlclose(module);
            throw Error(QStringLiteral("印刷の部品を読み込めませんでした。\n%1\n%2").arg(QDir::toNativeSeparators(path), reason));
        }
        g_factory = reinterpret_cast<DiaryPrinterFactory>(factory);
    }
    return std::unique_ptr<DiaryPrinter>(g_factory());
}

}  // namespace kd::diary
