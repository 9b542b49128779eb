#include "platform/qt/Mensagens.h"

#include <QString>
#include <QtGlobal>

#include <mutex>

namespace qt {

namespace {

QtMessageHandler anterior = nullptr;

// Said on every window of the offscreen platform, which has no window manager to tell
// (size hints, raise, keyboard grabs...), and on a session without XDG_RUNTIME_DIR, where Qt
// takes a folder of its own: nothing a clerk or a developer acts on.
bool ruido(QtMsgType tipo, const QString& texto) {
    if (tipo != QtWarningMsg && tipo != QtDebugMsg && tipo != QtInfoMsg) return false;
    return texto.startsWith(QLatin1String("This plugin does not support")) ||
           texto.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"));
}

void filtra(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto) {
    if (ruido(tipo, texto)) return;
    if (anterior) anterior(tipo, contexto, texto);
}

} // namespace

void filtraMensagensQt() {
    static std::once_flag uma;
    std::call_once(uma, [] { anterior = qInstallMessageHandler(filtra); });
}

} // namespace qt
