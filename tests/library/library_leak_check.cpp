// A host without an application object of its own: loads the library, binds it, shows and
// closes a modeless and a modal report window, ends the library and unloads it. Run under
// LeakSanitizer (the sanitizer build) or valgrind: whatever the library made must be gone.
// Exits non-zero, naming the step, when a step does not behave.
#include <dlfcn.h>
#include <sqlite3.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>
#include <exception>

#include "../support/dialog_hook.h"
#include "db/connection.h"
#include "norva/host_api.h"
#include "plantdb/plantdb.h"

namespace {

int failed(const char* step) {
    std::fprintf(stderr, "library_leak_check: %s\n", step);
    return 1;
}

void closeVisibleWindows() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible())
            widget->close();
}

}  // namespace

int main() {
    QTemporaryDir plant;
    if (!plant.isValid())
        return failed("no temporary folder");
    sqlite3* connection = nullptr;
    try {
        norva::plantdb::create(plant.path());
        connection = norva::plantdb::open(plant.path());
        if (sqlite3_exec(connection,
                         "insert into norva.norva_session (name, c_value, n_value) "
                         "values ('*BDE*LANGUAGE', '2', 1)",
                         nullptr, nullptr, nullptr) != SQLITE_OK)
            return failed(sqlite3_errmsg(connection));
    } catch (const std::exception& e) {
        return failed(e.what());
    }
    NorvaDbHandle* handle = norva::db::makeHandle(NORVA_DRIVER_SQLITE, connection);

    void* library = ::dlopen(NORVA_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return failed(::dlerror());
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return failed("the library made no application object");
    auto dbSync = reinterpret_cast<NorvaDBSyncFn>(::dlsym(library, "DBSync"));
    auto exRelatorio =
        reinterpret_cast<NorvaExRelatorioFn>(::dlsym(library, "Ex_F_RRendimentoDesossa"));
    auto libExit = reinterpret_cast<NorvaLibExitFn>(::dlsym(library, "LibExit"));
    if (!dbSync || !exRelatorio || !libExit)
        return failed("an export is missing");

    try {
        dbSync(0, handle, 0);
        exRelatorio(0, 0);
        closeVisibleWindows();
        {
            // Acts as the user who closes the modal window.
            test_support::DialogHook closer([](QDialog& modal) { modal.close(); });
            exRelatorio(0, 1);
            if (closer.opened.size() != 1 || closer.opened.first().leftOpen)
                return failed("the modal report window did not run once and close");
        }
    } catch (const std::exception& e) {
        return failed(e.what());
    }
    libExit();
    ::dlclose(library);
    if (QCoreApplication::instance())
        return failed("the library's application object outlived the library");

    norva::db::releaseHandle(handle);
    if (sqlite3_close(connection) != SQLITE_OK)
        return failed("the library left statements open on the host's connection");
    return 0;
}
