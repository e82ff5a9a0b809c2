// Start, binding and end of the library a host loads with dlopen: what is built at load, the
// three exports and what unloading takes down.
#include <QApplication>
#include <QList>
#include <QPointer>
#include <memory>

#include "core/error.h"
#include "core/format_settings.h"
#include "db/database.h"
#include "forms/dispatch.h"
#include "library/library_init.h"
#include "library_windows/U_Erro.h"
#include "library_windows/clock_guard.h"
#include "lookup/U_PesquisaGlobal.h"
#include "lookup/U_PesquisaGlobal2.h"
#include "lookup/U_PesquisaGlobal5.h"
#include "lookup/U_PesquisaGlobal5Report.h"
#include "norva/host_api.h"
#include "reports/deboning_yield_window/U_RRendimentoDesossa.h"
#include "services/U_Datamodule_Library.h"
#include "services/language_dispatcher.h"
#include "shared/U_NORVA.h"

namespace norva {

namespace {

// The application object keeps references to argc and argv for as long as it lives.
int applicationArgc = 1;
char applicationName[] = "norva_desossa";
char* applicationArgv[] = {applicationName, nullptr};

// Reached through a function-local static, initialised on first use whatever the order in
// which the library's units are initialised.
struct LibraryState {
    QApplication* ownApplication = nullptr;  // made by the library: the process had none
    QString loadError;                       // why the load did not finish
    bool finished = false;                   // LibExit ran
    bool syncCalled = false;                 // the host has called DBSync
    // Report windows belong to the library's application object: those left open in
    // modeless mode live until the library is unloaded.
    QList<QPointer<TF_RRendimentoDesossa>> reportWindows;
    QPointer<TF_RRendimentoDesossa> F_RRendimentoDesossa;  // the most recent one
};

LibraryState& state() {
    static LibraryState instance;
    return instance;
}

template <class T>
void destroyReference(T*& reference) {
    T* object = reference;
    reference = nullptr;
    delete object;
}

void requireLoaded(const char* entry) {
    const LibraryState& s = state();
    if (!s.loadError.isEmpty())
        throw core::Error(QStringLiteral("%1: a biblioteca não foi iniciada: %2")
                              .arg(QLatin1String(entry), s.loadError));
    if (s.finished)
        throw core::Error(QStringLiteral("%1: LibExit já foi chamado; só resta descarregar a "
                                         "biblioteca.")
                              .arg(QLatin1String(entry)));
}

// 1 (Portuguese) when the text is not one of the dispatcher's language numbers.
int languageOf(const QString& text) {
    bool ok = false;
    const int language = text.trimmed().toInt(&ok);
    return ok && services::LanguageDispatcher::isLanguage(language) ? language : 1;
}

// The report-window guard and display. The window is destroyed afterwards in modal mode,
// also after a refusal; a failure to read the server's clock leaves it created and hidden.
void ExibeFormulario(TF_RRendimentoDesossa* form, bool modal) {
    const host::ClockReading clocks = host::readClocks(host::systemClocks());
    if (!modal) {
        form->show();
        return;
    }
    const std::unique_ptr<TF_RRendimentoDesossa> destroy(form);
    host::execIfClocksAgree(*form, clocks);
}

void DBSync(NorvaDbHandle* handle) {
    requireLoaded("DBSync");
    LibraryState& s = state();
    s.syncCalled = true;
    // Top-level windows need no hidden owner window here: the library's state owns them.

    const QPointer<TF_Erro> erro(F_Erro);
    setExceptionHandler([erro](QObject* sender, const std::exception& e) {
        if (!erro)
            throw core::Error(exceptionMessage(e));  // shown by the default message box
        erro->Translate(sender, e);
    });

    db::Database& database = *DataModule_Library->Database1;
    database.close();
    database.adopt(handle);
    const QString lines = LeParametrosSessaoBDE();
    // A connected database's parameter list cannot change.
    database.close();
    database.setParams(lines.split(QLatin1Char('\n'), Qt::SkipEmptyParts));
    database.adopt(handle);

    DataModule_Library->siLangDispatcher_Main->setActiveLanguage(
        languageOf(database.paramValue(QStringLiteral("LANGUAGE"))));
}

void Ex_F_RRendimentoDesossa(bool modal) {
    requireLoaded("Ex_F_RRendimentoDesossa");
    LibraryState& s = state();
    if (!s.syncCalled)
        throw core::Error(QStringLiteral(
            "Ex_F_RRendimentoDesossa: chame DBSync antes: a biblioteca ainda não recebeu a "
            "conexão com o banco de dados."));
    s.reportWindows.removeIf([](const QPointer<TF_RRendimentoDesossa>& w) { return w.isNull(); });
    auto* form = new TF_RRendimentoDesossa;
    s.reportWindows.append(form);
    s.F_RRendimentoDesossa = form;
    form->runFormCreate();
    ExibeFormulario(form, modal);
}

void LibExit() {
    // Each reference is cleared before its object goes, in creation order: the lookup
    // dialogs, F_Erro, DataModule_Library. A second call finds them empty.
    destroyReference(F_PesquisaGlobal);
    destroyReference(F_PesquisaGlobal2);
    destroyReference(F_PesquisaGlobal5);
    destroyReference(F_PesquisaGlobal5Report);
    destroyReference(F_Erro);
    destroyReference(DataModule_Library);
    state().finished = true;
}

}  // namespace

namespace host {

void loadLibrary() noexcept {
    LibraryState& s = state();
    try {
        QCoreApplication* existing = QCoreApplication::instance();
        if (!existing)
            s.ownApplication = new QApplication(applicationArgc, applicationArgv);
        else if (!qobject_cast<QApplication*>(existing))
            throw core::Error(
                QStringLiteral("o objeto de aplicação do programa hospedeiro não é um "
                               "QApplication: as janelas da biblioteca precisam dele."));

        F_PesquisaGlobal = new TF_PesquisaGlobal;
        F_PesquisaGlobal2 = new TF_PesquisaGlobal2;
        F_PesquisaGlobal5 = new TF_PesquisaGlobal5;
        F_PesquisaGlobal5Report = new TF_PesquisaGlobal5Report;
        F_Erro = new TF_Erro;
        // Windows cannot be children of the application object; the module can.
        DataModule_Library = new TDataModule_Library(QCoreApplication::instance());

        core::formatSettings().shortDateFormat = QStringLiteral("dd/mm/yyyy");
    } catch (const std::exception& e) {
        // Nothing can leave a load: the exports report it instead.
        s.loadError = exceptionMessage(e);
    } catch (...) {
        s.loadError = QStringLiteral("erro desconhecido.");
    }
    if (!s.loadError.isEmpty())
        qWarning("norva_desossa: %s", qPrintable(s.loadError));
}

void unloadLibrary() noexcept {
    LibraryState& s = state();
    // Without an application object left (a host that ended its own first), the windows can
    // no longer be taken down cleanly; the process is ending anyway.
    if (QCoreApplication::instance()) {
        for (const QPointer<TF_RRendimentoDesossa>& window : std::as_const(s.reportWindows))
            delete window.data();
        // A host that unloads without LibExit.
        destroyReference(F_PesquisaGlobal);
        destroyReference(F_PesquisaGlobal2);
        destroyReference(F_PesquisaGlobal5);
        destroyReference(F_PesquisaGlobal5Report);
        destroyReference(F_Erro);
        destroyReference(DataModule_Library);
    }
    s.reportWindows.clear();
    setExceptionHandler({});
    if (s.ownApplication) {
        delete s.ownApplication;
        s.ownApplication = nullptr;
    }
}

}  // namespace host

}  // namespace norva

extern "C" {

void NORVA_CALL DBSync(uint32_t, NorvaDbHandle* handle, uint32_t) {
    norva::DBSync(handle);
}

void NORVA_CALL Ex_F_RRendimentoDesossa(uint32_t, uint32_t modal) {
    // The flag is a Boolean in the low byte of its register.
    norva::Ex_F_RRendimentoDesossa((modal & 0xFFu) != 0);
}

void NORVA_CALL LibExit(void) {
    norva::LibExit();
}

}  // extern "C"
