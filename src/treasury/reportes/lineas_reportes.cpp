/*
 * Builds the fixed-width lines of the treasury listings and supplies the totals and accounting
 * names printed in them. A report makes its templates once with LineaReporte and fills them row by
 * row; ImprimeLineaImportes applies the text values first and writes the amounts in afterwards, so
 * a wide figure takes blanks or moves the text instead of being cut. Columns are passed counting
 * from 1 with the margin included, while the strings are indexed from 0. A total that cannot be
 * represented travels as an empty optional and prints as blanks.
 */
#include "treasury/reportes/lineas_reportes.h"

#include <utility>

#include <QDate>
#include <QSet>
#include <algorithm>

#include "budget/cabeza_reportes.h"
#include "accountinglink/consulta_contable.h"
#include "accountinglink/enlace_contable.h"
#include "accountinglink/nombres_contables.h"
#include "budget/presupuesto_cuenta.h"
#include "budget/presupuesto_disponible.h"
#include "core/basedatos.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "platform/dialogs/dialogos.h"
#include "platform/printing/campo_exacto.h"
#include "platform/printing/plantilla.h"
#include "platform/printing/sesion_impresion.h"

namespace provexa::reportes_tesoreria {

namespace {
// Fourteen characters: the default widths in the header and the blanks of CampoTotalReporte rely
// on that size.
const QString kImagenImporteReporte = QStringLiteral("###,###,##0.00");
}  // namespace

QString LineaReporte(std::initializer_list<CampoReporte> campos)
{
    const QString& importe = kImagenImporteReporte;
    QString l(kAnchoLineaReporte, QLatin1Char(' '));
    for (const CampoReporte& c : campos) {
        // A literal wins over a width, and a field with neither is an amount.
        const QString t = !c.literal.isEmpty() ? c.literal : c.ancho > 0 ? impresion::CampoTexto(c.ancho) : importe;
        // Column 1 is the first blank of the margin, so column 4 is index 0 of this string, and a
        // field at column 103 starts at index 99. The field replaces as many characters as it has,
        // which keeps those after it in place.
        l.replace(c.columna - 4, t.size(), t);
    }
    return QStringLiteral("   ") + l;
}

QString RayaReporte(std::initializer_list<int> columnas, int ancho)
{
    QString l(kAnchoLineaReporte, QLatin1Char(' '));
    for (int c : columnas) l.replace(c - 4, ancho, QString(ancho, QLatin1Char('-')));
    return QStringLiteral("   ") + l;
}

QString RayaEncabezado() { return kMargenReporte + QString(kAnchoLineaReporte, QLatin1Char('=')); }

QString FechaReporte(const QVariant& v) { return FechaReporte(NuloAFecha(v)); }

QString FechaReporte(const QDate& d) { return impresion::TextoDia(d); }

QString LineaEnBlanco() { return QString(kMargenReporte.size() + kAnchoLineaReporte, QLatin1Char(' ')); }

// Writes straight into the string's buffer without making it longer, so the line must already
// reach column + width - 1.
void ColocaCampo(QString& linea, int columna, int ancho, const QString& valor)
{
    QChar* destino = linea.data() + (columna - 1);
    const qsizetype n = std::min<qsizetype>(valor.size(), ancho);
    std::copy_n(valor.constData(), n, destino);
    std::fill_n(destino + n, ancho - n, QLatin1Char(' '));
}

// With column 45 and width 14 the field covers indexes 44 to 57. A figure of 16 characters with
// five blanks before it starts at index 42 and moves nothing; with a single blank before it, two
// blanks are inserted, the rest of the line moves by two and 2 is returned.
int ColocaImporte(QString& linea, int columna, int ancho, const QString& cifra)
{
    const QString t = cifra.trimmed();
    const qsizetype inicio = columna - 1;
    qsizetype fin = inicio + ancho;
    if (linea.size() < fin) linea.resize(fin, QLatin1Char(' '));
    qsizetype libres = 0;
    while (libres < inicio && linea.at(inicio - 1 - libres) == QLatin1Char(' ')) ++libres;
    // When text stands to the left, one blank is kept to separate it from the figure; when the
    // line is blank back to its start, all of it may be used.
    if (libres < inicio) libres = std::max<qsizetype>(0, libres - 1);
    const qsizetype falta = t.size() - ancho - libres;
    if (falta > 0) {
        linea.insert(inicio, QString(falta, QLatin1Char(' ')));
        fin += falta;
    }
    std::fill(linea.begin() + inicio, linea.begin() + fin, QLatin1Char(' '));
    // Aligned on the end of the field, which has already moved if room was made. The start cannot
    // fall before the free blanks counted above.
    std::copy(t.cbegin(), t.cend(), linea.begin() + (fin - t.size()));
    return int(std::max<qsizetype>(0, falta));
}

void ImprimeLineaImportes(const QString& plantilla, const QVariantList& valores,
                          std::initializer_list<std::pair<int, QString>> importes, int ancho)
{
    QString linea = impresion::AplicaPlantilla(plantilla, valores);
    // From the left, each after the room made for those before it.
    int corrimiento = 0;
    // The amounts must be given from left to right. If the first moves the line by 2, one meant
    // for column 103 is written at 105, still under the text that moved with it.
    for (const auto& [columna, cifra] : importes) corrimiento += ColocaImporte(linea, columna + corrimiento, ancho, cifra);
    gImpresora.ImprimeLinea(linea);
}

QVariant ImporteReporte(Moneda m) { return m.Texto(); }

QString CampoImporteReporte(Moneda m)
{
    // The amount goes as a whole number of ten-thousandths with its scale of 4, so 12.34 travels
    // as 123400 and no rounding of a floating value comes in.
    return impresion::CampoNumericoExacto(m.Diezmilesimos(), 4, kImagenImporteReporte);
}

void TotalReporte::Suma(const std::optional<Moneda>& importe)
{
    total_.Agrega(importe);
    // The mark is only ever set here. Reinicia replaces the sum and not the mark, so an overflow
    // in one group is still known at the end.
    if (!total_.Valor()) excedido_ = true;
}

QString CampoTotalReporte(const std::optional<Moneda>& m)
{
    return m ? CampoImporteReporte(*m) : QString(14, QLatin1Char(' '));
}

QString ImagenTotalReporte(const std::optional<Moneda>& total, const QString& imagen, QVariantList& valores)
{
    if (!total) return QString(imagen.size(), QLatin1Char(' '));
    valores << total->Texto();
    return imagen;
}

void AvisaTotalesExcedidos(bool excedidos, const QString& titulo)
{
    if (excedidos) Mensaje(kTotalesExcedidos, Icono::Informacion, titulo);
}

void EncabezadoReporte(const QString& titulo, const QStringList& encabezados, int alineacionTitulo)
{
    gImpresora.DatosEmpresa(DBINSGRAL().CIANOM, DBINSGRAL().ERFC1);
    gImpresora.IniciaDocumento();
    gImpresora.Titulo(titulo, alineacionTitulo);
    AgregaFechaHoraReporte();
    gImpresora.AgregaEncabezado(QStringLiteral(" "));
    for (const QString& e : encabezados) gImpresora.AgregaEncabezado(kMargenReporte + e);
    gImpresora.AgregaEncabezado(RayaEncabezado());
}

CondicionSQL CondicionNivelesProveedor(const QStringList& niveles, const QString& columna)
{
    return CondicionNivelesColumna(niveles, gLongitudesCuenta, columna);
}

// The open state is read from the member, not from the parameter, which has been moved from by
// then. This needs contable_ to stay declared before abierta_. The state is taken once, so a
// connection opened later is not noticed.
NombresContables::NombresContables(ConexionRef contable)
    : contable_(std::move(contable)), abierta_(contable_ && contable_->EstaAbierta())
{
}

NombresContables::~NombresContables() = default;

// An empty answer is cached too, so a missing account costs one look-up however often it is
// printed.
QString NombresContables::Cuenta(const QString& cuenta)
{
    auto it = cuentas_.find(cuenta);
    if (it == cuentas_.end())
        it = cuentas_.insert(cuenta, abierta_ ? BuscaNombreLargoCuenta(contable_, cuenta) : QString());
    return *it;
}

void NombresContables::PrecargaCuentas(const QStringList& cuentas)
{
    if (!abierta_) return;
    QStringList faltan;
    QSet<QString> vistas;
    // Skips the accounts already cached and the repeated ones, so each key is bound once.
    for (const QString& c : cuentas)
        if (!cuentas_.contains(c) && !vistas.contains(c)) {
            vistas.insert(c);
            faltan << c;
        }
    // A bounded number of values a statement, well within what either engine binds.
    constexpr int kPorSentencia = 200;
    for (int desde = 0; desde < faltan.size(); desde += kPorSentencia) {
        const QStringList parte = faltan.mid(desde, kPorSentencia);
        QVariantList claves;
        for (const QString& c : parte) claves << c.trimmed();
        QStringList marcas(parte.size(), QStringLiteral("?"));
        const RecordsetRef rs = contable::Consulta(contable_,
            QStringLiteral("SELECT CCTAS, CNOM, CNOMLARGO FROM CUENTAS WHERE CCTAS IN (") + marcas.join(QLatin1Char(',')) +
                QLatin1Char(')'),
            claves);
        // A failed batch ends the preload without an error to the caller: names from earlier
        // batches stay, and the others are looked up singly by Cuenta.
        if (!rs) return;
        QHash<QString, QString> leidos;
        for (; !rs->EOF_(); rs->MoveNext()) {
            const QString clave = NuloATexto(rs->Campo(0));
            // The first row read for a key gives its name; later ones are ignored.
            if (leidos.contains(clave)) continue;
            // The long name, or the short one when it has none, as a single look-up gives it.
            const QString largo = NuloATexto(rs->Campo(2));
            leidos.insert(clave, largo.trimmed().isEmpty() ? NuloATexto(rs->Campo(1)) : largo);
        }
        // Searched by the trimmed key but stored under the key as the caller wrote it, which is
        // how Cuenta will ask for it. Accounts not found are not stored, since an empty entry
        // would stop the single look-up.
        for (const QString& c : parte) {
            const auto it = leidos.constFind(c.trimmed());
            if (it != leidos.cend()) cuentas_.insert(c, *it);
        }
    }
}

QString NombresContables::Directorio(long clave)
{
    auto it = directorio_.find(clave);
    if (it == directorio_.end())
        it = directorio_.insert(clave, abierta_ ? BuscaNombreDirectorio(contable_, clave) : QString());
    return *it;
}

}  // namespace provexa::reportes_tesoreria
