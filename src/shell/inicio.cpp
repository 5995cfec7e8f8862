#include "shell/inicio.h"

#include <QDate>
#include <QRandomGenerator>

#include "platform/dialogs/dialogos.h"
#include "platform/log.h"
#include "platform/programa/revision_configuracion.h"

namespace provexa {
namespace {

// The workstation's short date with its year widened to four digits and single-letter day and
// month widened to two: the program itself always writes dates as dd/MM/yyyy, so only the
// order of the parts and the separator matter (a two-digit year, the usual CLDR form for
// Mexico, is the same setting).
QString FechaCortaNormalizada(const QLocale& local)
{
    QString f = local.dateFormat(QLocale::ShortFormat);
    f.replace(QStringLiteral("yyyy"), QStringLiteral("yy")).replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    if (!f.contains(QStringLiteral("dd"))) f.replace(QLatin1Char('d'), QStringLiteral("dd"));
    if (!f.contains(QStringLiteral("MM"))) f.replace(QLatin1Char('M'), QStringLiteral("MM"));
    return local.toString(QDate(2004, 12, 31), f);
}

}  // namespace

QLocale LocalDelPrograma(const QLocale& sistema)
{
    return sistema.language() == QLocale::C ? QLocale(QLocale::Spanish, QLocale::Mexico) : sistema;
}

RevisionRegional RevisaConfiguracionRegional(const QLocale& local)
{
    RevisionRegional r;
    // 123456.12 written as "###,###.##" must read 123,456.12: "," 4th and "." 8th.
    const QString numero = QStringLiteral("123") + local.groupSeparator() + QStringLiteral("456") +
                           local.decimalPoint() + QStringLiteral("12");
    r.numeroIncorrecto = numero.size() != 10 || numero[3] != QLatin1Char(',') || numero[7] != QLatin1Char('.');
    r.fechaIncorrecta = FechaCortaNormalizada(local) != QStringLiteral("31/12/2004");
    return r;
}

bool AvisaConfiguracionRegional(const QLocale& local)
{
    const RevisionRegional r = RevisaConfiguracionRegional(local);
    if (r.fechaIncorrecta) Mensaje(textos::kFechaRegional, Icono::Critico, textos::kTituloRegional);
    if (r.numeroIncorrecto) {
        Mensaje(textos::kNumeroRegional, Icono::Critico, textos::kTituloRegional);
        return false;
    }
    return true;
}

bool AvisaConfiguracionIlegible()
{
    const RevisionConfiguracion r = RevisaArchivoConfiguracion();
    if (r.Correcta()) return false;
    const QString texto = TextoRevisionConfiguracion(r);
    EscribeLog(texto);
    Mensaje(texto, Icono::Exclamacion, textos::kTituloConfiguracion);
    return true;
}

int PausaAleatoria() { return int(200 * QRandomGenerator::global()->generateDouble() + 100); }

}  // namespace provexa
