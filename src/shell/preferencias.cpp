/*
 * Keeps a handful of per-user settings through QSettings. Each call opens the store afresh through
 * one helper and lets it go on return, so no state is held between calls. The view travels as text
 * with a leading blank, and two pure functions turn it into a number and back.
 */
#include "shell/preferencias.h"

#include <QCoreApplication>
#include <QSettings>

namespace provexa {
namespace {

QSettings Preferencias()
{
    QString organizacion = QCoreApplication::organizationName();
    // An organisation name is part of the key under which QSettings finds its store, so an unset
    // one gets a fixed fallback.
    if (organizacion.isEmpty()) organizacion = QStringLiteral("Provexa");
    return QSettings(organizacion, QStringLiteral("Provexa 2018"));
}

const QString kUltimaEmpresa = QStringLiteral("Preferencias/UltimaEmpresa");
const QString kUltimaVista = QStringLiteral("Preferencias/UltimaVista");

}  // namespace

int SiguienteVista(int vista) { return vista >= kDetalles || vista < 0 ? kIconosGrandes : vista + 1; }

QString TextoVista(int vista) { return QStringLiteral(" ") + QString::number(vista); }

int ValorVista(const QString& texto)
{
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    // " 2" gives 2; "7" or "abc" gives 0, so a damaged setting still yields a valid view.
    return ok && v >= kIconosGrandes && v <= kDetalles ? v : kIconosGrandes;
}

QString LeeUltimaEmpresa() { return Preferencias().value(kUltimaEmpresa).toString(); }

void GuardaUltimaEmpresa(const QString& nombreCorto) { Preferencias().setValue(kUltimaEmpresa, nombreCorto); }

QString LeeUltimaVista() { return Preferencias().value(kUltimaVista, QStringLiteral(" 0")).toString(); }

void GuardaUltimaVista(const QString& vista) { Preferencias().setValue(kUltimaVista, vista); }

void GuardaGenerales(const QString& directorio)
{
    QSettings s = Preferencias();
    s.setValue(QStringLiteral("Generales/Directorio"), directorio);
    s.setValue(QStringLiteral("Generales/Programa"), QStringLiteral("Provexa2018.EXE"));
}

QString LeeGenerales(const QString& valor) { return Preferencias().value(QStringLiteral("Generales/") + valor).toString(); }

}  // namespace provexa
